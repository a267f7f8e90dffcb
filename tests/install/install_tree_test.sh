#!/usr/bin/env bash
# make install and make uninstall on a build: the stripped program, man page, completion, the
# sample collection and docs land under the prefix (and DESTDIR), and uninstall leaves the
# prefix exactly as it was, directories that were there before included.
set -euo pipefail
build=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
tree="$source_dir/scripts/install-tree"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The record of a real make install in the build stays untouched.
export RECORD_DIR="$work"
fail() { echo "install_tree_test: $*" >&2; exit 1; }

# A prefix that already holds a directory the install uses, and a file of someone else's.
prefix="$work/prefix"
mkdir -p "$prefix/share/man/man1" "$prefix/bin"
touch "$prefix/bin/other-program"
before=$(cd "$work" && find . | sort)

"$tree" install "$build" "$prefix" >/dev/null
for f in bin/dat2tdt share/man/man1/dat2tdt.1 share/bash-completion/completions/dat2tdt \
  share/dat2tdt/drucker.dat share/doc/dat2tdt/README.md share/doc/dat2tdt/CHANGELOG.md \
  share/doc/dat2tdt/LICENSE share/doc/dat2tdt/examples/drucker.txt; do
  [[ -f $prefix/$f ]] || fail "make install did not install $f"
done
file -b "$prefix/bin/dat2tdt" | grep -q ', stripped' || fail "the installed program is not stripped"
grep -q '^\.TH DAT2TDT 1 ' "$prefix/share/man/man1/dat2tdt.1" || fail "the man page has no header"
"$prefix/bin/dat2tdt" --version | grep -q '^dat2tdt ' || fail "the installed program does not run"
# The documents are only documents: a system may leave them out, so no collection lies there.
[[ -z $(find "$prefix/share/doc" -name '*.dat') ]] || fail "a collection lies among the documents"
listed=$(cd "$work" && "$prefix/bin/dat2tdt" --file="$prefix/share/dat2tdt/drucker.dat" --list | wc -l)
[[ $listed -eq $(grep -c '^name ' "$source_dir/examples/drucker.txt") ]] ||
  fail "the installed sample collection lists $listed entries"

"$tree" uninstall "$build" "$prefix" >/dev/null
after=$(cd "$work" && find . | sort)
[[ $before == "$after" ]] || fail "uninstall left the prefix changed:
$(diff <(echo "$before") <(echo "$after"))"

# The same below DESTDIR, where the prefix itself does not exist yet.
DESTDIR="$work/stage" "$tree" install "$build" /usr >/dev/null
[[ -x $work/stage/usr/bin/dat2tdt ]] || fail "make install ignored DESTDIR"
DESTDIR="$work/stage" "$tree" uninstall "$build" /usr >/dev/null
[[ -z $(find "$work/stage" -mindepth 1) ]] || fail "uninstall below DESTDIR left $(find "$work/stage" -mindepth 1)"
echo "install_tree_test: install and uninstall leave the prefix as it was"
