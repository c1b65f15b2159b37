#!/usr/bin/env bash
# V2,V1 lines for the script form's benchmarks, every line a different pair in the forms a person
# types (decimals, exponents, a blank inside): a million of them, repeated N times.
#   bench/script_pairs.sh [N]   (default 1)
set -euo pipefail
awk -v times="${1:-1}" 'BEGIN {
  srand(7)
  for (i = 0; i < 1000000; i++) {
    form = i % 4
    if (form == 0) line[i] = sprintf("%d.%02d,%d", 1 + int(rand() * 999), int(rand() * 100), 1 + int(rand() * 999))
    else if (form == 1) line[i] = sprintf("%dE%d,%d", 1 + int(rand() * 99), int(rand() * 9) - 4, 1 + int(rand() * 99))
    else if (form == 2) line[i] = sprintf("-%d,-%d.5", 1 + int(rand() * 9999), int(rand() * 99))
    else line[i] = sprintf("1 %03d,2", int(rand() * 1000))
  }
  for (t = 0; t < times; t++) for (i = 0; i < 1000000; i++) print line[i]
}'
