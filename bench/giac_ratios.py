#!/usr/bin/env python3
"""Min and median of the ours/giac time ratio per benchmark over repetitions, with the
median times of each side.

    bench_giac_compare --benchmark_repetitions=7 --benchmark_format=json > runs.json
    python3 bench/giac_ratios.py runs.json
"""
import json
import statistics
import sys


def main():
    runs = json.load(open(sys.argv[1]))["benchmarks"]
    table = {}
    for run in runs:
        if run.get("run_type", "iteration") != "iteration" or "ratio" not in run:
            continue
        row = table.setdefault(run["run_name"], {"ratio": [], "ours": [], "giac": []})
        row["ratio"].append(run["ratio"])
        row["ours"].append(run["ours_ms"])
        row["giac"].append(run["giac_ms"])
    print(f"{'benchmark':20} {'ours ms':>9} {'giac ms':>9} {'min':>6} {'median':>7}  runs")
    for name, row in table.items():
        print(f"{name:20} {statistics.median(row['ours']):9.3f} "
              f"{statistics.median(row['giac']):9.3f} {min(row['ratio']):6.2f} "
              f"{statistics.median(row['ratio']):7.2f}  {len(row['ratio'])}")


if __name__ == "__main__":
    main()
