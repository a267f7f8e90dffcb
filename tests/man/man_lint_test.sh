#!/usr/bin/env bash
# The man pages the build made, in every language: groff with all warnings and mandoc's lint
# report nothing, and each page's date is that of a release in CHANGELOG.md, not the build's.
set -euo pipefail
build=$1
source_dir=$2
pages=$(find "$build/man" -type f \( -name '*.1' -o -name '*.5' \) | sort)
[[ -n $pages ]] || { echo "no man pages in $build/man"; exit 1; }
faults=0
for page in $pages; do
  # groff reads the page as the man program hands it over: in its own language's encoding.
  report=$(groff -ww -z -man -Tutf8 -k "$page" 2>&1; mandoc -T lint "$page" 2>&1 || true)
  if [[ -n $report ]]; then
    printf '%s\n' "$report"
    faults=1
  fi
  date=$(sed -n 's/^\.TH [^ ]* [0-9] "\([^"]*\)".*/\1/p' "$page")
  if ! grep -qxE "## \[[0-9.]+\] - $date" "$source_dir/CHANGELOG.md"; then
    echo "$page: the date \"$date\" is no release of CHANGELOG.md"
    faults=1
  fi
done
exit $faults
