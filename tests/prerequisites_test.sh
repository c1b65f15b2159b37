#!/usr/bin/env bash
# The test command's prerequisites are stated once, as the apt-get line of the README's test
# command, which CI runs as it stands: every Debian package that configuring asks for is on it,
# and each name on it is a package installed here (the tests run after that line).
#   prerequisites_test.sh <source folder>
set -euo pipefail
cd "$1"
fail() {
  echo "FAIL (prerequisites): $*" >&2
  exit 1
}

read -ra listed <<<"$(bash .ci/readme-commands packages tests)"
[ ${#listed[@]} -gt 0 ] || fail "no apt-get line by the README's test command"

# Configuring and the tests that skip name them as "install the Debian package(s) NAME ..." (up
# to a comma or a full stop) or as "(Debian: NAME)".
asked=$(grep -rhoE --include=CMakeLists.txt --include='*.sh' --exclude-dir=build \
  'install the Debian packages? [a-z0-9.+ -]+[a-z0-9]|\(Debian: [a-z0-9.+-]+\)' . |
  sed -E 's/^install the Debian packages? //; s/^\(Debian: //; s/\)$//' | tr ' ' '\n' | sort -u)
[ -n "$asked" ] || fail "no configure message names a package"
for package in $asked; do
  [[ " ${listed[*]} " == *" $package "* ]] || fail "$package is asked for but not on the README's line"
done

command -v dpkg-query >/dev/null || exit 0
for package in "${listed[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
    fail "$package from the README's line is not an installed package"
done
echo "ok: ${#listed[@]} packages"
