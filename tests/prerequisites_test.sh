#!/usr/bin/env bash
# The tests' prerequisites are stated once, in install-prerequisites, which the README's test
# command runs first: every Debian package that configuring or a skipped test asks for is on
# its lists, and each package on the tests' list is installed here (the tests run after it).
#   prerequisites_test.sh <source folder>
set -euo pipefail
cd "$1"
fail() {
  echo "FAIL (prerequisites): $*" >&2
  exit 1
}

grep -qx '\./install-prerequisites tests && .*ctest --preset default' README.md ||
  fail "the README's test command does not begin with ./install-prerequisites tests"
listed=$(./install-prerequisites --list tests; ./install-prerequisites --list packages)
[ -n "$listed" ] || fail "no packages listed for the tests"

# Configuring and the tests that skip name them as "install the Debian package(s) NAME ..." (up
# to a comma or a full stop) or as "(Debian: NAME)".
asked=$(grep -rhoE --include=CMakeLists.txt --include='*.sh' --exclude-dir=build \
  'install the Debian packages? [a-z0-9.+ -]+[a-z0-9]|\(Debian: [a-z0-9.+-]+\)' . |
  sed -E 's/^install the Debian packages? //; s/^\(Debian: //; s/\)$//' | tr ' ' '\n' | sort -u)
[ -n "$asked" ] || fail "no configure message names a package"
for package in $asked; do
  grep -qx -- "$package" <<<"$listed" || fail "$package is asked for but not installed by install-prerequisites"
done

# Which of dpkg's states count as installed: a package whose triggers wait to run is there.
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
printf '#!/bin/sh\nprintf %%s "$FAKE_STATUS"\n' >"$fake/dpkg-query"
chmod +x "$fake/dpkg-query"
while read -r state counts; do
  missing=$(FAKE_STATUS=$state PATH=$fake:$PATH ./install-prerequisites --missing program | tr '\n' ' ')
  if [ "$counts" = installed ]; then expected=""; else expected="g++ cmake ninja-build "; fi
  [ "$missing" = "$expected" ] || fail "a package in state $state is taken as ${missing:+not }installed"
done <<'STATES'
installed installed
triggers-pending installed
triggers-awaited installed
half-configured missing
unpacked missing
config-files missing
not-installed missing
STATES

command -v dpkg-query >/dev/null || exit 0
missing=$(./install-prerequisites --missing tests)
[ -z "$missing" ] || fail "not installed here, from the tests' list: $missing"
echo "ok: $(./install-prerequisites --list tests | wc -l) packages"
