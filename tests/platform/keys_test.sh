#!/usr/bin/env bash
# The keys in a real terminal (tmux): the sequences other terminals send, reports that arrive
# among the keys, and the break under load: behind a paste, behind held keys, in a window too
# small for the screen, and just before a suspend.
# Each case is a function case_NAME.
#   keys_test.sh <gainwise> <case>
set -euo pipefail
program=${1:-}
case=${2:-}
label=$case
prefix=gainwise-keys
source "$(dirname "$0")/tmux_session.sh"

# Bytes as a terminal sends them, given in hex, once taken.
bytes() { after tm send-keys -H "$@"; }
hex() { printf '%s' "$1" | od -An -v -tx1; }
# The program ended by the break well within the wait (it used to take minutes), with the
# modes put back.
expect_break_end() {
  wait_for_end
  [ "$(cat "$run/status")" = 3 ] || fail "exit status $(cat "$run/status"), not 3"
  modes_kept || fail "modes changed"
  wait_for "*Break*"
}

case_other-terminals() {
  start "$case"
  # Each row: the terminal, typed text, its sequences for the keys, and the reply they leave.
  while IFS='|' read -r terminal typed sequences expected; do
    keys "$typed"
    # shellcheck disable=SC2059
    bytes $(hex "$(printf "$sequences")")
    poll "$terminal: '$sequences' gave '$expected'" reply_is "$expected"
    keys Escape
  done <<'TABLE'
st|abc|\e[D\e[D\e[4hX|aXbc
st|abcd|\e[D\e[D\e[P|abd
st|abcd|\e[D\e[D\e[J|ab
urxvt|abc|\e[D\e[D\e[2~X|aXbc
urxvt|abcd|\e[D\e[D\e[3~|abd
urxvt|abcd|\e[D\e[D\e[8^|ab
urxvt|abcd|\e[D\e[D\e[7~\e[8~e|abcde
xterm|abcd|\eOD\eOD\e[3~|abd
xterm|abcd|\eOD\eOD\e[1;5F|ab
xterm|abc|\eOD\eOD\eOH\eOFd|abcd
VTE|abc|\eOD\eOD\e[2~X|aXbc
VTE|abcd|\eOD\eOD\e[1;5F|ab
Linux console|abcd|\e[D\e[D\e[3~|abd
Linux console|abcd|\e[D\e[D\e[1~\e[4~e|abcde
TABLE
}

case_held-escape() {
  start "$case"
  # Esc and a key typed quickly reach the program together, as tmux passes them on from a
  # terminal once its escape-time has run: the line is erased and the key entered.
  while IFS='|' read -r typed sequences expected; do
    keys "$typed"
    bytes $(hex "$(printf "$sequences")")
    poll "'$sequences' after '$typed' gave '$expected'" reply_is "$expected"
    keys Escape
  done <<'TABLE'
abc|\ex|x
abc|\e1|1
abc|\e\x7f|
TABLE
}

case_reports() {
  start "$case"
  # Reports a terminal may send at any time, also late answers to the program's questions,
  # split across writes; none reaches the reply.
  keys a
  bytes $(hex $'\e]11;rgb:0000/0000/0000\e\\')
  bytes $(hex $'\e]11;rgb:ffff/ffff/ffff\a')
  bytes $(hex $'\eP1$r2 q\e\\')
  bytes $(hex $'\e[?7;2$y\e[?1;1$y\e[?62;22c')
  bytes $(hex $'\e[M !!\e[<0;10;5M\e[32;10;5M\e[I\e[O')
  # A control sequence too long for a key, and its tail in a write of its own, sent right
  # after: it must come within the program's pause for a report, which a wait for the program
  # between the two could outlast on a loaded machine.
  tm send-keys -H $(hex $'\e['"$(printf '1%.0s' $(seq 40))")
  bytes $(hex $'1111;2~')
  keys b
  poll "the reply ab" reply_is ab
}

case_paste-break() {
  start "$case"
  # Far more keys than the buffer holds, and less than a terminal's input queue: the paste
  # arrives as one burst, whatever the load, so the buffer holds its first keys and drops the
  # rest. (A longer one comes in pieces as the program reads, and each piece may refill it.)
  tm set-buffer "$(printf '7%.0s' $(seq 2000))"
  tm paste-buffer
  # The keyboard buffer's keys shown before the break, which would cut their echo short.
  poll "the first keys of the paste" reply_is 777777777777777
  keys C-c
  expect_break_end
  # The keyboard buffer held the first keys of the paste.
  [ "$(row 22)" = "To Continue Press <ENTER>. ? 777777777777777" ] || fail "row 22: $(row 22)"
}

case_held-keys-break() {
  start "$case"
  # Up beeps: a key held down queues beep after beep.
  tm send-keys $(printf 'Up %.0s' $(seq 300))
  keys C-c
  expect_break_end
}

expect_break_when_too_small() {
  start "$case"
  tm resize-window -x 60 -y 20
  wait_for "Please make this window at least 80 x 25"
  "$@"
  expect_break_end
  [ "$(row 2)" = "*Break*" ] || fail "row 2: $(row 2)"
  # The shell's line right below, no blank line between.
  poll "the shell's line" shows NEXT
  [ "$(row 3)" = NEXT ] || fail "row 3: '$(row 3)', not the shell's line"
}
case_too-small-break() { expect_break_when_too_small keys C-c; }
case_too-small-sigint() { expect_break_when_too_small kill_program INT; }
kill_program() { kill -"$1" "$(program_pid)"; }

case_break-before-suspend() {
  start_shell "$case"
  tm send-keys "$shell_program" Enter
  poll "the program waited for its first key" waited_since 0
  wait_for "Gainwise Power"
  wait_for_raw
  # Ctrl-C and then Ctrl-Z in one write: the suspend comes before the program has read the
  # break, which is still there after fg.
  tm send-keys -H 03 1a
  wait_for "Stopped"
  keys "fg" Enter
  wait_for "*Break*"
  tm send-keys 'echo "status $?"' Enter
  wait_for "status 3"
}

source "$(dirname "$0")/shell_cases.sh"
