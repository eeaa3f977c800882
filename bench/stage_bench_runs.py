#!/usr/bin/env python3
"""Runs stage_bench three times (or --runs N) and prints each row's figures as min / median / max.

    python3 bench/stage_bench_runs.py build/default/bench/stage_bench [--runs N] [--filter REGEX]
    python3 bench/stage_bench_runs.py build/default/bench/stage_bench --callgrind FRAMES [--filter REGEX]

Then the flatness: each row's cost per target against its stage's first row (stage 1 as laid
out: 18 targets; stage 16: 140), the goals' ratios (18 to 900 and to 1,000 targets within
1.3x of flat, 140 to 1,000 no worse than flat) and the 1,400 row's frame against stage 16's. Timings depend on the machine's load (printed with
them); --callgrind counts the instructions of the measured frames instead (valgrind, FRAMES
frames a row, one row at a time), which repeat exactly whatever the load.
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

COUNTERS = ["targets", "runs", "frame_ms", "frame_ms_p99", "us_per_target", "step_ms", "allocs_per_frame", "allocating_pct"]
# Each row's cost per target is set against the first row of its stage.
BASE = {"stage1": "stage1_x1", "stage16": "stage16", "stage14": "stage14"}


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def timed_rows(bench, runs, filter_):
    rows = {}
    for _ in range(runs):
        cmd = [bench, "--benchmark_format=json"]
        if filter_:
            cmd.append(f"--benchmark_filter={filter_}")
        before = load()
        out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
        print(f"run: load {before} before, {load()} after", file=sys.stderr)
        for b in json.loads(out)["benchmarks"]:
            rows.setdefault(b["name"].split("/")[1], []).append(b)
    return rows


def row_names(bench, filter_):
    cmd = [bench, "--benchmark_list_tests"] + ([f"--benchmark_filter={filter_}"] if filter_ else [])
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    return [line.split("/")[1] for line in out.split()]


# Instructions of the measured frames only: callgrind collects inside `measured_frame`.
def counted_row(bench, name, frames):
    with tempfile.TemporaryDirectory() as d:
        out_file = os.path.join(d, "callgrind.out")
        cmd = ["valgrind", "--tool=callgrind", "--collect-atstart=no", "--toggle-collect=*measured_frame*",
               f"--callgrind-out-file={out_file}", bench, "--benchmark_format=json", f"--benchmark_filter={name}/"]
        env = dict(os.environ, SEPAR_STAGE_FRAMES=str(frames))
        run = subprocess.run(cmd, check=True, capture_output=True, text=True, env=env)
        with open(out_file) as f:
            totals = re.search(r"^totals:\s+(\d+)", f.read(), re.M)
    b = json.loads(run.stdout)["benchmarks"][0]
    ir_per_frame = int(totals.group(1)) / b["frames"]
    b["ir_per_frame"] = ir_per_frame
    b["ir_per_target"] = ir_per_frame / b["targets"] if b["targets"] else 0.0
    return b


def base_of(name):
    return BASE.get(name.split("_")[0])


def flatness(per_target, frame, label):
    print(f"\nflatness ({label}): cost per target against the stage's first row")
    for name, v in per_target.items():
        if "unplayed" in name:
            continue  # nobody playing: no shots, no kills, another course
        base = base_of(name)
        if base in per_target and per_target[base] > 0 and name != base:
            print(f"  {name:16} {v / per_target[base]:.2f}x of {base}")
    def ratio(a, b):
        return per_target[a] / per_target[b] if per_target.get(a) and per_target.get(b) else None

    for a, b, goal in [("stage1_x50", "stage1_x1", "1.3"), ("stage16_1000", "stage1_x1", "1.3"),
                       ("stage16_1000", "stage16", "1.0")]:
        if (r := ratio(a, b)) is not None:
            print(f"  per target, {a} against {b}: {r:.2f}x (goal at most {goal})")
    if "stage16_x10" in frame and frame.get("stage16", 0) > 0:
        print(f"  1,400 (stage 16 x10) frame: {frame['stage16_x10'] / frame['stage16']:.1f}x stage 16's (goal about 10)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bench")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--filter", default="")
    parser.add_argument("--callgrind", type=int, metavar="FRAMES", default=0,
                        help="count instructions per frame under callgrind instead of timing")
    args = parser.parse_args()
    if args.callgrind:
        print(f"instructions per measured frame, {args.callgrind} frames a row (load {load()}, which does not change them)")
        print(f"{'row':18}{'targets':>8}{'Ir/frame':>14}{'Ir/target':>11}")
        per_target, frame = {}, {}
        for name in row_names(args.bench, args.filter):
            b = counted_row(args.bench, name, args.callgrind)
            per_target[name], frame[name] = b["ir_per_target"], b["ir_per_frame"]
            print(f"{name:18}{b['targets']:>8.0f}{b['ir_per_frame']:>14.0f}{b['ir_per_target']:>11.0f}", flush=True)
        flatness(per_target, frame, "instructions")
        return 0
    rows = timed_rows(args.bench, args.runs, args.filter)
    print(f"{'row':16}" + "".join(f"{c:>26}" for c in COUNTERS))
    for name, runs in rows.items():
        cells = []
        for c in COUNTERS:
            v = sorted(r[c] for r in runs)
            cells.append(f"{v[0]:.3g}/{statistics.median(v):.3g}/{v[-1]:.3g}")
        print(f"{name:16}" + "".join(f"{x:>26}" for x in cells))
    median = lambda name, c: statistics.median(r[c] for r in rows[name])
    flatness({n: median(n, "us_per_target") for n in rows if median(n, "targets") > 0},
             {n: median(n, "frame_ms") for n in rows}, "medians of the timed runs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
