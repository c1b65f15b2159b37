# The built program in a real terminal: private tmux servers at 80 x 25, keys sent as tmux sends
# them, the screen read back. Sourced by the terminal tests, after setting
#   program   the gainwise to run
#   label     what a failure report names
#   prefix    the start of the servers' socket names
# Everything a run makes (its servers, their sockets, its files) goes when it ends, failed,
# interrupted, timed out or not: the servers live on sockets in the work folder.
#
# The tests wait on the program's own word (GAINWISE_WAITS, see the README): it notes in
# $run/waits a line "waiting" each time it waits for a key with its screen written, "begun"
# while it waits for the rest of a key, "ended STATUS" at its end. A key is sent once the
# program waits, and taken once it waits again; what tmux then shows is read until it says what
# is expected, never after a quiet time.
source "$(dirname "${BASH_SOURCE[0]}")/test_environment.sh"

servers=()
server=""
run=""
prepare() {
  command -v tmux >/dev/null || exit 77
  work=$(mktemp -d)
  # The shells started in the terminals have a home of their own and keep no history.
  export HOME=$work HISTFILE=/dev/null
  # tmux puts the sockets of -L names below TMUX_TMPDIR: here they go with the work folder.
  export TMUX_TMPDIR=$work
  trap cleanup EXIT
}
cleanup() {
  for name in "${servers[@]}"; do tmux -L "$name" kill-server 2>/dev/null || true; done
  rm -rf "$work"
}

tm() { tmux -L "$server" -f /dev/null "$@"; }

# new_server <name>: the server that tm talks to from now on, and its folder $run.
new_server() {
  server="$prefix-$$-$1"
  servers+=("$server")
  run=$work/$1
  mkdir -p "$run"
}

fail() {
  echo "FAIL ($label): $*" >&2
  echo "--- screen:" >&2
  [ -z "$server" ] || tm capture-pane -p >&2 || true
  [ ! -f "$run/waits" ] || { echo "--- the program's waits:" && uniq -c "$run/waits"; } >&2
  exit 1
}


screen() { tm capture-pane -p; }
row() { screen | sed -n "${1}p"; }
screen_is() { [ "$(screen)" = "$1" ]; }
shows() { screen | grep -qF -- "$1"; }
row_is() { [ "$(row "$1")" = "$2" ]; }
cursor() { tm display -p '#{cursor_y} #{cursor_x} #{cursor_flag}'; }
cursor_is() { [ "$(cursor)" = "$1" ]; }

# The program's waits for a key, and its end, so far.
waits() {
  if [ -f "$run/waits" ]; then grep -cxE 'waiting|ended [0-9]+' "$run/waits" || true; else echo 0; fi
}
waited_since() { [ "$(waits)" -gt "$1" ]; }
# after <command...>: runs the command (keys sent, the window resized, a signal sent) and
# returns once the program has waited for a key again, or ended.
after() {
  local before
  before=$(waits)
  "$@"
  poll "the program waited for a key after: $*" waited_since "$before"
}
# keys <key...>: sent as tmux sends them, once taken; keys sent apart so arrive apart.
keys() { after tm send-keys "$@"; }
# wait_for <text>: until the screen shows the text.
wait_for() { poll "showed: $1" shows "$1"; }

program_pid() { ps -o pid= --ppid "$(tm display -p '#{pane_pid}')" | head -n 1 | tr -d ' '; }
# Keys sent before the program has taken the terminal would be cooked by the line discipline.
is_raw() { stty -a -F "$(tm display -p '#{pane_tty}')" 2>/dev/null | grep -q -- '-icanon'; }
wait_for_raw() { poll "the terminal went raw" is_raw; }

# launch <name> [redirect of stdout]: starts the program on a new server. The shell around it
# notes the modes before and after and the exit status in $run, then prints NEXT where its
# next line goes.
launch() {
  new_server "$1"
  cat >"$run/script" <<RUN
stty -g >"$run/before"
LC_ALL=C.UTF-8 GAINWISE_WAITS="$run/waits" ${GAINWISE_ENV:-} "$program" ${2:-}
echo \$? >"$run/status"
stty -g >"$run/after"
printf NEXT
exec sleep infinity
RUN
  tm new-session -d -x 80 -y 25 "sh $run/script"
}

# As launch, and waits until the program waits for its first key on the title screen.
start() {
  launch "$@"
  poll "the program waited for its first key" waited_since 0
  wait_for "Gainwise Power"
  wait_for_raw
}

# start_shell <name>: a shell with job control, as a person has, on a new server; waits for
# its prompt. The program typed into it is $shell_program.
start_shell() {
  new_server "$1"
  shell_program="LC_ALL=C.UTF-8 GAINWISE_WAITS=$run/waits $program"
  tm new-session -d -x 80 -y 25 "env PS1='$ ' bash --norc --noprofile -i"
  wait_for '$'
}

# The modes after are noted last, after the exit status: both are there once they are.
ended() { [ -s "$run/after" ]; }
wait_for_end() { poll "the program ended" ended; }
modes_kept() { cmp -s "$run/before" "$run/after"; }

# The typed reply on the title screen's pause prompt.
pause_reply() { row 24 | sed 's/^To Continue Press <ENTER>\. ?//; s/^ //'; }
reply_is() { [ "$(pause_reply)" = "$1" ]; }
