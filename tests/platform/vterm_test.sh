#!/usr/bin/env bash
# The built program in a second real terminal, libvterm, through our driver on a
# pseudo-terminal: the screens with their colours, the cursor's position, shape and visibility,
# and after every way out the terminal's settings and modes as they were found. The found-*
# cases run in a test terminal whose settings differ from the defaults: a steady bar cursor and
# autowrap off. Each case is a function case_NAME. The driver waits on the program's own word
# (GAINWISE_WAITS, see the README): a key sent is taken once the program waits again.
#   vterm_test.sh <gainwise> <case> <vterm_driver, or empty where libvterm is missing>
#                 [<the in-memory machine's reference screens, JSON>]
set -euo pipefail
program=${1:-}
case=${2:-}
driver=${3:-}
reference=${4:-}
here=$(dirname "$0")
source "$(dirname "$0")/test_environment.sh"

prepare() {
  if [ -z "$driver" ]; then
    echo "skipped: built without libvterm (Debian: libvterm-dev)"
    exit 77
  fi
  work=$(mktemp -d)
  trap cleanup EXIT
  # The shells started in the terminal have a home of their own and keep no history.
  export HOME=$work HISTFILE=/dev/null
}
# A multiplexer's server outlives the terminal it ran in: ended here, failed or not, before
# its sockets go with the work folder.
cleanup() {
  if [ -e "$work/tmux.conf" ]; then
    TMUX_TMPDIR=$work tmux -L gainwise kill-server 2>/dev/null || true
  fi
  if [ -d "$work/screens" ]; then
    for session in $(SCREENDIR=$work/screens screen -ls 2>/dev/null | awk '/\t[0-9]+\./{print $1}'); do
      SCREENDIR=$work/screens screen -S "$session" -X quit 2>/dev/null || true
    done
  fi
  rm -rf "$work"
}
fail() {
  echo "FAIL ($case): $*" >&2
  cat "$work/report" "$work/errors" >&2 2>/dev/null || true
  exit 1
}

test_terminal='\e[6 q\e[?7l' # a steady bar cursor, autowrap off
setup=""
silent=""
term=xterm-256color

# The program as a shell runs it: the modes before and after, its pid, its exit status, and
# NEXT where the shell's next line goes. $1: redirections.
program_run() {
  cat >"$work/launch" <<LAUNCH
echo \$\$ >"$work/pid"
${before_start:-}
exec env ${multiplexer_variables--u TMUX -u STY} LC_ALL=C.UTF-8 TERM=$term GAINWISE_WAITS="$work/waits" ${GAINWISE_ENV:-} "$program"
LAUNCH
  cat >"$work/run" <<RUN
stty -g >"$work/before"
sh "$work/launch" ${1:-}
echo \$? >"$work/status"
stty -g >"$work/after"
printf NEXT
${after_end:-}
RUN
  echo "sh $work/run"
}

# A shell with job control, as a person has; the script types the program's command into it.
interactive_shell() {
  echo "PS1='ready> ' exec ${1:-bash --norc --noprofile} -i" >"$work/shell"
  echo "sh $work/shell"
}
command_line() { echo "TERM=$term LC_ALL=C.UTF-8 GAINWISE_WAITS=$work/waits $program"; }

# The cells, colours and cursor of each report the script asked for, not the one after the end
# (where a multiplexer has gone).
reported_steps() {
  grep -E '^(row|colours|cursor)' "$work/report" |
    awk '/^row 1\|/{r++} {print r "|" $0}' | awk -F'|' -v last="$(grep -c '^row 1|' "$work/report")" '$1 < last'
}

# The program run inside a multiplexer ($1: tmux or screen) that runs in the test terminal and
# gives the program TERM=$term; the multiplexer's own variable (TMUX, STY) is kept unless
# multiplexer_variables says to drop it. Skips where the multiplexer is missing.
inside_multiplexer() {
  command -v "$1" >/dev/null || { echo "skipped: no $1 (Debian: $1)" >&2; exit 77; }
  case $1 in
    tmux)
      printf 'set -g default-terminal %s\nset -g status off\nset -g escape-time 500\n' \
        "$term" >"$work/tmux.conf"
      echo "env TMUX_TMPDIR=$work TERM=xterm-256color tmux -L gainwise -f $work/tmux.conf" \
        "new-session sh $work/run"
      ;;
    screen)
      mkdir -p -m 700 "$work/screens"
      printf 'startup_message off\nmaptimeout 300\n' >"$work/screen.conf"
      echo "env SCREENDIR=$work/screens TERM=xterm-256color screen -c $work/screen.conf" \
        "-T $term sh $work/run"
      ;;
  esac
}

# Runs the driver with the script on stdin; the reports go to $work/report. Each run of the
# program notes its waits afresh.
drive() {
  local command=$1
  cat >"$work/script"
  rm -f "$work/waits"
  # shellcheck disable=SC2086
  "$driver" ${setup:+--setup "$setup"} ${answer_after:+--answer-after "$answer_after"} \
    ${silent:+--silent-cursor-style yes} ${expected:+--expect "$expected"} \
    ${expect_ignores:+--expect-ignores "$expect_ignores"} --waits "$work/waits" --log "$work/log" \
    "$work/script" -- $command >"$work/report" 2>"$work/errors" || fail "the driver gave up"
}

# From the last report (or report number $2): a row's text or colours, the cursor, the answers.
last() { awk -v n="${2:-0}" '/^before /{r=0} /^row 1\|/{r++} n==0||r==n' "$work/report" | grep "^$1" | tail -n 1; }
row_text() { last "row $1|" "${2:-0}" | cut -d'|' -f2-; }
row_colours() { last "colours $1|" "${2:-0}" | cut -d'|' -f2-; }
cursor() { last "cursor " "${1:-0}" | cut -d' ' -f2-; }
before() { grep '^before ' "$work/report" | cut -d' ' -f2-; }
asked() { last "asked " "${1:-0}" | cut -d' ' -f2-; }

frame_top="╔$(printf '═%.0s' $(seq 77))╗"

# The settings the terminal answers are those it answered before; the modes too.
expect_found() {
  [ "$(asked "$@")" = "$(before)" ] || fail "settings $(asked "$@"), not $(before)"
  if [ -s "$work/before" ] && [ -s "$work/after" ]; then
    cmp -s "$work/before" "$work/after" || fail "modes changed"
  fi
}
expect_bar_cursor() {
  [ "$(cursor "$@" | cut -d' ' -f3-)" = "visible=1 shape=bar blink=0" ] ||
    fail "cursor $(cursor "$@"), not a steady bar"
}
expect_status() {
  [ "$(cat "$work/status")" = "$1" ] || fail "exit status $(cat "$work/status"), not $1"
}
# The shell continues on row $1, and from there the window is in the terminal's own colours.
expect_window_handed_back() {
  [ "$(row_text "$1")" = NEXT ] || fail "the shell's line is not row $1 but '$(row_text "$1")'"
  for row in $(seq "$1" 25); do
    [ "$(row_colours "$row")" = "d/d" ] || fail "row $row is in $(row_colours "$row")"
  done
}
# Ended by the driver's keys on a screen showing row 24's prompt; what the end leaves.
expect_break_end() {
  expect_status 3
  [ "$(row_text 23)" = "*Break*" ] || fail "row 23: $(row_text 23)"
  expect_window_handed_back 24
}
# The program waits for its first key, on the title screen, in a raw terminal.
start='idle
wait Gainwise Power
raw'
to_the_end='send \r
send \r
send 4\r
wait Thank you for using this program
send \r'
# In a shell with job control: the program started and suspended.
suspended() {
  cat <<SCRIPT
wait ready>
send stty -g >$work/before; $(command_line)\r
$start
sendnow \x1a
wait Stopped
SCRIPT
}
# Brought back with fg, ended by Ctrl-C, and the shell's modes taken after it.
resumed_to_break() {
  cat <<SCRIPT
send fg\r
$start
send \x03
wait *Break*
wait ready>
sendnow stty -g >$work/after; exit\r
SCRIPT
}

case_title() {
  drive "$(program_run)" <<<"$start
report
send \x03"
  [ "$(row_text 1 1)" = "$frame_top" ] || fail "row 1: $(row_text 1 1)"
  [ "$(row_colours 1 1)" = "2/0 7/0" ] || fail "row 1 is not green on black: $(row_colours 1 1)"
  [ "$(cursor 1)" = "24 30 visible=1 shape=underline blink=1" ] || fail "cursor $(cursor 1)"
}

case_insert-shape() {
  drive "$(program_run)" <<<"$start
send \e[2~
report
send \x03"
  [ "$(cursor 1)" = "24 30 visible=1 shape=block blink=1" ] || fail "cursor $(cursor 1)"
}

case_end() { expect_end; }
case_found-end() {
  setup=$test_terminal
  expect_end
  expect_bar_cursor
}
expect_end() {
  drive "$(program_run)" <<<"$start
$to_the_end"
  expect_status 0
  expect_found
  [ "$(row_text 20)" = "║                      Thank you for using this program                       ║" ] ||
    fail "the last screen is gone"
  expect_window_handed_back 24
  [ "$(last cursor-cell)" = "cursor-cell d/d" ] || fail "the cursor's cell: $(last cursor-cell)"
}

case_found-fault() {
  setup=$test_terminal
  drive "$(program_run)" <<<"$start
send \r
send \r
send 1\r
send 10\r
send 0\r
wait Division by zero"
  expect_status 3
  expect_found
  expect_bar_cursor
  expect_window_handed_back 19
}

# ended_by <script line> <check...>: the title's wait ended by the line (Ctrl-C typed, a
# signal sent); the settings found come back whichever way, and the check holds.
ended_by() {
  setup=$test_terminal
  drive "$(program_run)" <<<"$start
$1"
  expect_found
  expect_bar_cursor
  "${@:2}"
}
killed() { [ "$(cat "$work/status")" -gt 128 ] || fail "exit status $(cat "$work/status")"; }
case_found-ctrl-c() { ended_by 'send \x03' expect_break_end; }
case_found-sigint() { ended_by "kill INT $work/pid" expect_break_end; }
case_found-sigterm() { ended_by "kill TERM $work/pid" expect_window_handed_back 25; }
case_found-sighup() { ended_by "kill HUP $work/pid" expect_window_handed_back 25; }
case_found-fatal-signal() { ended_by "kill ABRT $work/pid" killed; }
case_found-realtime-signal() { ended_by "kill RTMIN $work/pid" killed; }
case_found-power-signal() { ended_by "kill PWR $work/pid" killed; }

case_found-stop-continue() {
  # Stopped and continued by someone else: the program's own settings are not taken as found.
  setup=$test_terminal
  drive "$(program_run)" <<<"$start
kill STOP $work/pid
stopped $work/pid
kill CONT $work/pid
idle
send \x03"
  expect_found
  expect_bar_cursor
  expect_break_end
}

case_found-end-of-input() {
  # Keys from a file, the screens on the terminal: the settings are learned all the same.
  setup=$test_terminal
  printf '\n\n1\n10' >"$work/keys"
  drive "$(program_run "<$work/keys")" <<<""
  expect_found
  expect_bar_cursor
  expect_status 3
}

case_found-late-answers() {
  # Keys from a file, the screens on a terminal that answers half a second late: the answers
  # are still taken, the settings put back, and nothing is left for the shell to read: the
  # shell reads a line once the program has ended and every answer has come.
  setup=$test_terminal
  answer_after=500
  after_end='read -r _'
  drive "$(program_run "</dev/null")" <<<"exists $work/status
answered
sendnow \r"
  expect_found
  expect_bar_cursor
  ! grep '^row ' "$work/report" | grep -qF -e '$r' -e '^[' -e '$y' ||
    fail "answers reached the shell's line"
}

# Keys typed at a terminal whose answers come late: after the first screen is drawn, after the
# first key has been taken, or 300 ms after the questions. The screen does not wait for them,
# and they still decide what is put back.
late_answers() {
  setup=$test_terminal
  answer_after=${1:-held}
  drive "$(program_run)" <<<"$2"
  expect_status 0
  expect_found
  expect_bar_cursor
  [ "$(row_text 20)" = "║                      Thank you for using this program                       ║" ] ||
    fail "the last screen is gone"
}
case_found-answers-after-screen() {
  late_answers held "$start
answer
$to_the_end"
}
case_found-answers-after-key() {
  late_answers held "$start
send \r
wait unchanged in any way at all
answer
send \r
send 4\r
wait Thank you for using this program
send \r"
}
case_found-answers-after-300ms() {
  late_answers 300 "$start
$to_the_end"
}

case_found-answers-never() {
  # A terminal that never answers: the screens all the same, and the common defaults put back.
  answer_after=held
  drive "$(program_run)" <<<"$start
$to_the_end"
  expect_status 0
  expect_found
  expect_window_handed_back 24
}

case_found-full-output() {
  setup=$test_terminal
  # The first screen left is the first write, which fails.
  drive "$(program_run ">/dev/full")" <<<"raw
sendnow \r
cooked"
  expect_found
  expect_bar_cursor
}

case_found-closed-pipe() {
  setup=$test_terminal
  # The reader takes the first line and leaves, and says when it has gone; the next screen
  # left is a write to a closed pipe.
  local reader="sh -c 'head -n 1 >\"\$1\"; exec 0<&-; : >\"\$1.gone\"' reader $work/first"
  drive "$(program_run "| $reader")" <<<"raw
send \r
exists $work/first.gone
sendnow \r
cooked"
  expect_found
  expect_bar_cursor
}

case_found-suspend() {
  setup=$test_terminal
  drive "$(interactive_shell)" <<<"$(suspended)
report
$(resumed_to_break)"
  expect_found 1
  expect_bar_cursor 1
  expect_found
  expect_bar_cursor
}

# The terminal's job-control stops sent from outside: handed back as at Ctrl-Z.
case_found-sigttin() { stopped_from_outside TTIN; }
case_found-sigttou() { stopped_from_outside TTOU; }
stopped_from_outside() {
  setup=$test_terminal
  drive "$(interactive_shell)" <<<"wait ready>
send stty -g >$work/before; sh -c 'echo \$\$ >$work/pid; exec env $(command_line)'\r
$start
kill $1 $work/pid
wait Stopped
report
$(resumed_to_break)"
  expect_found 1
  expect_bar_cursor 1
  expect_found
  expect_bar_cursor
}

case_continued-in-background() {
  # bg: the program stops again at once rather than take the terminal from the shell, and
  # fg brings it back whole.
  setup=$test_terminal
  # The shell notes the jobs once it sees the program stopped again.
  drive "$(interactive_shell)" <<<"$(suspended)
sendnow bg; until jobs -s | grep -q .; do :; done; jobs -s >$work/jobs\r
$(resumed_to_break)"
  grep -q gainwise "$work/jobs" || fail "not stopped in the background: $(cat "$work/jobs")"
  expect_found
  expect_bar_cursor
}

case_suspended-kill() {
  # bash's kill sends TERM, then CONT: the program ends at once, the terminal the shell's. The
  # shell notes its jobs once the process has gone.
  setup=$test_terminal
  drive "$(interactive_shell)" <<<"$(suspended)
sendnow pid=\$(jobs -p %1); kill %1; while kill -0 \$pid 2>/dev/null; do :; done; jobs -s >$work/jobs; jobs -r >>$work/jobs; stty -g >$work/after\r
wait Terminated
sendnow exit\r"
  [ ! -s "$work/jobs" ] || fail "still a job: $(cat "$work/jobs")"
  expect_found
  expect_bar_cursor
}

case_resumed-modes() {
  # What the user set while the program was stopped is what the end puts back. In dash,
  # which leaves the modes as a job left them, where bash puts back its own after fg.
  command -v dash >/dev/null || { echo "skipped: no dash"; exit 77; }
  drive "$(interactive_shell dash)" <<<"wait ready>
send $(command_line)\r
$start
sendnow \x1a
wait Stopped
sendnow stty -ixon erase ^H; stty -g >$work/before; : >$work/noted\r
exists $work/noted
send fg\r
$start
$to_the_end
wait ready>
sendnow stty -g >$work/after; exit\r"
  cmp -s "$work/before" "$work/after" || fail "modes changed: $(cat "$work/before") / $(cat "$work/after")"
}

case_dirty-start() {
  # An earlier program left insert mode, a scroll region with origin mode and mouse tracking.
  setup='\e[4h\e[5;10r\e[?6h\e[?1000h'
  drive "$(program_run)" <<<"$start
report
$to_the_end"
  [ "$(row_text 1 1)" = "$frame_top" ] || fail "row 1: $(row_text 1 1)"
  [ "$(row_text 3 1)" = "║                     -- Gainwise Power Convertion --                         ║" ] ||
    fail "row 3: $(row_text 3 1)"
  expect_found
  expect_window_handed_back 24
}

case_erasing-terminals() {
  # Runs of cells sent shorter (erased, repeated) where the entry has back-colour erase, as
  # xterm-256color's has, and cell by cell where it has not, as tmux-256color's: the same
  # cells, colours and cursor at every step.
  # Each report once the program waits for a key with all it wrote read.
  steps="$start
report
send \r
wait Please enter the following data
send \r
wait Your Choice Is ?
report
send 1\r
wait Voltage 2 (V2) = ?
send 12345
wait (V2) = ? 12345
send \x7f\e[D\e[D\e[3~
wait (V2) = ? 124
report
send \e
report
send 10\r
wait Voltage 1 (V1) = ?
send 1\r
wait To Continue press
report
send \r
wait Your Choice Is ?
report
send \x03"
  for term in xterm-256color tmux-256color; do
    drive "$(program_run)" <<<"$steps"
    grep -E '^(row|colours|cursor)' "$work/report" >"$work/cells.$term"
    cp "$work/log" "$work/log.$term"
  done
  grep -qaE $'\e\\[[0-9]+b' "$work/log.xterm-256color" || fail "nothing repeated on xterm-256color"
  ! grep -qaE $'\e\\[[0-9]+[bX]' "$work/log.tmux-256color" || fail "erased or repeated on tmux-256color"
  # Cleared to the end of the screen where that erases in the colours in force, and only at the
  # hand-back elsewhere.
  [ "$(grep -oaF $'\e[J' "$work/log.xterm-256color" | wc -l)" -gt 1 ] ||
    fail "nothing cleared to the end of the screen on xterm-256color"
  [ "$(grep -oaF $'\e[J' "$work/log.tmux-256color" | wc -l)" = 1 ] ||
    fail "cleared to the end of the screen on tmux-256color"
  diff "$work/cells.xterm-256color" "$work/cells.tmux-256color" >&2 || fail "the cells differ"
  [ "$(wc -c <"$work/log.xterm-256color")" -lt "$(wc -c <"$work/log.tmux-256color")" ] ||
    fail "no fewer bytes where the terminal erases"
}

case_multiplexer-cells() {
  # Inside tmux and screen whose TERM claims xterm-256color, known by TMUX and STY or by
  # their answer alone, and whose TERM names them: every cell, colour and the cursor (its
  # shape too) at every step as the program shows them outside, where the terminal's entry
  # has every cell written (tmux-256color).
  steps="$start
report
send \r
wait Please enter the following data
send \r
wait Your Choice Is ?
report
send 1\r
wait Voltage 2 (V2) = ?
send 12345\x7f\e[D\e[D\e[3~
wait (V2) = ? 124
report
send \x1b[2~
report
send \x1b[2~
send 0\r
wait Voltage 1 (V1) = ?
send 1\r
wait To Continue press
report
send \r
wait Your Choice Is ?
report
send 4\r
wait Thank you for using this program
report
send \r"
  term=tmux-256color
  drive "$(program_run)" <<<"$steps"
  reported_steps >"$work/cells.outside"
  # The multiplexer passes the program's screen on in its own time: each report waits until it
  # shows the screen as outside, for a while, and the cells are compared after.
  expected=$work/cells.outside
  while read -r multiplexer term known_by; do
    [ "$known_by" = answer ] && multiplexer_variables='-u TMUX -u STY' || multiplexer_variables=''
    # screen follows the shape with its own cursor-normal code, which stops the blinking.
    expect_ignores=""
    [ "$multiplexer" = tmux ] || expect_ignores=blink
    program_run >/dev/null
    drive "$(inside_multiplexer "$multiplexer")" <<<"$steps"
    reported_steps >"$work/cells.$multiplexer"
    cp "$work/cells.outside" "$work/cells.expected"
    [ "$multiplexer" = tmux ] ||
      sed -i 's/ blink=[01]$//' "$work/cells.expected" "$work/cells.$multiplexer"
    diff "$work/cells.expected" "$work/cells.$multiplexer" >&2 ||
      fail "in $multiplexer with TERM=$term, known by its $known_by, the cells differ"
  done <<'TABLE'
tmux xterm-256color variable
screen xterm-256color variable
tmux xterm-256color answer
screen xterm-256color answer
tmux tmux-256color variable
screen screen variable
TABLE
}

case_multiplexer-memory() {
  # Inside tmux and screen whose TERM claims xterm-256color: for the keys of a case of the
  # page's reference screens, every cell, its colours and the cursor as the in-memory machine
  # shows them. Row: the case|its keys, typed one send at a time. (Not the case of Ctrl-A,
  # which is screen's own key.)
  [ -s "$reference" ] || { echo "skipped: no reference screens built"; exit 77; }
  cases='voltage 10 and 1|\r \r 1\r 10\r 1\r
overwrite, insert|\r \r abc \e[D \e[D X \e[C \e[2~ Y
erase to the end, erase the line|\r \r abcd \e[D \e[D \e[1;5F ! \e xyz \e[D \x05'
  term=xterm-256color
  program_run >/dev/null
  while IFS='|' read -r name keys; do
    script=$start
    for key in $keys; do script+=$'\n'"send $key"; done
    script+=$'\nreport\nsend \\x03'
    /usr/bin/python3 "$here/memory_screen.py" "$reference" "$name" "1|" >"$work/memory"
    grep -v '^1|cursor-cell' "$work/memory" | cut -d'|' -f2- >"$work/memory.cells"
    expected=$work/memory
    for multiplexer in tmux screen; do
      # screen follows the shape with its own cursor-normal code, which stops the blinking.
      expect_ignores=""
      [ "$multiplexer" = tmux ] || expect_ignores=blink
      drive "$(inside_multiplexer "$multiplexer")" <<<"$script"
      awk '/^row 1\|/{r++} r==1' "$work/report" | grep -E '^(row|colours|cursor )' >"$work/cells"
      cp "$work/memory.cells" "$work/memory.expected"
      [ "$multiplexer" = tmux ] || sed -i 's/ blink=[01]$//' "$work/memory.expected" "$work/cells"
      diff "$work/memory.expected" "$work/cells" >&2 ||
        fail "in $multiplexer, '$name' is not the in-memory machine's screen"
    done
  done <<<"$cases"
  expected=""
}

case_multiplexer-escape() {
  # Esc and then an editing key 50 ms apart: the multiplexer holds the Esc and sends both in
  # one write (tmux some keys as the key with Alt). Each is taken as Esc, then the key.
  # Row: the key|the reply after z|the cursor's shape.
  rows='\e[D|z|underline
\e[C|z|underline
\e[3~|z|underline
\e[4~|z|underline
\e[F|z|underline
\e[H|z|underline
\eOD|z|underline
\e[2~|z|block'
  # The pause is the typist's, between the two keys; the multiplexer holds the Esc through it.
  script=$start
  while IFS='|' read -r key _ shape; do
    script+=$'\nsend abcd\\e[D\\e[D\nsendnow \\e\nsleep 50\n'"send $key"$'\nsend z'
    # What the multiplexer passes on of the reply and the cursor's shape, in its own time.
    script+=$'\nwait <ENTER>. ? z\n'"until cursor 24 31 visible=1 shape=$shape"$'\nreport'
    script+=$'\nsend \\e'
  done <<<"$rows"
  term=xterm-256color
  program_run >/dev/null
  for multiplexer in tmux screen; do
    drive "$(inside_multiplexer $multiplexer)" <<<"$script
send \x03"
    n=0
    while IFS='|' read -r key expected shape; do
      n=$((n + 1))
      reply=$(row_text 24 "$n" | sed 's/^To Continue Press <ENTER>\. ? *//; s/ *$//')
      [ "$reply" = "$expected" ] ||
        fail "in $multiplexer, Esc and '$key' gave '$reply', not '$expected'"
      [ "$(cursor "$n" | cut -d' ' -f4)" = "shape=$shape" ] ||
        fail "in $multiplexer, Esc and '$key' left the cursor $(cursor "$n")"
    done <<<"$rows"
  done
}

case_paste() {
  # A paste the terminal marks, 300 characters at a reply: the line's 255, an error beep for
  # each of the rest, as typing them would; not the 15 keys the buffer holds of typing.
  pasted="$(printf '7%.0s' $(seq 254))8$(printf '9%.0s' $(seq 45))"
  drive "$(program_run)" <<<"$start
send \e[200~$pasted\e[201~
wait 8
report
send \r
wait Please enter the following data
send \x03"
  # The reply wrapped from the prompt on row 21 (the rows scrolled up) to row 24.
  shown=$(for row in 21 22 23 24; do row_text "$row" 1; done | tr -d '\n')
  reply=${shown#To Continue Press <ENTER>. ? }
  reply=${reply%%[^0-9]*}
  [ "$reply" = "${pasted:0:255}" ] || fail "the reply is ${#reply} characters: $reply"
  # The Enter typed after the paste is taken after it: every beep has sounded (two tones each,
  # each tone a bell).
  bells=$(tr -cd '\a' <"$work/log" | wc -c)
  [ "$bells" = 90 ] || fail "$bells bells, not two for each of the 45 characters refused"
}

case_unanswered-cursor-style() {
  # A terminal that never says its cursor's style, with a steady block set before the run:
  # urxvt, whose style 0 is a blinking block, gets its steady block back.
  infocmp rxvt-unicode-256color >/dev/null 2>&1 ||
    { echo "skipped: no rxvt-unicode-256color entry (Debian: ncurses-term)"; exit 77; }
  setup='\e[2 q'
  silent=yes
  term=rxvt-unicode-256color
  drive "$(program_run)" <<<"$start
$to_the_end"
  expect_status 0
  grep -qaF $'\e[3 q' "$work/log" || fail "the cursor's shape was never set"
  [ "$(cursor | cut -d' ' -f3-)" = "visible=1 shape=block blink=0" ] ||
    fail "cursor $(cursor), not the steady block found"
}

case_dumb() {
  # A terminal that cannot place its cursor: each prompt shown before its answer, each key as
  # it is typed, with nothing but printable text, CR and LF; the screens as lines.
  term=dumb
  drive "$(program_run)" <<<"raw
wait To Continue Press <ENTER>. ?
report
send ab\x7f
report
send \eOP
send \r
send \r
wait Your Choice Is ?
report
send 1\r
wait Voltage 2 (V2) = ?
send 10\r
wait Voltage 1 (V1) = ?
send 1\r
wait To Continue press
report
send \r
send 4\r
wait Thank you for using this program
send \r"
  expect_status 0
  [ "$(row_text 24 1)" = "To Continue Press <ENTER>. ?" ] || fail "the title's prompt: $(row_text 24 1)"
  [ "$(cursor 1 | cut -d' ' -f1-2)" = "24 30" ] || fail "the cursor at $(cursor 1), not after the prompt"
  [ "$(row_text 24 2)" = "To Continue Press <ENTER>. ? a" ] || fail "typed: $(row_text 24 2)"
  [ "$(cursor 2 | cut -d' ' -f1-2)" = "24 31" ] || fail "the cursor at $(cursor 2) after the keys"
  [ "$(row_text 25 3)" = "║                          Your Choice Is ?" ] ||
    fail "the menu's prompt: $(row_text 25 3)"
  [ "$(cursor 3 | cut -d' ' -f1-2)" = "25 45" ] || fail "the cursor at $(cursor 3) at the menu"
  grep -qxF "║               The  Voltage Ratio  10 / 1 is Equal to  20  DB.               ║" \
    <(grep '^row ' "$work/report" | cut -d'|' -f2-) || fail "no result row"
  grep -qa $'\a' "$work/log" || fail "no bell for a key without a meaning"
  ! grep -qa $'\x08' "$work/log" || fail "a backspace was sent"
  ! grep -q $'\e' "$work/log" || fail "an escape sequence was sent: $(grep -a -o $'\e.\{4\}' "$work/log" | head -n 3 | cat -v)"
  grep -qF "Thank you for using this program" "$work/log" || fail "no transcript"
  # The rows a screen had not printed when it was cleared come before the next: the notice's
  # last rows once, the menu's frame for each of its two screens.
  for expected in "1|☼ Thank You Enjoy! ☼" "1|Please enter the following data" \
    "2|Please Choose ► 1. Voltage," "2|║                                  4. End Program."; do
    count=$(grep -acF -- "${expected#*|}" "$work/log" || true)
    [ "$count" = "${expected%%|*}" ] || fail "'${expected#*|}' printed $count times"
  done
  expect_found
}

case_vt100() {
  # No colours and no cursor-shape codes where the terminal has none.
  infocmp vt100 >/dev/null 2>&1 || { echo "skipped: no vt100 entry (Debian: ncurses-term)"; exit 77; }
  term=vt100
  drive "$(program_run)" <<<"$start
$to_the_end"
  expect_status 0
  ! grep -qaE $'\e\\[[0-9;]*[34][0-7]m' "$work/log" || fail "colours were sent"
  ! grep -qaE $'\e\\[[0-9]* q' "$work/log" || fail "cursor-shape codes were sent"
}

case_tee-staircase() {
  # The keys from the terminal, the transcript through tee: each line from the left edge.
  drive "$(program_run "| tee $work/transcript")" <<<"raw
${to_the_end/wait Thank you for using this program$'\n'/}"
  grep -qF "Thank you for using this program" "$work/transcript" || fail "no transcript"
  for row in $(seq 1 25); do
    text=$(row_text "$row")
    [ "${text:0:1}" != " " ] || fail "row $row starts mid-line: '$text'"
  done
}

case_linux-name() {
  # TERM=linux in an emulator: not the console, so none of the console's cursor-size codes.
  term=linux
  drive "$(program_run)" <<<"$start
$to_the_end"
  ! grep -qaE $'\e\\[\\?[0-9]+c' "$work/log" || fail "the console's cursor codes were sent"
  expect_window_handed_back 24
}

case_other-terminals() {
  # The editing keys as st, urxvt, xterm, VTE and the Linux console send them, and reports
  # that arrive among the keys: each row a reply typed, then reported. Row: keys|reply.
  rows='abc|\e[D\e[D\e[4hX|aXbc
abcd|\e[D\e[D\e[P|abd
abcd|\e[D\e[D\e[J|ab
abcd|\e[D\e[D\e[8^|ab
abcd|\e[D\e[D\e[7~\e[8~e|abcde
abcd|\eOD\eOD\e[3~|abd
abc|\eOD\eOD\e[2~X|aXbc
abcd|\eOD\eOD\e[1;5F|ab
abcd|\e[D\e[D\e[1~\e[4~e|abcde
a|\e]11;rgb:0000/0000/0000\e\\\eP1$r2 q\e\\\e[?7;2$y\e[M !!\e[32;10;5Mb|ab'
  script=$start
  while IFS='|' read -r typed sequences _; do
    script+=$'\n'"send $typed"$'\n'"send $sequences"$'\nreport\nsend \\e'
  done <<<"$rows"
  drive "$(program_run)" <<<"$script
send \x03"
  n=0
  while IFS='|' read -r _ sequences expected; do
    n=$((n + 1))
    reply=$(row_text 24 "$n" | sed 's/^To Continue Press <ENTER>\. ? *//; s/ *$//')
    [ "$reply" = "$expected" ] || fail "$sequences gave '$reply', not '$expected'"
  done <<<"$rows"
}

case_typed-ahead() {
  # Keys typed before the program has started, while the terminal is still in its ordinary
  # mode: it turns each CR into an LF (and echoes it). Each counts as the Enter it was.
  # The program is started once the driver has typed them.
  before_start="while [ ! -e $work/typed ]; do sleep 0.01; done"
  drive "$(program_run)" <<<"sendnow \r\r1\r10\r1\r
touch $work/typed
wait Equal to
send \x03"
  [ "$(row_text 17)" = "║               The  Voltage Ratio  10 / 1 is Equal to  20  DB.               ║" ] ||
    fail "row 17: $(row_text 17)"
  expect_status 3
}

case_held-escape() {
  # Esc and then x typed quickly: a multiplexer holds the Esc and sends both in one write,
  # as a terminal sends Alt-x. There the line is erased and x entered; elsewhere Alt-x beeps.
  while IFS='|' read -r term expected; do
    drive "$(program_run)" <<<"$start
send abc
send \ex
report
send \x03"
    reply=$(row_text 24 1 | sed 's/^To Continue Press <ENTER>\. ? *//; s/ *$//')
    [ "$reply" = "$expected" ] || fail "TERM=$term: Esc with x gave '$reply', not '$expected'"
  done <<'TABLE'
screen|x
screen.xterm-256color|x
tmux-256color|x
xterm-256color|abc
TABLE
}

case_paused-reports() {
  # Reports delivered in two parts 60 ms apart, as a slow link may: neither part is typed.
  # Row: the first part|the second.
  rows='\e[12;|40R
\e]11;rgb:0000/|0000/0000\e\\
\e[<0;10|;5M
\eP1$r2|q\e\\'
  script=$start
  while IFS='|' read -r first second; do
    # The pause of the link, once the program holds the first part.
    script+=$'\n'"send 1"$'\n'"sendnow $first"$'\nbegun\nsleep 60\n'"send $second"
    script+=$'\nsend 2\nreport\nsend \\e'
  done <<<"$rows"
  drive "$(program_run)" <<<"$script
send \x03"
  n=0
  while IFS='|' read -r first second; do
    n=$((n + 1))
    reply=$(row_text 24 "$n" | sed 's/^To Continue Press <ENTER>\. ? *//; s/ *$//')
    [ "$reply" = 12 ] || fail "'$first', a pause and '$second' gave '$reply', not '12'"
  done <<<"$rows"
}

case_keypad() {
  # The numeric keypad as st and urxvt send it with NumLock off, and any terminal's digits
  # with NumLock on, in the keypad mode the program sets. Row: typed|keypad keys|typed|reply.
  rows='abc|st:KP_Left st:KP_Left|X|aXc
abc\e[D\e[D|st:KP_Right|X|abX
abc|st:KP_Up st:KP_Down|d|abcd
abc\e[D\e[D|urxvt:KP_Delete||ac
abc\e[D\e[D|urxvt:KP_Insert|X|aXbc
abcd\e[D\e[D|urxvt:KP_End|e|abcde
abcd|urxvt:KP_Home|e|abcde
1|numlock:KP_4 numlock:KP_Decimal numlock:KP_6||14.6
|numlock:KP_Subtract numlock:KP_0 numlock:KP_8 numlock:KP_1||-081'
  script=$start
  while IFS='|' read -r before keypad after _; do
    script+=$'\n'"send $before"
    for key in $keypad; do script+=$'\n'"keypad ${key/:/ }"; done
    script+=$'\n'"send $after"$'\nreport\nsend \\e'
  done <<<"$rows"
  drive "$(program_run)" <<<"$script
send \x03"
  n=0
  while IFS='|' read -r before keypad after expected; do
    n=$((n + 1))
    reply=$(row_text 24 "$n" | sed 's/^To Continue Press <ENTER>\. ? *//; s/ *$//')
    [ "$reply" = "$expected" ] || fail "$before, $keypad, $after gave '$reply', not '$expected'"
  done <<<"$rows"
}

source "$(dirname "$0")/shell_cases.sh"
