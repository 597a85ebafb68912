#!/usr/bin/env python3
"""Runs the desktop program offscreen in temporary folders and drives it over its link:
remote keys take English in the first start's language chooser and compute 1+2, then typed
irem(17,5) computes with giac (which the program loads only then), shifted ON closes it.
The program must end by itself with exit
code 0 after saving: the calculator's state (read back with qvkeys: Ans is 2) and the
window's settings file, and its link socket must be gone. With --crash the running program
first gets a segmentation fault: it must start again in the same process as the same
instance (its socket qv88 answers again) before the keys are sent. With --term or --int it
is ended by SIGTERM or SIGINT in place of shifted ON, with the same outcome. With
--term-at-link it gets SIGTERM the moment its link socket appears (a peer can reach it from
then on) and must still end by itself after saving.

usage: qvtavrin_run.py QVTAVRIN QVKEYS PEER_MODULE_FOLDER
                       [--crash | --term | --int | --term-at-link]
"""

import os
import signal
import subprocess
import sys
import tempfile
import time


def wait_for(predicate, seconds, step=0.05):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return True
        time.sleep(step)
    return False


def giac_loaded(pid):
    with open("/proc/%d/maps" % pid) as f:
        return "libgiac" in f.read()


def connect(qvlink_peer, socket, seconds):
    """A peer that answered a ping, or None."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            peer = qvlink_peer.Peer(socket, 30)
            peer.send(b"\xff")
            if peer.take(1) == b"\xbc":
                return peer
        except (OSError, SystemExit):
            pass
        time.sleep(0.1)
    return None


def main(argv):
    program, qvkeys, peer_folder = argv[1:4]
    crash = "--crash" in argv[4:]
    term_at_link = "--term-at-link" in argv[4:]
    end_signal = {"--term": signal.SIGTERM, "--int": signal.SIGINT}
    end_signal = next((end_signal[a] for a in argv[4:] if a in end_signal), None)
    sys.path.insert(0, peer_folder)
    import qvlink_peer

    with tempfile.TemporaryDirectory(prefix="qvtavrin-run-") as root:
        runtime = os.path.join(root, "run")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ)
        env.update({
            "XDG_DATA_HOME": os.path.join(root, "data"),
            "XDG_CONFIG_HOME": os.path.join(root, "config"),
            "XDG_RUNTIME_DIR": runtime,
            "QT_QPA_PLATFORM": "offscreen",
        })
        started = time.monotonic()
        child = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE)
        socket = os.path.join(runtime, "QVTavrin", "qv88")
        try:
            if not wait_for(lambda: os.path.exists(socket), 60, 0.002):
                print("the link socket did not appear")
                return 1
            if term_at_link:
                os.kill(child.pid, signal.SIGTERM)
                code = child.wait(60)
                if code != 0:
                    print("exit code %d after SIGTERM at the link's start" % code)
                    return 1
                if os.path.exists(socket):
                    print("the link socket was left behind")
                    return 1
                print("ok")
                return 0
            print("link up after %.0f ms" % (1000 * (time.monotonic() - started)))
            peer = connect(qvlink_peer, socket, 60)
            if peer is None:
                print("no ping answer")
                return 1
            if crash:
                peer.sock.close()
                os.kill(child.pid, signal.SIGSEGV)
                time.sleep(0.5)
                peer = connect(qvlink_peer, socket, 60)
                if peer is None or child.poll() is not None:
                    print("no restart after the fault")
                    return 1
            # A first start opens the language chooser with English selected: ENTER takes it.
            peer.send(bytes([50]))
            peer.send(bytes([42, 45, 43, 50]))  # 1 + 2 ENTER
            peer.send(b"\xff")
            peer.take(1)
            if giac_loaded(child.pid):
                print("giac was loaded before the first CAS command")
                return 1
            peer.send(qvlink_peer.length_packet(238, "irem(17,5)".encode("utf-16-le")))
            peer.send(bytes([50]))  # ENTER
            peer.send(b"\xff")
            peer.take(1)
            if not wait_for(lambda: giac_loaded(child.pid), 30):
                print("giac was not loaded by the CAS command")
                return 1
            if end_signal is None:
                peer.send(bytes([97]))  # shifted ON: save and end
            else:
                os.kill(child.pid, end_signal)
            code = child.wait(60)
        except subprocess.TimeoutExpired:
            child.kill()
            print("the program did not end after %s" %
                  ("shifted ON" if end_signal is None else signal.Signals(end_signal).name))
            return 1
        errors = child.stderr.read().decode(errors="replace")
        if code != 0:
            print("exit code %d\n%s" % (code, errors))
            return 1
        settings = os.path.join(root, "data", "QVTavrin", "calc.settings")
        ini = os.path.join(root, "config", "Quorvane", "QV Tavrin.ini")
        language = os.path.join(root, "data", "QVTavrin", "language")
        if os.path.exists(socket):
            print("the link socket was left behind")
            return 1
        for path in (settings, ini, language):
            if not os.path.exists(path):
                print("missing " + path)
                return 1
        with open(ini) as f:
            text = f.read()
        if "Titlebar=0" not in text:
            print("settings file without the title-bar flag:\n" + text)
            return 1
        ans = subprocess.run([qvkeys, os.path.join(root, "data")], input="ans\n", text=True,
                             capture_output=True, timeout=60, env=env)
        if ans.stdout.strip() != "2":
            print("Ans after the run: %r" % ans.stdout)
            return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
