#!/usr/bin/env bash
# scripts/install-deps against stand-ins for dpkg-query, apt-get, id and sudo: the groups hold
# what each make target needs and no more, only missing packages are installed, a user who is
# not root goes through sudo or is told the command and stopped, and a held package-list lock
# is waited for.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
deps="$source_dir/scripts/install-deps"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install_deps_test: $*" >&2; exit 1; }

fake=$work/bin
mkdir "$fake"
# Installed: what INSTALLED lists. apt-get writes its arguments to the log and, while the file
# "locked" exists, fails once as apt does when another apt holds the package lists.
cat >"$fake/dpkg-query" <<'EOF'
#!/bin/sh
for p; do :; done
case " $INSTALLED " in *" $p "*) echo "install ok installed" ;; *) exit 1 ;; esac
EOF
cat >"$fake/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >>"$WORK/log"
case " $* " in *" update "*)
  if [ -e "$WORK/locked" ]; then
    rm "$WORK/locked"
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 1 (apt-get)" >&2
    exit 100
  fi
esac
EOF
cat >"$fake/id" <<'EOF'
#!/bin/sh
echo "$USER_ID"
EOF
# sudo may be used where SUDO is "yes"; it then runs the command, as the log records.
cat >"$fake/sudo" <<'EOF'
#!/bin/sh
[ "$SUDO" = yes ] || exit 1
[ "$1" = -n ] && exit 0
echo "sudo" >>"$WORK/log"
exec "$@"
EOF
chmod +x "$fake"/*

# run GROUP: install-deps with the stand-ins; its output in $work/out, its status returned.
run() {
  rm -f "$work/log"
  touch "$work/log"
  PATH="$fake:$PATH" WORK=$work "$deps" "$1" </dev/null >"$work/out" 2>&1
}
all_of() { "$deps" --list "$1" | tr '\n' ' '; }

# The groups: make test's holds no packaging tool, make deb's no test or developer tool, and
# CI's dev group holds every other.
test_group=$(all_of test) package_group=$(all_of package) dev_group=$(all_of dev)
for p in dpkg-dev debhelper lintian; do
  [[ " $package_group " == *" $p "* ]] || fail "the package group lacks $p"
  [[ " $test_group " != *" $p "* ]] || fail "the test group holds $p"
done
for p in libgtest-dev clang valgrind; do
  [[ " $package_group " != *" $p "* ]] || fail "the package group holds $p"
done
for p in $test_group $package_group; do
  [[ " $dev_group " == *" $p "* ]] || fail "the dev group lacks $p"
done

# Nothing missing: apt-get is not called.
INSTALLED=$package_group USER_ID=0 run package || fail "with nothing missing: $(cat "$work/out")"
[[ ! -s $work/log ]] || fail "with nothing missing, apt-get ran: $(cat "$work/log")"

# Root, one package missing, the package lists locked for a moment: waited for, then only that
# package installed, with apt's own wait for the dpkg lock.
touch "$work/locked"
INSTALLED=${package_group/lintian/} USER_ID=0 run package || fail "as root: $(cat "$work/out")"
grep -q 'waiting for another apt' "$work/out" || fail "no word of the wait: $(cat "$work/out")"
[[ $(grep -c ' update' "$work/log") -eq 2 ]] || fail "update not tried again: $(cat "$work/log")"
grep -Eq '^apt-get -o DPkg::Lock::Timeout=[0-9]+ install .* lintian$' "$work/log" ||
  fail "not installed with a lock timeout, or more than lintian: $(cat "$work/log")"
! grep -q '^sudo' "$work/log" || fail "root went through sudo"

# Not root, sudo may be used: through sudo.
INSTALLED=${package_group/lintian/} USER_ID=1000 SUDO=yes run package ||
  fail "with sudo: $(cat "$work/out")"
[[ $(grep -c '^sudo$' "$work/log") -eq 2 ]] || fail "apt-get not run through sudo: $(cat "$work/log")"

# Not root, sudo refused: the command to run and a clear stop, nothing run.
if INSTALLED=${package_group/lintian/} USER_ID=1000 SUDO=no run package; then
  fail "without root or sudo, install-deps succeeded"
fi
grep -q '^install-deps: as root, run: apt-get update && apt-get install .*lintian$' "$work/out" ||
  fail "the command to run is not named: $(cat "$work/out")"
grep -q '^install-deps: stopped: ' "$work/out" || fail "no line says it stopped: $(cat "$work/out")"
[[ ! -s $work/log ]] || fail "without root or sudo, apt-get ran: $(cat "$work/log")"
echo "install_deps_test: groups, root, sudo, no sudo and a held lock as expected"
