#!/usr/bin/env python3
"""Runs stage_bench three times (or --runs N) and prints each row's figures as min / median / max.

    python3 bench/stage_bench_runs.py build/default/bench/stage_bench [--runs N] [--filter REGEX]
"""
import argparse
import json
import statistics
import subprocess
import sys

COUNTERS = ["targets", "runs", "frame_ms", "frame_ms_p99", "us_per_target", "step_ms", "allocs_per_frame", "allocating_pct"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bench")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--filter", default="")
    args = parser.parse_args()
    rows = {}
    for _ in range(args.runs):
        cmd = [args.bench, "--benchmark_format=json"]
        if args.filter:
            cmd.append(f"--benchmark_filter={args.filter}")
        out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
        for b in json.loads(out)["benchmarks"]:
            rows.setdefault(b["name"].split("/")[1], []).append(b)
    print(f"{'row':16}" + "".join(f"{c:>26}" for c in COUNTERS))
    for name, runs in rows.items():
        cells = []
        for c in COUNTERS:
            v = sorted(r[c] for r in runs)
            cells.append(f"{v[0]:.3g}/{statistics.median(v):.3g}/{v[-1]:.3g}")
        print(f"{name:16}" + "".join(f"{x:>26}" for x in cells))
    return 0


if __name__ == "__main__":
    sys.exit(main())
