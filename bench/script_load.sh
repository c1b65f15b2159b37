#!/usr/bin/env bash
# Pairs through the scripting command line (gainwise power <pairs), one and ten million lines:
# the time must grow at most 12-fold (linear, with room for noise), the peak memory not at all.
#   bench/script_load.sh [gainwise]   (default: build/release/gainwise)
# Needs hyperfine and GNU time. Exits 1 when a bound is missed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../build/release/gainwise}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every line a different pair, in the forms a person types.
"$here/script_pairs.sh" 1 >"$work/pairs-1"
for _ in $(seq 10); do cat "$work/pairs-1"; done >"$work/pairs-10"

hyperfine --warmup 1 --runs "${RUNS:-10}" --export-json "$work/times.json" \
  -n "1 million" "'$program' power <'$work/pairs-1' >/dev/null" \
  -n "10 million" "'$program' power <'$work/pairs-10' >/dev/null"
for millions in 1 10; do
  /usr/bin/time -f %M -o "$work/peak-$millions" "$program" power <"$work/pairs-$millions" >"$work/out"
  [ "$(wc -l <"$work/out")" = $((millions * 1000000)) ] || { echo "not one result a line" >&2; exit 1; }
done

mean() { awk -v want="\"$1\"" '/"command":/ { inside = index($0, want) > 0 }
  inside && /"mean":/ { gsub(/,$/, "", $2); print $2; exit }' "$work/times.json"; }
awk -v small="$(mean '1 million')" -v large="$(mean '10 million')" \
  -v peak1="$(cat "$work/peak-1")" -v peak10="$(cat "$work/peak-10")" 'BEGIN {
  printf "\n%10s %9s %9s %8s\n", "lines", "mean s", "ns/line", "peak kB"
  printf "%10d %9.3f %9.0f %8d\n", 1e6, small, small * 1e3, peak1
  printf "%10d %9.3f %9.0f %8d\n", 1e7, large, large * 1e2, peak10
  printf "time ratio %.2f for ten times the lines (bound 12)\n", large / small
  printf "peak memory grew by %d kB (bound: within 5%% of %d kB)\n", peak10 - peak1, peak1
  exit !(large / small <= 12 && peak10 - peak1 <= peak1 * 0.05)
}'
