#!/usr/bin/env python3
"""Start-up of the calculator window against a minimal Qt Widgets program.

Both programs write "first-frame" on standard error at their first paint that shows their
content (for the calculator: the first paint of its screen, with QV_REPORT_FIRST_FRAME set).
Runs alternate between the programs; the script reports, per program, the time from starting
the process to that line and the resident memory at that moment: minimum and median over the
runs, and the ratios.

  measure.py --calculator build/release/host/qvtavrin \\
             --minimal build/release/bench/bench_minimal_window [--runs 10]

--calculator may be given more than once (two builds compared in one series, each against the
same minimal program's runs); the rows are then named calculator1, calculator2, ...

It needs an X display: DISPLAY as given, or it starts Xvfb on :97 itself.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def one_run(program, env):
    start = time.monotonic()
    proc = subprocess.Popen([program], env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL)
    try:
        deadline = start + 60
        while time.monotonic() < deadline:
            line = proc.stderr.readline()
            if not line:
                raise RuntimeError(f"{program} ended before its first frame ({proc.wait()})")
            if line.strip() == b"first-frame":
                elapsed = time.monotonic() - start
                return elapsed * 1000.0, resident_kib(proc.pid)
        raise RuntimeError(f"{program}: no first frame within a minute")
    finally:
        proc.kill()
        proc.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--calculator", required=True, action="append")
    parser.add_argument("--minimal", required=True)
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()

    xvfb = None
    env = dict(os.environ)
    if not env.get("DISPLAY"):
        xvfb = subprocess.Popen(["Xvfb", ":97", "-screen", "0", "1280x1024x24"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
        env["DISPLAY"] = ":97"
    env["QT_QPA_PLATFORM"] = "xcb"
    env["QV_REPORT_FIRST_FRAME"] = "1"
    calculators = args.calculator
    names = ["calculator"] if len(calculators) == 1 else [
        f"calculator{i + 1}" for i in range(len(calculators))]
    programs = [("minimal", args.minimal)] + list(zip(names, calculators))
    results = {name: [] for name, _ in programs}
    # One settings and data folder for all runs: the dropped first round is the calculator's
    # first start ever (it writes its files); the measured ones start as a user's do.
    home = tempfile.mkdtemp(prefix="qv-startup-")
    run_env = dict(env, HOME=home, XDG_CONFIG_HOME=f"{home}/config",
                   XDG_DATA_HOME=f"{home}/data", XDG_RUNTIME_DIR=home)
    try:
        for _ in range(args.runs + 1):
            for name, program in programs:
                results[name].append(one_run(program, run_env))
    finally:
        shutil.rmtree(home, ignore_errors=True)
        if xvfb:
            xvfb.kill()
    for name in results:
        results[name] = results[name][1:]
    print(f"{'program':<12}{'ms min':>10}{'ms median':>12}{'KiB min':>10}{'KiB median':>12}")
    summary = {}
    for name, runs in results.items():
        ms = [r[0] for r in runs]
        kib = [r[1] for r in runs]
        summary[name] = (min(ms), statistics.median(ms), min(kib), statistics.median(kib))
        print(f"{name:<12}{summary[name][0]:>10.1f}{summary[name][1]:>12.1f}"
              f"{summary[name][2]:>10}{summary[name][3]:>12.0f}")
    m = summary["minimal"]
    for name in names:
        c = summary[name]
        label = "" if len(names) == 1 else f"{name}: "
        print(f"{label}ratio time (median) {c[1] / m[1]:.2f}, memory (median) {c[3] / m[3]:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
