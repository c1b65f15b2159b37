# The environment the tests of the built program depend on, set here instead of taken from
# whoever runs them: a UTF-8 locale (a case about another locale sets its own), colours
# allowed, no window size or terminal from outside (each terminal sets its own). Sourced first.
export LC_ALL=C.UTF-8
unset LANG LANGUAGE LC_CTYPE NO_COLOR COLUMNS LINES TERM
