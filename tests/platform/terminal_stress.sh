#!/usr/bin/env bash
# The built program in a real terminal under resizes and signals: a private tmux server per
# run, the screen polled until it shows what is awaited, the terminal's modes compared after.
# Each case is a function case_NAME: resize, and SIGNAL-MOMENT for each signal (int, term,
# hup) at each moment (a function bring_to_MOMENT).
#   terminal_stress.sh <gainwise> <case>
set -euo pipefail
program=${1:-}
case=${2:-}
label=$case
prefix=gainwise-stress
source "$(dirname "$0")/tmux_session.sh"

case_resize() {
  # The same keys typed twice: once in a still window, once with a resize before every key,
  # through sizes too small (keys held), larger, and exactly fitting. The screens must match.
  keys=(a b c Left X IC Y d e BSpace f g Left Left DC h i j End k l m n o)
  expected=abXYdhijklmno
  # The reply after the first 13 keys, awaited halfway: keys typed while the program is busy
  # repainting are held as the keyboard buffer holds them, 15 at most, and a loaded machine
  # may keep it busy through the whole storm.
  halfway=abXYdfg
  start still
  for key in "${keys[@]}"; do tm send-keys "$key"; done
  poll "the reply in the still window" reply_is "$expected"
  still=$(screen)
  sizes=("100 30" "60 20" "80 25" "79 25" "80 24" "81 26" "120 40" "40 10" "80 25" "200 60")
  start resized
  for i in $(seq 0 99); do
    read -r columns rows <<<"${sizes[i % ${#sizes[@]}]}"
    tm resize-window -x "$columns" -y "$rows"
    # A key every fourth resize; a key sent while the window is too small waits for it.
    [ $((i % 4)) = 0 ] && [ $((i / 4)) -lt ${#keys[@]} ] && tm send-keys "${keys[i / 4]}"
    if [ "$i" = 51 ]; then
      tm resize-window -x 80 -y 25
      poll "the reply halfway through the resizes" reply_is "$halfway"
    fi
  done
  tm resize-window -x 80 -y 25
  poll "the reply after the resizes" reply_is "$expected"
  poll "the whole screen repainted" screen_is "$still"
  [ "$(cursor)" = "23 $((29 + ${#expected})) 1" ] || fail "cursor at $(cursor)"
  # Still alive and answering: the next screen comes up.
  tm send-keys Enter
  poll "the notice screen" shows "Thank You Enjoy!"
}

# Each moment: bring the program there; $last is the program's last row then.
bring_to_title() { last="To Continue Press <ENTER>. ?"; }
bring_to_pause() {
  tm send-keys Enter Enter 1 Enter 10 Enter 1 Enter
  poll "the result" shows "is Equal to"
  last="To Continue press <Enter>?"
}
bring_to_beep() {
  # Twenty refused keys: about two seconds of error beeps, queued behind one another.
  tm send-keys a Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up Up
  poll "the typed a" reply_is a
  last="To Continue Press <ENTER>. ? a"
}
bring_to_conversion() {
  tm send-keys Enter Enter 1 Enter 10 Enter 4
  poll "the first value typed" shows "Voltage 1 (V1) = ? 4"
  last="Voltage 1 (V1) = ? 4"
}

# signal_at <signal> <moment>: 1. bring the program to the moment, 2. send the signal, 3. check
# what it leaves.
signal_at() {
  local signal=$1 moment=$2 status says
  start run
  "bring_to_$moment"
  kill -"${signal^^}" "$(program_pid)"
  wait_for_end
  poll "the shell's next line" shows NEXT
  case $signal in
    int) status=3 says="*Break*" ;;
    term) status=143 says=Terminated ;;
    hup) status=129 says=Hangup ;;
  esac
  [ "$(cat "$run/status")" = "$status" ] || fail "exit status $(cat "$run/status"), not $status"
  modes_kept || fail "modes changed"
  # A sane screen: the frame still stands, the program's last row, then what the break or
  # the shell says, then the shell's line at column 1, in the terminal's own colours.
  next=$(screen | grep -n '^NEXT' | cut -d: -f1)
  [ -n "$next" ] || fail "NEXT is not at column 1"
  row "$((next - 1))" | grep -qxF -- "$says" || fail "row above the shell's line: '$(row $((next - 1)))'"
  row "$((next - 2))" | grep -qF -- "$last" || fail "the last row is '$(row $((next - 2)))'"
  screen | grep -q '^[╔║╚╠]' || fail "the frame is gone"
  # What the shell writes is in the terminal's own colours (tmux marks a return to them with
  # 39 and 49; any other rendition before NEXT is left over from the program).
  ! tm capture-pane -p -e | grep -F NEXT | sed 's/NEXT.*//' |
    grep -qE $'\e\\[([0-9;]*;)?(3[0-7]|4[0-7]|1|5|7)[;m]' || fail "the shell's line is coloured"
  [ "$(tm display -p '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden"
}
for signal in int term hup; do
  for moment in $(declare -F | sed -n 's/^declare -f bring_to_//p'); do
    eval "case_$signal-$moment() { signal_at $signal $moment; }"
  done
done

source "$(dirname "$0")/shell_cases.sh"
