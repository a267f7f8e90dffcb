#!/usr/bin/env bash
# The English catalogue holds a translation for every message the sources mark (Tr, N_), and
# msgfmt finds no fault in it: a message added without its translation fails here.
set -euo pipefail
source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$source_dir"
mapfile -t sources < <(grep -rlE '\b(Tr|N_)\(' src --include='*.cpp' --include='*.h' | sort)
LC_ALL=C.UTF-8 xgettext --from-code=UTF-8 --keyword=Tr --keyword=N_ -C --no-location \
  --package-name=dat2tdt -o "$scratch/dat2tdt.pot" "${sources[@]}"
msgfmt --check -o /dev/null po/en.po
LC_ALL=C.UTF-8 msgcmp po/en.po "$scratch/dat2tdt.pot"
# No translation is left empty or fuzzy.
[[ -z $(msgattrib --untranslated po/en.po) && -z $(msgattrib --only-fuzzy po/en.po) ]]
