#!/usr/bin/env bash
# The built program with stdin and stdout not a terminal: keys from the pipe, the screens as
# plain lines, and the command line.
#   pipe_test.sh <gainwise> <case> <directory of this script>
# The scripting command line is checked here too: its result is the number of the result row.
# Each case is a function case_NAME.
set -euo pipefail
program=${1:-}
case=${2:-}
here=${3:-$(dirname "$0")}
source "$here/test_environment.sh"
fail() {
  echo "FAIL ($case): $*" >&2
  exit 1
}
session=$'\n\n1\n10\n1\n\n4\n\n'

# A value that is not zero, typed in one of the forms the input operation reads; $1 its sign.
typed_value() {
  local sign=$1 whole=$((RANDOM % 3000 + 1)) digits=$((RANDOM % 1000))
  case $((RANDOM % 8)) in
    0) echo "$sign$whole" ;;
    1) echo "$sign$((RANDOM % 100)).$digits$((RANDOM % 9 + 1))" ;;
    2) echo "$sign$whole.${digits}E$((RANDOM % 19 - 9))" ;;
    3) echo "$sign${whole}d-$((RANDOM % 6))" ;;
    4) echo "$sign$whole.$digits!" ;;
    5) echo "$sign${whole:0:1} ${whole:1}.$digits#" ;; # blanks inside a number
    6) echo "$sign.0$((RANDOM % 999 + 1))" ;;
    *) [ -z "$sign" ] && printf '&H%X\n' "$whole" || echo "$sign$whole" ;;
  esac
}
# What a case starts in the background is ended with it, whichever way it ends.
started=()
prepare() {
  TMPDIR=$(mktemp -d)
  trap cleanup EXIT
  printf '%s' "$session" >"$TMPDIR/keys"
}
cleanup() {
  [ ${#started[@]} = 0 ] || kill -KILL "${started[@]}" 2>/dev/null || true
  rm -rf "$TMPDIR"
}

# Runs a command with its stdout a pipe whose reading end is already closed.
into_closed_pipe() {
  python3 -c 'import os, subprocess, sys
read_end, write_end = os.pipe()
os.close(read_end)
sys.exit(subprocess.call(sys.argv[1:], stdout=write_end))' "$@"
}

case_transcript() {
  printf '%s' "$session" | LC_ALL=C.UTF-8 "$program" >"$TMPDIR/out" || fail "exit status $?"
  diff -u "$here/voltage_session.txt" "$TMPDIR/out" || fail "transcript differs"
  # Keys left after the end change nothing: the last screen is the one the program ended on.
  # The program may end before the last of them is written, so the writer's broken pipe is no
  # fault; only the program's status counts.
  (
    trap '' PIPE
    printf '%s12\n' "$session" 2>/dev/null || true
  ) | LC_ALL=C.UTF-8 "$program" >"$TMPDIR/out" || fail "exit status $?"
  diff -u "$here/voltage_session.txt" "$TMPDIR/out" || fail "keys after the end: transcript differs"
}

case_crlf-keys() {
  printf '%s' "${session//$'\n'/$'\r\n'}" | LC_ALL=C.UTF-8 "$program" >"$TMPDIR/out"
  diff -u "$here/voltage_session.txt" "$TMPDIR/out" || fail "CR LF is not Enter"
}

case_end-of-input() {
  status=0
  out=$(printf '\n\n1\n10' | LC_ALL=C.UTF-8 "$program") || status=$?
  [ "$status" = 3 ] || fail "exit status $status, not 3 after the break"
  [ "$(printf '%s\n' "$out" | tail -n 1)" = "*Break*" ] || fail "no *Break* at the end"
}

case_no-escapes() {
  for colour in "" 1; do
    printf '%s' "$session" | NO_COLOR=$colour LC_ALL=C.UTF-8 "$program" >"$TMPDIR/out"
    ! grep -q $'[\e\a]' "$TMPDIR/out" || fail "an escape or a bell reached the pipe"
  done
}

case_ascii-locale() {
  # The C locale, and no locale at all (a bare container): the ASCII stand-ins.
  for locale in "LC_ALL=C" "-u LC_ALL"; do
    # shellcheck disable=SC2086
    printf '%s' "$session" | env $locale "$program" >"$TMPDIR/out"
    [ "$(head -n 1 "$TMPDIR/out")" = "+$(printf '=%.0s' $(seq 77))+" ] ||
      fail "$locale: row 1: $(head -n 1 "$TMPDIR/out")"
    grep -qF "|                          * Thank You Enjoy! *                               |" "$TMPDIR/out" ||
      fail "$locale: no stand-ins for the frame and the sun"
    ! LC_ALL=C grep -q $'[\x80-\xff]' "$TMPDIR/out" || fail "$locale: bytes beyond ASCII"
  done
}

case_command-line() {
  "$program" --help >"$TMPDIR/out" || fail "--help failed"
  grep -q "^Usage: gainwise" "$TMPDIR/out" || fail "--help has no usage"
  [ "$("$program" -h)" = "$(cat "$TMPDIR/out")" ] || fail "-h is not --help"
  [ "$("$program" --version)" = "gainwise ${VERSION:-1.0.0}" ] || fail "--version: $("$program" --version)"
  # Each row: the arguments, and the one the report names as wrong.
  while IFS='|' read -r wrong named; do
    status=0
    # shellcheck disable=SC2086
    "$program" $wrong >"$TMPDIR/out" 2>"$TMPDIR/err" </dev/null || status=$?
    [ "$status" = 2 ] || fail "$wrong: exit status $status"
    [ ! -s "$TMPDIR/out" ] || fail "$wrong printed on stdout"
    [ "$(wc -l <"$TMPDIR/err")" = 2 ] && grep -q "^Usage: gainwise" "$TMPDIR/err" ||
      fail "$wrong: $(cat "$TMPDIR/err")"
    [ "$(head -n 1 "$TMPDIR/err")" = "gainwise: unexpected argument '$named'" ] ||
      fail "$wrong: $(head -n 1 "$TMPDIR/err")"
  done <<'TABLE'
-x|-x
extra|extra
foo bar|foo
--help --version|--version
--help extra|extra
--versio|--versio
TABLE
  # An argument outside ASCII reaches the program as the bytes of its UTF-8 (on Windows too,
  # whatever its code page), and is echoed as them.
  status=0
  LC_ALL=C.UTF-8 "$program" power '1€' 1 >"$TMPDIR/out" 2>"$TMPDIR/err" || status=$?
  [ "$status" = 2 ] || fail "power 1€ 1: exit status $status"
  [ "$(cat "$TMPDIR/err")" = "gainwise: not a number: '1\xE2\x82\xAC'" ] ||
    fail "power 1€ 1: $(cat "$TMPDIR/err")"
}

case_full-disk() {
  status=0
  printf '%s' "$session" | timeout 10 "$program" >/dev/full || status=$?
  [ "$status" = 1 ] || fail "exit status $status on a full disk"
}

case_closed-pipe() {
  set +o pipefail
  printf '%s' "$session" | { s=0; timeout 10 "$program" || s=$?; echo $s >"$TMPDIR/status"; } | head -n 1 >"$TMPDIR/first"
  [ "$(cat "$TMPDIR/first")" = "╔$(printf '═%.0s' $(seq 77))╗" ] || fail "first line: $(cat "$TMPDIR/first")"
  [ "$(cat "$TMPDIR/status")" != 124 ] || fail "hung after head left"
  # A reader that has left before the first write: the write fails, and every form of the
  # program leaves quietly with status 1, none killed by the signal of a broken pipe. Each
  # row: the arguments, and the input.
  yes 2,1 | head -n 100000 >"$TMPDIR/pairs"
  while IFS='|' read -r arguments input; do
    status=0
    # shellcheck disable=SC2086
    into_closed_pipe timeout 10 "$program" $arguments <"$input" 2>"$TMPDIR/err" || status=$?
    [ "$status" = 1 ] || fail "'$arguments': exit status $status into a closed pipe"
    [ ! -s "$TMPDIR/err" ] || fail "'$arguments': not quiet: $(cat "$TMPDIR/err")"
  done <<TABLE
|$TMPDIR/keys
power 2 1|/dev/null
power|$TMPDIR/pairs
--help|/dev/null
--version|/dev/null
TABLE
}

case_split-crlf() {
  # A CR LF whose LF comes after a pause is still one line end: the LF is sent once the
  # program, holding the CR, has waited past it for the next key.
  mkfifo "$TMPDIR/keys-in"
  exec 7<>"$TMPDIR/keys-in"
  printf '\r\n\r\n1\r' >&7
  LC_ALL=C.UTF-8 GAINWISE_WAITS="$TMPDIR/waits" "$program" <"$TMPDIR/keys-in" >"$TMPDIR/out" &
  local pid=$! status=0
  started+=("$pid")
  poll "the program held the CR, then waited" waited_past_begun
  printf '\n10\r\n1\r\n\r\n4\r\n\r\n' >&7
  exec 7>&-
  wait "$pid" || status=$?
  [ "$status" = 0 ] || fail "exit status $status"
  grep -qF "The  Voltage Ratio  10 / 1 is Equal to  20  DB." "$TMPDIR/out" || fail "no result row"
}
waited_past_begun() { grep -qx begun "$TMPDIR/waits" 2>/dev/null && [ "$(tail -n 1 "$TMPDIR/waits")" = waiting ]; }

case_closed-stdin() {
  status=0
  out=$(timeout 10 "$program" <&-) || status=$?
  [ "$status" = 3 ] || fail "exit status $status, not 3"
  [ "$(printf '%s\n' "$out" | tail -n 1)" = "*Break*" ] || fail "no *Break* at the end"
}

case_blocked-output() {
  # SIGTERM ends the program even while its output waits for a reader that never reads: sent
  # once the program sleeps in a write to the full pipe.
  mkfifo "$TMPDIR/fifo"
  exec 7<>"$TMPDIR/fifo"
  (printf '\n\n'; yes x | head -c 2000000) | "$program" >"$TMPDIR/fifo" &
  pid=$!
  started+=("$pid")
  poll "the program blocked in a write to the full pipe" blocked_in_write "$pid"
  kill -TERM "$pid"
  poll "the program ended after SIGTERM" gone "$pid"
  status=0
  wait "$pid" || status=$?
  [ "$status" = 143 ] || fail "exit status $status, not 143"
}
# What the process itself says: asleep (S) in the write system call (1 on x86-64, 64 on 64-bit
# ARM) to its stdout, which is the full pipe.
blocked_in_write() {
  local state call
  state=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) || return 1
  call=$(cut -d' ' -f1-2 "/proc/$1/syscall" 2>/dev/null) || return 1
  [ "$state" = S ] && { [ "$call" = "1 0x1" ] || [ "$call" = "64 0x1" ]; }
}
gone() { ! kill -0 "$1" 2>/dev/null; }

case_script-statuses() {
  # Each row: the arguments, the exit status, and what stdout and stderr say.
  while IFS='|' read -r kind second first status out err; do
    code=0
    started_once_more $kind ${second:+"$second"} ${first:+"$first"} >"$TMPDIR/out" 2>"$TMPDIR/err" </dev/null || code=$?
    [ "$code" = "$status" ] || fail "$kind $second $first: exit status $code, not $status"
    [ "$(cat "$TMPDIR/out")" = "$out" ] || fail "$kind $second $first: stdout '$(cat "$TMPDIR/out")'"
    [ "$(grep -v "$not_started" "$TMPDIR/err" | head -n 1)" = "$err" ] ||
      fail "$kind $second $first: stderr '$(cat "$TMPDIR/err")'"
  done <<'TABLE'
voltage|10|1|0|20|
power|2|1|0|3.01|
current|1 0|&H64|0|-20|
voltage|2,1|1|2||gainwise: not a number: '2,1'
voltage|1E39|1|2||gainwise: number out of range: '1E39'
voltage|1|0|3||gainwise: Division by zero
power|-1|1|3||gainwise: Illegal function call
power|1E30|1E-30|3||gainwise: Overflow
power|1||2||gainwise: power takes two values, V2 and V1, or none to read V2,V1 lines from stdin
TABLE
  code=0
  printf '10,1\r\n2,1\n1,0\n3,1\n' | "$program" voltage >"$TMPDIR/out" 2>"$TMPDIR/err" || code=$?
  [ "$code" = 3 ] || fail "pairs: exit status $code, not 3"
  [ "$(cat "$TMPDIR/out")" = $'20\n6.02' ] || fail "pairs: stdout '$(cat "$TMPDIR/out")'"
  [ "$(cat "$TMPDIR/err")" = "gainwise: line 3: Division by zero" ] || fail "pairs: $(cat "$TMPDIR/err")"
}

case_script-hostile-input() {
  # What the reports must not copy as it came: controls are shown escaped, and long texts cut.
  # Each row: the arguments, the input (printf's format), the exit status, the stderr.
  x40=$(printf 'x%.0s' $(seq 40))
  while IFS='|' read -r arguments input status err; do
    printf "$input" >"$TMPDIR/in"
    code=0
    # shellcheck disable=SC2086
    eval "\"\$program\" $arguments" <"$TMPDIR/in" >"$TMPDIR/out" 2>"$TMPDIR/err" || code=$?
    [ "$code" = "$status" ] || fail "$arguments: exit status $code, not $status"
    [ "$(cat "$TMPDIR/err")" = "$err" ] || fail "$arguments: stderr '$(cat -v "$TMPDIR/err")'"
  done <<TABLE
power|\\e]52;c;aGVsbG8=\\a,1\\n|2|gainwise: line 1: not two numbers V2,V1: '\\x1B]52;c;aGVsbG8=\\x07,1'
power \$'\\e[2J' 1||2|gainwise: not a number: '\\x1B[2J'
voltage 1 \$'2\\\\0'||2|gainwise: not a number: '2\\\\0'
power|2,1\\n${x40}y\\n|2|gainwise: line 2: not two numbers V2,V1: '$x40'...
voltage \$(printf 'x%.0s' \$(seq 100000)) 1||2|gainwise: longer than 255 characters: '$x40'...
TABLE
  # A bad line of 100 MB: refused once it is longer than the screen takes, not copied.
  set +o pipefail
  head -c 100000000 /dev/zero | tr '\0' x | "$program" power >/dev/null 2>"$TMPDIR/err" || true
  [ "$(cat "$TMPDIR/err")" = "gainwise: line 1: longer than 255 characters: '$x40'..." ] ||
    fail "100 MB line: $(head -c 200 "$TMPDIR/err")"
}

case_script-input-limits() {
  # A line longer than the screen takes is refused as the screen refuses it, at once, not
  # read whole into memory: the lines before it converted, status 2; a stdin that cannot be
  # read is status 1 with its reason, not the end of the input.
  set +o pipefail
  limited=(bash -c 'ulimit -v 300000 && exec "$@"' limited)
  if ! "${limited[@]}" "$program" power 2 1 >/dev/null 2>&1; then
    echo "no run in 300 MB of address space here (a sanitizer build): without the limit" >&2
    limited=()
  fi
  ones=$(printf '1%.0s' $(seq 40))
  { printf '2,1\n2,1\n2,1\n'; head -c 400000000 /dev/zero | tr '\0' 1; printf '\n10,1\n10,1\n10,1\n'; } |
    { code=0; "${limited[@]}" "$program" power >"$TMPDIR/out" 2>"$TMPDIR/err" || code=$?; echo $code >"$TMPDIR/status"; }
  [ "$(cat "$TMPDIR/status")" = 2 ] || fail "400 MB line: exit status $(cat "$TMPDIR/status")"
  [ "$(cat "$TMPDIR/out")" = $'3.01\n3.01\n3.01' ] || fail "400 MB line: stdout $(head -c 100 "$TMPDIR/out")"
  [ "$(cat "$TMPDIR/err")" = "gainwise: line 4: longer than 255 characters: '$ones'..." ] ||
    fail "400 MB line: stderr $(head -c 200 "$TMPDIR/err")"
  # The longest line the screen takes, with its CR LF, and one character more.
  longest="2,$(printf ' %.0s' $(seq 252))1"
  printf '%s\r\n%s \n' "$longest" "$longest" >"$TMPDIR/in"
  code=0
  "$program" power <"$TMPDIR/in" >"$TMPDIR/out" 2>"$TMPDIR/err" || code=$?
  [ "$code" = 2 ] && [ "$(cat "$TMPDIR/out")" = 3.01 ] || fail "256 characters: status $code, $(cat "$TMPDIR/out")"
  grep -q "^gainwise: line 2: longer than 255 characters: '2, " "$TMPDIR/err" || fail "256 characters: $(cat "$TMPDIR/err")"
  code=0
  "$program" power <"$TMPDIR" >"$TMPDIR/out" 2>"$TMPDIR/err" || code=$?
  [ "$code" = 1 ] || fail "a directory as stdin: exit status $code"
  [ "$(cat "$TMPDIR/err")" = "gainwise: line 1: the input cannot be read: Is a directory" ] ||
    fail "a directory as stdin: $(cat "$TMPDIR/err")"
}

# The program in the script form with values, its stdout on this one's. Wine at times fails to
# start a program at all under load (status 1, nothing written, the program never entered),
# which the program itself never does with its stdout open and nothing to read: that run is
# tried once more, and said.
not_started="^the program did not start for"
started_once_more() {
  local out status=0
  out=$("$program" "$@" 2>"$TMPDIR/started-err") || status=$?
  if [ "$status" = 1 ] && [ -z "$out" ] && [ ! -s "$TMPDIR/started-err" ]; then
    echo "the program did not start for '$*': tried once more" >&2
    status=0
    out=$("$program" "$@" 2>"$TMPDIR/started-err") || status=$?
  fi
  cat "$TMPDIR/started-err" >&2
  printf '%s\n' "$out"
  return "$status"
}

case_script-random-pairs() {
  # Random pairs in the forms a person types, each converted once on the screens (one session
  # through the pipe) and once by the scripting command line, in both of its forms.
  seed=${SEED:-$$}
  RANDOM=$seed
  echo "random pairs from SEED=$seed" >&2
  kinds=(voltage current power)
  printf '\n\n' >"$TMPDIR/keys"
  : >"$TMPDIR/scripted"
  for kind in "${kinds[@]}"; do : >"$TMPDIR/pairs-$kind"; done
  for _ in $(seq 300); do
    choice=$((RANDOM % 3))
    kind=${kinds[choice]}
    # Both values of one sign, so that the ratio has a logarithm.
    sign=""
    [ $((RANDOM % 4)) = 0 ] && sign=-
    second=$(typed_value "$sign")
    first=$(typed_value "$sign")
    printf '%s\n%s\n%s\n\n' $((choice + 1)) "$second" "$first" >>"$TMPDIR/keys"
    printf '%s,%s\n' "$second" "$first" >>"$TMPDIR/pairs-$kind"
    result=$(started_once_more "$kind" "$second" "$first") ||
      fail "$kind '$second' '$first': exit status $?"
    echo "$kind $result" >>"$TMPDIR/scripted"
  done
  printf '4\n\n' >>"$TMPDIR/keys"
  LC_ALL=C.UTF-8 "$program" <"$TMPDIR/keys" >"$TMPDIR/out" || fail "the session: exit status $?"
  # The number after "is Equal to", also where the result row runs onto the next row.
  tr '\n' ' ' <"$TMPDIR/out" | grep -o 'is Equal to  *[^ ]*' | awk '{ print $4 }' >"$TMPDIR/shown"
  [ "$(wc -l <"$TMPDIR/shown")" = 300 ] || fail "$(wc -l <"$TMPDIR/shown") result rows, not 300"
  cut -d' ' -f2 "$TMPDIR/scripted" | diff -u "$TMPDIR/shown" - || fail "a result differs"
  for kind in "${kinds[@]}"; do
    "$program" "$kind" <"$TMPDIR/pairs-$kind" >"$TMPDIR/lines-$kind" || fail "$kind from stdin: exit status $?"
    grep "^$kind " "$TMPDIR/scripted" | cut -d' ' -f2 | diff -u - "$TMPDIR/lines-$kind" ||
      fail "$kind from stdin differs"
  done
}

source "$(dirname "$0")/shell_cases.sh"
