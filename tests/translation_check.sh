#!/usr/bin/env bash
# The Dutch messages and manual: po/nl.po compiles cleanly and translates
# every message the sources mark with tr(), and both manual pages format
# without a warning.
# Usage: translation_check.sh SOURCE_DIR WORK_DIR
set -uo pipefail
source_dir=$1 work=$2
mkdir -p "$work"
failures=0
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what" >&2; failures=$((failures + 1)); fi
}

msgfmt --check --statistics -o "$work/nl.mo" "$source_dir/po/nl.po" 2>"$work/msgfmt.log"
cat "$work/msgfmt.log"
check "msgfmt --check accepts po/nl.po" test -s "$work/nl.mo"
check "with every message translated, none fuzzy, no warning" \
    grep -qx '[0-9]* translated messages\.' "$work/msgfmt.log"
"$source_dir/po/update.sh" --pot "$work/zarv.pot"
check "po/nl.po holds every message of the sources (po/update.sh brings it up to date)" \
    msgcmp --use-untranslated "$source_dir/po/nl.po" "$work/zarv.pot"
for page in zarv.6 zarv.nl.6; do
    warnings=$(groff -man -ww -z "$source_dir/dist/$page" 2>&1)
    check "groff -man -ww reports nothing on $page${warnings:+: $warnings}" test -z "$warnings"
    # The warnings of man's own pipeline (a glyph the terminal lacks) too.
    warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$source_dir/dist/$page" 2>&1 >/dev/null)
    check "man shows $page without a warning${warnings:+: $warnings}" test -z "$warnings"
done
if ((failures)); then
    echo "0 passed, 1 failed"
    exit 1
fi
echo "1 passed, 0 failed"
