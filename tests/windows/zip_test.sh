#!/usr/bin/env bash
# The Windows zip: the exe, README and LICENSE as CR LF text, the sample collection unchanged.
#   zip_test.sh ZIP SOURCE_DIR
set -euo pipefail
zip=$1 source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
names=$(cd "$work" && ls | sort | tr '\n' ' ')
[[ $names == "LICENSE.txt README.txt dat2tdt.exe drucker.dat drucker.txt " ]] || fail "holds $names"
for text in README.txt LICENSE.txt; do
  # Every line ends in CR LF, and the text is the source's.
  grep -q $'[^\r]$' "$work/$text" && fail "$text has a line without CR"
  cmp -s <(tr -d '\r' <"$work/$text") "$source/${text%.txt}$([[ $text == README.txt ]] && echo .md)" ||
    fail "$text is not the source's text"
done
for f in drucker.dat drucker.txt; do
  cmp -s "$work/$f" "$source/examples/$f" || fail "$f differs from examples/$f"
done
file "$work/dat2tdt.exe" | grep -q 'PE32+ executable (console) x86-64' || fail "no 64-bit console exe"
# Linked statically: no DLL but the system's own.
dlls=$(x86_64-w64-mingw32-objdump -p "$work/dat2tdt.exe" | sed -n 's/^\s*DLL Name: //p' | sort -f)
others=$(grep -viE '^(kernel32|advapi32|shell32|msvcrt|user32)\.dll$' <<<"$dlls" || true)
[[ -n $dlls && -z $others ]] || fail "needs DLLs beyond the system's: $others"
((failures == 0)) || exit 1
echo "the zip holds $names"
