# The built program in a real terminal: private tmux servers at 80 x 25, keys sent as tmux sends
# them, the screen read back. Sourced by the terminal tests, after setting
#   program   the gainwise to run
#   label     what a failure report names
#   prefix    the start of the servers' socket names
# Everything a run makes (its servers, their sockets, its files) goes when it ends, failed,
# interrupted or not.
command -v tmux >/dev/null || exit 77
source "$(dirname "${BASH_SOURCE[0]}")/test_environment.sh"

work=$(mktemp -d)
# The shells started in the terminals have a home of their own and keep no history.
export HOME=$work HISTFILE=/dev/null
# tmux puts the sockets of -L names below TMUX_TMPDIR: here they go with the work folder.
export TMUX_TMPDIR=$work
servers=()
server=""
run=""
cleanup() {
  for name in "${servers[@]}"; do tmux -L "$name" kill-server 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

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
  exit 1
}

# poll <what> <command...>: up to 15 s, for loaded machines.
poll() {
  local what=$1
  shift
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.05
  done
  fail "never: $what"
}

screen() { tm capture-pane -p; }
row() { screen | sed -n "${1}p"; }
screen_is() { [ "$(screen)" = "$1" ]; }
shows() { screen | grep -qF -- "$1"; }
cursor() { tm display -p '#{cursor_y} #{cursor_x} #{cursor_flag}'; }

# settle: until the screen, its colours and the cursor have stood still for a quiet time
# (0.2 s), for up to 15 s: what a test then reads is a finished screen, not one half drawn.
snapshot() {
  tm capture-pane -p -e
  cursor
}
settle() {
  local before after
  before=$(snapshot)
  for _ in $(seq 75); do
    sleep 0.2
    after=$(snapshot)
    [ "$after" = "$before" ] && return 0
    before=$after
  done
  fail "the screen never settled"
}
# wait_for <text>: until the screen shows the text and has settled with it.
wait_for() {
  poll "showed: $1" shows "$1"
  settle
  shows "$1" || fail "showed '$1' only for a moment"
}

# keys <key...>: sent as tmux sends them, then the screen settled; the quiet time is also
# longer than the Esc wait, so that keys sent apart arrive apart.
keys() {
  tm send-keys "$@"
  settle
}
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
LC_ALL=C.UTF-8 ${GAINWISE_ENV:-} "$program" ${2:-}
echo \$? >"$run/status"
stty -g >"$run/after"
printf NEXT
sleep 600
RUN
  tm new-session -d -x 80 -y 25 "sh $run/script"
}

# As launch, and waits until the title screen stands and the terminal is raw.
start() {
  launch "$@"
  wait_for "Gainwise Power"
  wait_for_raw
}

# start_shell <name>: a shell with job control, as a person has, on a new server; waits for
# its prompt.
start_shell() {
  new_server "$1"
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
