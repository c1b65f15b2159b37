#!/usr/bin/env bash
# The built program in a real terminal: a private tmux server at 80 x 25, keys sent as tmux
# sends them, the screen read back with its colours and cursor, and after every way out the
# terminal's modes compared with those found at start. Each case is a function case_NAME.
#   terminal_test.sh <gainwise> <case>
set -euo pipefail
program=${1:-}
case=${2:-}
label=$case
prefix=gainwise-test
source "$(dirname "$0")/tmux_session.sh"

frame_top="╔$(printf '═%.0s' $(seq 77))╗"
row_1_green() { tm capture-pane -p -e | head -n 1 | grep -qF $'\e[32m\e[40m╔═══'; }

# The modes are those found at start, and the shell's next line (after what the shell itself
# says, if anything) stands right below the last screen's last row.
expect_handed_back() {
  local status=$1 last_row=$2 last_text=$3 shell_says=${4:-}
  wait_for_end
  wait_for NEXT
  [ "$(cat "$run/status")" = "$status" ] || fail "exit status $(cat "$run/status"), not $status"
  modes_kept || fail "modes changed: $(cat "$run/before") / $(cat "$run/after")"
  [ "$(row "$last_row")" = "$last_text" ] || fail "row $last_row is '$(row "$last_row")'"
  local next=$((last_row + 1))
  if [ -n "$shell_says" ]; then
    [ "$(row "$next")" = "$shell_says" ] || fail "row $next is '$(row "$next")'"
    next=$((next + 1))
  fi
  [ "$(row "$next")" = NEXT ] || fail "the shell's line is not on row $next"
}

case_title() {
  start title
  poll "row 1 green on black" row_1_green
  poll "row 1 the frame's top" row_is 1 "$frame_top"
  poll "the cursor on the pause prompt" cursor_is "23 29 1"
  keys Enter
  wait_for "☼ Thank You Enjoy! ☼"
}

case_conversion() {
  start conversion
  keys Enter; keys Enter; keys 1 Enter; keys 10 Enter; keys 1 Enter
  wait_for "is Equal to"
  poll "the result row" row_is 17 \
    "║               The  Voltage Ratio  10 / 1 is Equal to  20  DB.               ║"
  keys Enter; keys 4 Enter; keys Enter
  expect_handed_back 0 23 "?"
  [ "$(row 20)" = "║                      Thank you for using this program                       ║" ] ||
    fail "the last screen is gone"
}

case_editor-keys() {
  start editor-keys
  # Each row: the keys as tmux sends them, and the reply they leave on the pause prompt.
  # Inside tmux an Alt-letter arrives as Esc and the letter would after a held Esc, and is
  # taken so (the keys.held-escape case); so is Alt with an extended key: Esc, then the key.
  while IFS='|' read -r sent expected; do
    for key in $sent; do keys "$key"; done
    poll "$sent gave '$expected'" reply_is "$expected"
    keys Escape
    poll "Escape erased the reply" reply_is ""
  done <<'TABLE'
a b c Left Left X|aXc
a b c Left Left IC X|aXbc
a b c d Left Left BSpace|acd
a b c d Left Left DC|abd
a b c d Left Left C-End|ab
a b c d Left Left Home End e|abcde
a b Up Down F1 PgUp|ab
a b M-Up|
a b M-Left c|c
a b M-a|a
a b Left Right Right c|abc
TABLE
}

case_ctrl-c() {
  start ctrl-c
  keys 1 2
  # The digits shown first: a break acts at once, so digits still queued would be lost.
  poll "the typed 12" reply_is 12
  keys C-c
  expect_handed_back 3 23 "*Break*"
  [ "$(row 22)" = "To Continue Press <ENTER>. ? 12" ] || fail "row 22: $(row 22)"
}

case_sigint() {
  start sigint
  kill -INT "$(program_pid)"
  expect_handed_back 3 23 "*Break*"
}

# Nothing printed: the shell's own word on the signal comes right below the last screen.
expect_killed_by() {
  local signal=$1 shell_says=$2
  start "sig$signal"
  kill -"${signal^^}" "$(program_pid)"
  expect_handed_back "$((128 + $(kill -l "${signal^^}")))" 23 "To Continue Press <ENTER>. ?" \
    "$shell_says"
}
case_sigterm() { expect_killed_by term Terminated; }
case_sighup() { expect_killed_by hup Hangup; }

expect_fatal() {
  local signal=$1
  start "$signal"
  kill -"$signal" "$(program_pid)"
  wait_for_end
  local status=$((128 + $(kill -l "$signal")))
  [ "$(cat "$run/status")" = "$status" ] || fail "exit status $(cat "$run/status"), not $status"
  modes_kept || fail "modes changed"
}
# SIGABRT stands for the crashes; SIGUSR1 for every other signal that ends a process.
case_fatal-signal() { expect_fatal ABRT; }
case_other-fatal-signal() { expect_fatal USR1; }

case_resize() {
  start resize
  keys a b
  after tm resize-window -x 100 -y 30
  [ "$(tm display -p '#{history_size}')" = 0 ] || fail "the repaint pushed rows into the scrollback"
  poll "the reply ab after growing" reply_is ab
  tm resize-window -x 60 -y 20
  wait_for "Please make this window at least 80 x 25"
  # Narrower than the request: it goes on over two rows, whole.
  tm resize-window -x 55 -y 16
  poll "the request over two rows" screen_is "Please make this window at least 80 x 25
(it is 55 x 16)."
  keys c # held until the screen fits
  tm resize-window -x 80 -y 25
  wait_for "Gainwise Power"
  poll "row 1 after the resize" row_is 1 "$frame_top"
  poll "the reply abc after the resize" reply_is abc
  poll "the cursor after the reply" cursor_is "23 32 1"
}

case_suspend() {
  # Suspending needs a shell with job control, as a person has.
  start_shell suspend
  tm send-keys "stty -g >$run/before; $shell_program" Enter
  poll "the program waited for its first key" waited_since 0
  wait_for "Gainwise Power"
  wait_for_raw
  tm send-keys C-z
  wait_for "Stopped"
  keys "fg" Enter
  wait_for "Gainwise Power"
  poll "row 1 after fg" row_is 1 "$frame_top"
  wait_for_raw
  keys Enter
  wait_for "☼ Thank You Enjoy! ☼"
  keys C-c
  wait_for "*Break*"
  # A list stopped half-way is not resumed by fg, so the shell is asked afresh.
  tm send-keys "stty -g >$run/after" Enter
  poll "the shell noted the modes" ended
  modes_kept || fail "modes changed"
}

case_fault() {
  start fault
  keys Enter; keys Enter; keys 1 Enter; keys 10 Enter; keys 0 Enter
  wait_for "Division by zero at address"
  expect_handed_back 3 18 ""
  row 17 | grep -q "^Division by zero at address 1F4A:[0-9A-F]\{4\}$" || fail "report: $(row 17)"
}

case_no-colour() {
  GAINWISE_ENV="NO_COLOR=1" start no-colour
  wait_for "To Continue Press <ENTER>. ?"
  ! tm capture-pane -p -e | grep -q $'\e\[3[0-7]m' || fail "colours were sent"
}

case_full-output() {
  launch full-output ">/dev/full"
  wait_for_raw
  tm send-keys Enter
  wait_for_end
  [ "$(cat "$run/status")" = 1 ] || fail "exit status $(cat "$run/status"), not 1"
  modes_kept || fail "modes changed"
}

case_closed-pipe() {
  # The reader takes the first line and leaves, and says when it has gone.
  launch closed-pipe "| sh -c 'head -n 1 >\"\$1\"; exec 0<&-; : >\"\$1.gone\"' reader $work/closed-pipe/first"
  wait_for_raw
  keys Enter
  poll "the reader has gone" test -e "$run/first.gone"
  tm send-keys Enter
  wait_for_end
  modes_kept || fail "modes changed"
  [ "$(cat "$run/first")" = "$frame_top" ] || fail "first line: $(cat "$run/first")"
}

source "$(dirname "$0")/shell_cases.sh"
