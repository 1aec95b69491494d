#!/usr/bin/env bash
# Finds the program's messages (every tr("...") in src/) and brings po/nl.po
# up to date with them: new messages come in untranslated, changed ones are
# marked fuzzy. Translate those, then check with
# `msgfmt --check -o /dev/null po/nl.po`.
# Usage: po/update.sh            update po/nl.po
#        po/update.sh --pot POT  only write the template to POT
set -euo pipefail
cd "$(dirname "$0")/.."
pot=$(mktemp)
files=$(mktemp)
trap 'rm -f "$pot" "$files"' EXIT
git ls-files 'src/*.cpp' 'src/*.h' | LC_ALL=C sort >"$files"
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=tr --flag=tr:1:c-format \
    --add-comments=TRANSLATORS: --add-location=file --sort-by-file --package-name=zarv \
    --package-version=1.0 --msgid-bugs-address=zarv@zoq-software.nl --files-from="$files" -o "$pot"
if [[ ${1:-} == --pot ]]; then
    cp "$pot" "$2"
else
    msgmerge --quiet --update --backup=none --no-fuzzy-matching --add-location=file --sort-by-file po/nl.po "$pot"
fi
