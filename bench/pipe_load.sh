#!/usr/bin/env bash
# Typed input through the program in pipe mode, at 1 MB and at ten times that: the time must
# grow at most 12-fold (linear, with room for noise) and the peak memory not at all.
#   bench/pipe_load.sh [gainwise]   (default: build/release/gainwise)
# Needs hyperfine and GNU time. Exits 1 when a bound is missed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/release/gainwise}")
generator=$here/../tests/platform/typed_input.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

sizes=(1000000 10000000)
for size in "${sizes[@]}"; do
  python3 "$generator" load "$size" >"$work/in-$size"
done

# 1. Time: both sizes in one hyperfine run, stdout into /dev/null as a script would have it.
commands=()
for size in "${sizes[@]}"; do commands+=("'$program' <'$work/in-$size' >/dev/null"); done
hyperfine --warmup 1 --runs "${RUNS:-10}" --export-json "$work/times.json" "${commands[@]}"

# 2. Peak memory of each size, and the exit status, which must be the normal end.
for size in "${sizes[@]}"; do
  /usr/bin/time -v "$program" <"$work/in-$size" >"$work/out-$size" 2>"$work/time-$size"
  grep 'Maximum resident' "$work/time-$size" | awk '{print $NF}' >"$work/peak-$size"
done

python3 - "$work" "${sizes[@]}" <<'PY'
import json, os, sys
work, small, large = sys.argv[1], sys.argv[2], sys.argv[3]
results = json.load(open(os.path.join(work, "times.json")))["results"]
mean = [r["mean"] for r in results]
peak = [int(open(os.path.join(work, f"peak-{s}")).read()) for s in (small, large)]
out = [os.path.getsize(os.path.join(work, f"out-{s}")) for s in (small, large)]
print()
print(f"{'input bytes':>12} {'mean s':>9} {'stddev s':>9} {'MB/s':>7} {'peak KB':>8} {'output bytes':>13}")
for size, r, p, o in zip((small, large), results, peak, out):
    print(f"{size:>12} {r['mean']:9.3f} {r['stddev']:9.3f} {int(size) / r['mean'] / 1e6:7.2f} {p:8} {o:13}")
ratio = mean[1] / mean[0]
growth = peak[1] - peak[0]
print(f"time ratio {ratio:.2f} for ten times the input (bound 12)")
print(f"peak memory grew by {growth} KB (bound: within 5% of {peak[0]} KB)")
sys.exit(0 if ratio <= 12 and growth <= peak[0] * 0.05 else 1)
PY
