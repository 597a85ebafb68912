#!/usr/bin/env python3
"""Min and median of the ours/BID64 ratio per benchmark over repetitions.

    bench_bid64_compare --benchmark_repetitions=5 --benchmark_format=json > runs.json
    python3 bench/bid64_ratios.py runs.json
"""
import json
import statistics
import sys


def main():
    runs = json.load(open(sys.argv[1]))["benchmarks"]
    ratios = {}
    for run in runs:
        if run.get("run_type", "iteration") != "iteration":
            continue
        ratios.setdefault(run["run_name"], []).append(run["ratio"])
    print(f"{'benchmark':24} {'min':>6} {'median':>7}  runs")
    for name, values in ratios.items():
        print(f"{name:24} {min(values):6.2f} {statistics.median(values):7.2f}  {len(values)}")


if __name__ == "__main__":
    main()
