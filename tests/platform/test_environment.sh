# The environment the tests of the built program depend on, set here instead of taken from
# whoever runs them: a UTF-8 locale (a case about another locale sets its own), colours
# allowed, no window size or terminal from outside (each terminal sets its own); and the one way
# a test waits for a condition of the program. Sourced first.
export LC_ALL=C.UTF-8
unset LANG LANGUAGE LC_CTYPE NO_COLOR COLUMNS LINES TERM

# poll <what> <command...>: until the command succeeds, up to 30 s, for loaded machines; the
# script's own fail says what never came.
poll() {
  local what=$1
  shift
  for _ in $(seq 600); do
    "$@" && return 0
    sleep 0.05
  done
  fail "never: $what"
}
