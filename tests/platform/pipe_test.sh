#!/usr/bin/env bash
# The built program with stdin and stdout not a terminal: keys from the pipe, the screens as
# plain lines, and the command line.
#   pipe_test.sh <gainwise> <case> <directory of this script>
set -euo pipefail
program=$1
case=$2
here=$3
fail() {
  echo "FAIL ($case): $*" >&2
  exit 1
}
session=$'\n\n1\n10\n1\n\n4\n\n'
TMPDIR=$(mktemp -d)
trap 'rm -rf "$TMPDIR"' EXIT

case $case in
  transcript)
    printf '%s' "$session" | LC_ALL=C.UTF-8 "$program" >"$TMPDIR/out" || fail "exit status $?"
    diff -u "$here/voltage_session.txt" "$TMPDIR/out" || fail "transcript differs"
    ;;
  crlf-keys)
    printf '%s' "${session//$'\n'/$'\r\n'}" | LC_ALL=C.UTF-8 "$program" >"$TMPDIR/out"
    diff -u "$here/voltage_session.txt" "$TMPDIR/out" || fail "CR LF is not Enter"
    ;;
  end-of-input)
    status=0
    out=$(printf '\n\n1\n10' | LC_ALL=C.UTF-8 "$program") || status=$?
    [ "$status" = 3 ] || fail "exit status $status, not 3 after the break"
    [ "$(printf '%s\n' "$out" | tail -n 1)" = "*Break*" ] || fail "no *Break* at the end"
    ;;
  no-escapes)
    for colour in "" 1; do
      printf '%s' "$session" | NO_COLOR=$colour LC_ALL=C.UTF-8 "$program" >"$TMPDIR/out"
      ! grep -q $'[\e\a]' "$TMPDIR/out" || fail "an escape or a bell reached the pipe"
    done
    ;;
  ascii-locale)
    printf '%s' "$session" | LC_ALL=C LANG= "$program" >"$TMPDIR/out"
    [ "$(head -n 1 "$TMPDIR/out")" = "+$(printf '=%.0s' $(seq 77))+" ] || fail "row 1: $(head -n 1 "$TMPDIR/out")"
    grep -qF "|                          * Thank You Enjoy! *                               |" "$TMPDIR/out" ||
      fail "no stand-ins for the frame and the sun"
    LC_ALL=C grep -q $'[\x80-\xff]' "$TMPDIR/out" && fail "bytes beyond ASCII" || true
    ;;
  command-line)
    "$program" --help >"$TMPDIR/out" || fail "--help failed"
    grep -q "^Usage: gainwise" "$TMPDIR/out" || fail "--help has no usage"
    [ "$("$program" --version)" = "gainwise ${VERSION:-1.0.0}" ] || fail "--version: $("$program" --version)"
    for wrong in -x extra "--help --version" "--versio"; do
      status=0
      # shellcheck disable=SC2086
      "$program" $wrong >"$TMPDIR/out" 2>"$TMPDIR/err" </dev/null || status=$?
      [ "$status" = 2 ] || fail "$wrong: exit status $status"
      [ ! -s "$TMPDIR/out" ] || fail "$wrong printed on stdout"
      [ "$(wc -l <"$TMPDIR/err")" = 2 ] && grep -q "^Usage: gainwise" "$TMPDIR/err" ||
        fail "$wrong: $(cat "$TMPDIR/err")"
    done
    ;;
  full-disk)
    status=0
    printf '%s' "$session" | timeout 10 "$program" >/dev/full || status=$?
    [ "$status" = 1 ] || fail "exit status $status on a full disk"
    ;;
  closed-pipe)
    set +o pipefail
    printf '%s' "$session" | { s=0; timeout 10 "$program" || s=$?; echo $s >"$TMPDIR/status"; } | head -n 1 >"$TMPDIR/first"
    [ "$(cat "$TMPDIR/first")" = "╔$(printf '═%.0s' $(seq 77))╗" ] || fail "first line: $(cat "$TMPDIR/first")"
    [ "$(cat "$TMPDIR/status")" != 124 ] || fail "hung after head left"
    # A reader that leaves at once: the first write fails, and the program leaves quietly.
    printf '%s' "$session" | { s=0; timeout 10 "$program" 2>"$TMPDIR/err" || s=$?; echo $s >"$TMPDIR/status"; } | true
    [ "$(cat "$TMPDIR/status")" = 1 ] || fail "exit status $(cat "$TMPDIR/status") into a closed pipe"
    [ ! -s "$TMPDIR/err" ] || fail "not quiet: $(cat "$TMPDIR/err")"
    ;;
  split-crlf)
    # A CR LF whose LF comes after a pause is still one line end.
    (printf '\r\n\r\n1\r'; sleep 0.3; printf '\n10\r\n1\r\n\r\n4\r\n\r\n') |
      LC_ALL=C.UTF-8 "$program" >"$TMPDIR/out" || fail "exit status $?"
    grep -qF "The  Voltage Ratio  10 / 1 is Equal to  20  DB." "$TMPDIR/out" || fail "no result row"
    ;;
  closed-stdin)
    status=0
    out=$(timeout 10 "$program" <&-) || status=$?
    [ "$status" = 3 ] || fail "exit status $status, not 3"
    [ "$(printf '%s\n' "$out" | tail -n 1)" = "*Break*" ] || fail "no *Break* at the end"
    ;;
  blocked-output)
    # SIGTERM ends the program even while its output waits for a reader that never reads.
    mkfifo "$TMPDIR/fifo"
    exec 7<>"$TMPDIR/fifo"
    (printf '\n\n'; yes x | head -c 2000000) | "$program" >"$TMPDIR/fifo" &
    pid=$!
    sleep 0.5
    kill -TERM "$pid"
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    ! kill -0 "$pid" 2>/dev/null || { kill -KILL "$pid"; fail "still running after SIGTERM"; }
    status=0
    wait "$pid" || status=$?
    [ "$status" = 143 ] || fail "exit status $status, not 143"
    ;;
  *)
    fail "no such case"
    ;;
esac
echo "ok: $case"
