#!/usr/bin/env bash
# The program in pipe mode under heavy and hostile input.
# Each case is a function case_NAME.
#   pipe_stress.sh <gainwise> <case> <directory of this script>
set -euo pipefail
program=${1:-}
case=${2:-}
here=${3:-$(dirname "$0")}
source "$here/test_environment.sh"
prepare() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
}
fail() {
  echo "FAIL ($case): $*" >&2
  exit 1
}
count() { grep -cF -- "$1" "$work/out" || true; }

case_load() {
  # A quarter megabyte of typing: every block is one long rejected reply, one rejected reply
  # built by the editing keys, and one power conversion; the session ends normally.
  python3 "$here/typed_input.py" load 250000 >"$work/in"
  blocks=$(grep -o 1e3 "$work/in" | wc -l)
  status=0
  timeout 50 "$program" <"$work/in" >"$work/out" || status=$?
  [ "$status" = 0 ] || fail "exit status $status"
  [ "$(count 'Your Choice Is ? Q !"#$%&')" = "$blocks" ] || fail "long replies: $(count 'Your Choice Is ? Q !')"
  [ "$(count '? ♦*+,-./0123456789z9?Redo from start')" = "$blocks" ] ||
    fail "edited replies: $(count '0123456789z9')"
  [ "$(count '?Redo from start')" = $((2 * blocks)) ] || fail "re-asks: $(count '?Redo from start')"
  [ "$(count 'The Power Ratio  1000 / 2 is Equal to  26.99  DB.')" = "$blocks" ] ||
    fail "results: $(count 'Power Ratio')"
  # No row of the transcript is wider than the screen: no stray character got in.
  python3 -c 'import sys; sys.exit(any(len(row.rstrip("\n")) > 80 for row in open(sys.argv[1])))' \
    "$work/out" || fail "a row wider than 80"
  [ "$(tail -n 2 "$work/out" | head -n 1)" = "╚$(printf '═%.0s' $(seq 77))╝" ] || fail "no closing screen"
}

case_refused-keys() {
  # Every refused key, in every form the decoder knows, typed into the menu reply "2": each
  # one beeps and is dropped whole, so the reply stays "2" and the current conversion runs.
  python3 "$here/typed_input.py" beeps >"$work/in"
  status=0
  timeout 50 "$program" <"$work/in" >"$work/out" || status=$?
  [ "$status" = 0 ] || fail "exit status $status"
  [ "$(count '?Redo from start')" = 0 ] || fail "a refused key reached the reply"
  grep -qxF "║                          Your Choice Is ? 2                                 ║" "$work/out" ||
    fail "menu row: $(grep -F 'Your Choice Is' "$work/out" | head -n 1)"
  grep -qF "The  Current Ratio  1 / 1 is Equal to  0  DB." "$work/out" || fail "no current conversion"
}

case_long-line() {
  # A megabyte typed into the menu's reply: every key past the 255th is refused as the first
  # one past it is, so the transcript is that of a reply one character too long; also where
  # the refused run ends in an edit (Backspace and a digit), and in insert mode (Left, Ins).
  while IFS='|' read -r name before after; do
    for refused in 1 999745; do
      { printf '\n\n'; head -c 255 /dev/zero | tr '\0' 1; printf "$before"
        head -c "$refused" /dev/zero | tr '\0' 1; printf "$after\n4\n\n"; } >"$work/in"
      status=0
      timeout 50 "$program" <"$work/in" >"$work/out-$name-$refused" || status=$?
      [ "$status" = 0 ] || fail "$name, $refused refused: exit status $status"
    done
    cmp -s "$work/out-$name-1" "$work/out-$name-999745" || fail "$name: the transcripts differ"
  done <<'TABLE'
plain||
edited||\b2
inserting|\e[D\e[2~|
TABLE
  cp "$work/out-plain-1" "$work/out-256"
  # The reply runs on over the rows below it, up to the report of its number.
  [ "$(tr -d '\n' <"$work/out-256" | grep -oE '1+Overflow' | tr -cd 1 | wc -c)" = 255 ] ||
    fail "not 255 characters in the reply"
}

case_cut-escape() {
  # The input ends in the middle of a key: what came of it is dropped, the end acts as the
  # break. Each row: the last bytes, and the reply row they leave above "*Break*".
  while IFS='|' read -r tail_bytes reply_row; do
    status=0
    printf "\n\n1\n10$tail_bytes" | timeout 10 "$program" >"$work/out" || status=$?
    [ "$status" = 3 ] || fail "'$tail_bytes': exit status $status"
    [ "$(tail -n 1 "$work/out")" = "*Break*" ] || fail "'$tail_bytes': last row $(tail -n 1 "$work/out")"
    [ "$(tail -n 2 "$work/out" | head -n 1)" = "$reply_row" ] ||
      fail "'$tail_bytes': reply row '$(tail -n 2 "$work/out" | head -n 1)'"
  done <<'TABLE'
\e[|║   Voltage 2 (V2) = ? 10
\e[1;5|║   Voltage 2 (V2) = ? 10
\e[11|║   Voltage 2 (V2) = ? 10
\e[[|║   Voltage 2 (V2) = ? 10
\eO|║   Voltage 2 (V2) = ? 10
\eO5|║   Voltage 2 (V2) = ? 10
\e[3|║   Voltage 2 (V2) = ? 10
\xc3|║   Voltage 2 (V2) = ? 10
\xe2\x95|║   Voltage 2 (V2) = ? 10
\e\xe2\x95|║   Voltage 2 (V2) = ? 10
\e[D|║   Voltage 2 (V2) = ? 10
\e[D\e[3|║   Voltage 2 (V2) = ? 10
\e|║   Voltage 2 (V2) = ?
TABLE
}

source "$(dirname "$0")/shell_cases.sh"
