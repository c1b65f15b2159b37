#!/usr/bin/env bash
# The built program in a real terminal: a private tmux server at 80 x 25, keys sent as tmux
# sends them, the screen read back with its colours and cursor, and after every way out the
# terminal's modes compared with those found at start.
#   terminal_test.sh <gainwise> <case>
set -euo pipefail
program=$1
case=$2
label=$case
prefix=gainwise-test
source "$(dirname "$0")/tmux_session.sh"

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

case $case in
  title)
    start "$case"
    tm capture-pane -p -e | head -n 1 | grep -qF $'\e[32m\e[40m╔═══' || fail "row 1 is not green on black"
    [ "$(row 1)" = "╔$(printf '═%.0s' $(seq 77))╗" ] || fail "row 1: $(row 1)"
    [ "$(cursor)" = "23 29 1" ] || fail "cursor at $(cursor), not on the pause prompt"
    keys Enter
    wait_for "☼ Thank You Enjoy! ☼"
    ;;
  conversion)
    start "$case"
    keys Enter; keys Enter; keys 1 Enter; keys 10 Enter; keys 1 Enter
    wait_for "is Equal to"
    [ "$(row 17)" = "║               The  Voltage Ratio  10 / 1 is Equal to  20  DB.               ║" ] ||
      fail "result row: $(row 17)"
    keys Enter; keys 4 Enter; keys Enter
    expect_handed_back 0 23 "?"
    [ "$(row 20)" = "║                      Thank you for using this program                       ║" ] ||
      fail "the last screen is gone"
    ;;
  editor-keys)
    start "$case"
    # Each row: the keys as tmux sends them, and the reply they leave on the pause prompt.
    # Inside tmux an Alt-letter arrives as Esc and the letter would after a held Esc, and is
    # taken so (the keys.held-escape case); so is Alt with an extended key: Esc, then the key.
    while IFS='|' read -r sent expected; do
      for key in $sent; do keys "$key"; done
      [ "$(pause_reply)" = "$expected" ] || fail "$sent gave '$(pause_reply)', not '$expected'"
      keys Escape
      [ "$(pause_reply)" = "" ] || fail "Escape left '$(pause_reply)'"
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
    ;;
  ctrl-c)
    start "$case"
    keys 1 2
    # The digits shown first: a break acts at once, so digits still queued would be lost.
    poll "the typed 12" reply_is 12
    keys C-c
    expect_handed_back 3 23 "*Break*"
    [ "$(row 22)" = "To Continue Press <ENTER>. ? 12" ] || fail "row 22: $(row 22)"
    ;;
  sigint)
    start "$case"
    kill -INT "$(program_pid)"
    expect_handed_back 3 23 "*Break*"
    ;;
  sigterm | sighup)
    start "$case"
    signal=${case#sig}
    kill -"${signal^^}" "$(program_pid)"
    status=$((128 + $(kill -l "${signal^^}")))
    # Nothing printed: the shell's own word on the signal comes right below the last screen.
    shell_says=Terminated
    [ "$signal" = hup ] && shell_says=Hangup
    expect_handed_back "$status" 23 "To Continue Press <ENTER>. ?" "$shell_says"
    ;;
  fatal-signal | other-fatal-signal)
    # SIGABRT stands for the crashes; SIGUSR1 for every other signal that ends a process.
    signal=ABRT
    [ "$case" = other-fatal-signal ] && signal=USR1
    start "$case"
    kill -"$signal" "$(program_pid)"
    wait_for_end
    status=$((128 + $(kill -l "$signal")))
    [ "$(cat "$run/status")" = "$status" ] || fail "exit status $(cat "$run/status"), not $status"
    modes_kept || fail "modes changed"
    ;;
  resize)
    start "$case"
    keys a b
    tm resize-window -x 100 -y 30
    settle
    [ "$(tm display -p '#{history_size}')" = 0 ] || fail "the repaint pushed rows into the scrollback"
    [ "$(pause_reply)" = "ab" ] || fail "after growing the reply is '$(pause_reply)'"
    tm resize-window -x 60 -y 20
    wait_for "Please make this window at least 80 x 25"
    # Narrower than the request: it goes on over two rows, whole.
    tm resize-window -x 55 -y 16
    poll "the request over two rows" screen_is "Please make this window at least 80 x 25
(it is 55 x 16)."
    keys c # held until the screen fits
    tm resize-window -x 80 -y 25
    wait_for "Gainwise Power"
    [ "$(row 1)" = "╔$(printf '═%.0s' $(seq 77))╗" ] || fail "row 1 after the resize: $(row 1)"
    [ "$(pause_reply)" = "abc" ] || fail "after the resize the reply is '$(pause_reply)'"
    [ "$(cursor)" = "23 32 1" ] || fail "cursor at $(cursor)"
    ;;
  suspend)
    # Suspending needs a shell with job control, as a person has.
    start_shell "$case"
    tm send-keys "stty -g >$run/before; LC_ALL=C.UTF-8 $program" Enter
    wait_for "Gainwise Power"
    wait_for_raw
    keys C-z
    wait_for "Stopped"
    keys "fg" Enter
    wait_for "Gainwise Power"
    [ "$(row 1)" = "╔$(printf '═%.0s' $(seq 77))╗" ] || fail "row 1 after fg: $(row 1)"
    wait_for_raw
    keys Enter
    wait_for "☼ Thank You Enjoy! ☼"
    keys C-c
    wait_for "*Break*"
    # A list stopped half-way is not resumed by fg, so the shell is asked afresh.
    tm send-keys "stty -g >$run/after" Enter
    poll "the shell noted the modes" ended
    modes_kept || fail "modes changed"
    ;;
  fault)
    start "$case"
    keys Enter; keys Enter; keys 1 Enter; keys 10 Enter; keys 0 Enter
    wait_for "Division by zero at address"
    expect_handed_back 3 18 ""
    row 17 | grep -q "^Division by zero at address 1F4A:[0-9A-F]\{4\}$" || fail "report: $(row 17)"
    ;;
  no-colour)
    GAINWISE_ENV="NO_COLOR=1" start "$case"
    ! tm capture-pane -p -e | grep -q $'\e\[3[0-7]m' || fail "colours were sent"
    ;;
  full-output)
    launch "$case" ">/dev/full"
    wait_for_raw
    keys Enter
    wait_for_end
    [ "$(cat "$run/status")" = 1 ] || fail "exit status $(cat "$run/status"), not 1"
    modes_kept || fail "modes changed"
    ;;
  closed-pipe)
    launch "$case" "| head -n 1 >$work/$case/first"
    wait_for_raw
    keys Enter
    keys Enter
    wait_for_end
    modes_kept || fail "modes changed"
    [ "$(cat "$run/first")" = "╔$(printf '═%.0s' $(seq 77))╗" ] || fail "first line: $(cat "$run/first")"
    ;;
  *)
    fail "no such case"
    ;;
esac
echo "ok: $case"
