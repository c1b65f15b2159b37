#!/usr/bin/env bash
# The built program under hostile conditions, each made here: arguments that carry control
# sequences, a limit on the size of files, on descriptors or on the stack, a terminal that
# does not answer or does not read, a stdin that cannot be read.
#   hostile_test.sh <gainwise> <case> <directory of this script> [<read fault shim>]
set -euo pipefail
program=${1:-}
case=${2:-}
here=${3:-$(dirname "$0")}
shim=${4:-}
source "$here/test_environment.sh"
fail() {
  echo "FAIL ($case): $*" >&2
  exit 1
}
prepare() {
  TMPDIR=$(mktemp -d)
  trap 'rm -rf "$TMPDIR"' EXIT
}
session=$'\n\n1\n10\n1\n\n4\n\n'

# Runs COMMAND with the standard descriptors alone open (none the test's runner left) and a
# limit of N open descriptors: with_descriptors N COMMAND...
with_descriptors() {
  python3 -c 'import os, resource, sys
os.closerange(3, 65536)
resource.setrlimit(resource.RLIMIT_NOFILE, (int(sys.argv[1]), int(sys.argv[1])))
os.execvp(sys.argv[2], sys.argv[2:])' "$@"
}

# Runs COMMAND on the pseudo-terminal that never answers (hostile_pty.py OPTIONS ACTION --
# COMMAND), TERM=xterm, the program's waits in a file of their own; fails, naming LABEL,
# unless the command ended as ENDING says ("exit N" or "signal N") and the terminal's modes
# are as they were found.
expect_on_terminal() {
  local label=$1 ending=$2
  shift 2
  rm -f "$TMPDIR/waits"
  TERM=xterm GAINWISE_WAITS="$TMPDIR/waits" python3 "$here/hostile_pty.py" --waits "$TMPDIR/waits" \
    "$@" >"$TMPDIR/outcome" || true
  [ "$(cat "$TMPDIR/outcome")" = "$ending"$'\necho 1\nicanon 1' ] ||
    fail "$label: $(cat "$TMPDIR/outcome")"
}

case_echoed-arguments() {
  # An argument refused is shown as the script form shows a refused value: no byte of it
  # reaches the terminal as a control, and a huge one is cut. Each row: the arguments (as
  # bash's $'...' words) and the first line of stderr.
  x40=$(printf 'x%.0s' $(seq 40))
  while IFS='|' read -r arguments err; do
    status=0
    eval "\"\$program\" $arguments" </dev/null >"$TMPDIR/out" 2>"$TMPDIR/err" || status=$?
    [ "$status" = 2 ] || fail "$arguments: exit status $status"
    [ "$(head -n 1 "$TMPDIR/err")" = "$err" ] || fail "$arguments: $(head -n 1 "$TMPDIR/err" | cat -v)"
    ! LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f-\xff]' "$TMPDIR/err" || fail "$arguments: a control reached stderr"
  done <<TABLE
\$'\\e]0;pwned\\a\\e[31m'|gainwise: unexpected argument '\\x1B]0;pwned\\x07\\x1B[31m'
-h \$'\\e[31m'|gainwise: unexpected argument '\\x1B[31m'
--version \$'\\e'|gainwise: unexpected argument '\\x1B'
\$'caf\\xc3\\xa9\\\\'|gainwise: unexpected argument 'caf\\xC3\\xA9\\\\'
\$(printf 'x%.0s' \$(seq 100000))|gainwise: unexpected argument '$x40'...
TABLE
}

case_file-size-limit() {
  # Past the limit on the size of a file a write fails (EFBIG) as a write to a full disk
  # does: status 1, quietly, in every form; the process is never killed by SIGXFSZ. Each
  # row: the arguments and the input.
  printf '2,1\n%.0s' $(seq 100000) >"$TMPDIR/pairs"
  printf '\n\n%.0s' $(seq 100) >"$TMPDIR/keys"
  printf '1\n10\n1\n\n%.0s' $(seq 1000) >>"$TMPDIR/keys"
  while IFS='|' read -r arguments input; do
    status=0
    # shellcheck disable=SC2086
    (ulimit -f 1 && exec timeout 60 "$program" $arguments) <"$input" >"$TMPDIR/out" \
      2>"$TMPDIR/err" || status=$?
    [ "$status" = 1 ] || fail "'$arguments': exit status $status past the file size limit"
    [ ! -s "$TMPDIR/err" ] || fail "'$arguments': not quiet: $(cat "$TMPDIR/err")"
    [ "$(stat -c %s "$TMPDIR/out")" -le 1024 ] || fail "'$arguments': wrote past the limit"
  done <<TABLE
power|$TMPDIR/pairs
|$TMPDIR/keys
--help|/dev/null
TABLE
}

case_signal-while-asking() {
  labels terminal # on a pseudo-terminal
  # A signal that kills, come while the program waits for the terminal's answers to its
  # questions: the terminal is handed back all the same, on its own handle and on the second
  # one opened for the questions when stdin is a pipe. Each row: the signal, the options.
  while read -r signal options; do
    # shellcheck disable=SC2086
    expect_on_terminal "$signal $options" "signal $(kill -l "$signal")" $options "asked:$signal" \
      -- "$program"
  done <<'TABLE'
QUIT
SEGV
ABRT
USR1
ALRM
RTMIN
QUIT --stdin-pipe
ABRT --stdin-pipe
RTMIN --stdin-pipe
TABLE
}

case_signal-while-stalled() {
  labels terminal # on a pseudo-terminal
  # A terminal that has stopped taking output: the rescue of a fatal signal does not wait for
  # it, and still puts the modes back.
  for signal in ABRT SEGV; do
    expect_on_terminal "$signal" "signal $(kill -l "$signal")" "stalled:$signal" -- "$program"
  done
}

case_descriptor-limit() {
  labels terminal # on a pseudo-terminal
  # Too few descriptors for the program's own wake-up pipe (ulimit -n 4, three taken): it
  # says so and ends at once, status 1, on a terminal and through pipes.
  for where in terminal pipes; do
    status=0
    if [ "$where" = terminal ]; then
      expect_on_terminal "$where" "exit 1" --stderr "$TMPDIR/err" run -- \
        bash -c 'ulimit -n 4 && exec "$1"' limited "$program"
    else
      printf '%s' "$session" | with_descriptors 4 timeout 60 "$program" >"$TMPDIR/out" \
        2>"$TMPDIR/err" || status=$?
      [ "$status" = 1 ] || fail "$where: exit status $status"
    fi
    [ "$(cat "$TMPDIR/err")" = "gainwise: the signals cannot be watched: Too many open files" ] ||
      fail "$where: $(cat "$TMPDIR/err")"
  done
  # The limit lowered to 0 or 1 while the program waits at its title (prlimit): every wait
  # for a key would come back at once, refused; the run ends with the reason instead of
  # spinning for ever, the terminal handed back.
  for limit in 0 1; do
    expect_on_terminal "-n $limit later" "exit 1" --stderr "$TMPDIR/err" "limited:$limit" -- "$program"
    [ "$(cat "$TMPDIR/err")" = "gainwise: the input cannot be waited for: Invalid argument" ] ||
      fail "-n $limit later: $(cat "$TMPDIR/err")"
  done
}

case_unreadable-stdin() {
  # A stdin that fails to be read is not the end of the keys (the break, status 3): the
  # screens end with its reason, status 1, as the script form does. A directory fails so.
  status=0
  timeout 60 "$program" <"$TMPDIR" >"$TMPDIR/out" 2>"$TMPDIR/err" || status=$?
  [ "$status" = 1 ] || fail "a directory as stdin: exit status $status"
  [ "$(cat "$TMPDIR/err")" = "gainwise: the input cannot be read: Is a directory" ] ||
    fail "a directory as stdin: $(cat "$TMPDIR/err")"
  ! grep -qF '*Break*' "$TMPDIR/out" || fail "a directory as stdin: taken for the end of the keys"
}

case_read-faults() {
  # Reads of stdin that fail, made so by a preloaded shim: an error that cannot pass ends the
  # screens with its reason, status 1; one that passes (EINTR, EAGAIN) is read past, and the
  # session goes on to its end. Each row: the fault, the status, the stderr.
  if ldd "$program" | grep -q 'statically linked'; then
    echo "a static program takes no preloaded shim" >&2
    exit 77
  fi
  while IFS='|' read -r fault status err; do
    code=0
    printf '%s' "$session" | LD_PRELOAD="$shim" GAINWISE_READ_FAULT="$fault" \
      ASAN_OPTIONS=verify_asan_link_order=0 timeout 60 "$program" >"$TMPDIR/out" \
      2>"$TMPDIR/err" || code=$?
    [ "$code" = "$status" ] || fail "$fault: exit status $code"
    [ "$(cat "$TMPDIR/err")" = "$err" ] || fail "$fault: $(cat "$TMPDIR/err")"
  done <<'TABLE'
EIO|1|gainwise: the input cannot be read: Input/output error
EIO:3|1|gainwise: the input cannot be read: Input/output error
ENOMEM:3|1|gainwise: the input cannot be read: Cannot allocate memory
EINTR:3:once|0|
EAGAIN:3:once|0|
TABLE
  grep -qF "The  Voltage Ratio  10 / 1 is Equal to  20  DB." "$TMPDIR/out" ||
    fail "EAGAIN once: no result row"
}

case_small-stack() {
  labels terminal # on a pseudo-terminal
  # A small stack (ulimit -s 64, or 32) on a terminal: the terminal's description is read
  # where the limit cannot hurt, no read of keys takes much of the stack, and the program
  # starts as on any other; Ctrl-C at the title ends it.
  for stack in 32 64; do
    expect_on_terminal "-s $stack" "exit 3" break -- \
      bash -c 'ulimit -s "$1" && exec "$2"' limited "$stack" "$program"
  done
}

case_terminfo-fifo() {
  labels terminal # on a pseudo-terminal
  # An entry for TERM that is a FIFO (it would hold the reader for ever) in each place a user
  # names: it is not read, and the program starts as for a terminal without an entry.
  mkdir -p "$TMPDIR/entries/x" "$TMPDIR/home/.terminfo/78"
  mkfifo "$TMPDIR/entries/x/xterm" "$TMPDIR/home/.terminfo/78/xterm"
  while read -r place; do
    expect_on_terminal "$place" "exit 3" break -- env "$place" "$program"
  done <<TABLE
TERMINFO=$TMPDIR/entries
TERMINFO_DIRS=/nowhere:$TMPDIR/entries
HOME=$TMPDIR/home
TABLE
}

source "$(dirname "$0")/shell_cases.sh"
