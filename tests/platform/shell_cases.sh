# The cases of a shell test: each is a function case_NAME in the script, and nothing else lists
# them. A case whose tests carry labels of their own says so first: `labels LABEL...`. Sourced
# at the script's end, after every case is defined:
#   script --cases               the names, one a line, each with its labels (CMake makes a
#                                test of each)
#   script <gainwise> NAME ...   runs that case, after the script's `prepare` where it has one
labels() { :; }
if [ "${1:-}" = --cases ]; then
  for name in $(declare -F | sed -n 's/^declare -f case_//p'); do
    echo "$name$(declare -f "case_$name" | sed -n 's/^ *labels \(.*\);$/ \1/p' | head -n 1)"
  done
  exit 0
fi
if ! declare -F "case_$case" >/dev/null; then
  echo "FAIL ($case): no such case" >&2
  exit 1
fi
if declare -F prepare >/dev/null; then prepare; fi
"case_$case"
echo "ok: $case"
