#!/bin/sh
# Runs the page's link (the command given) and fails it when binaryen could
# not find a name of the page's Asyncify list: that function would run
# uninstrumented, and a frame wait beneath it would break the page.
log=$(mktemp) || exit 1
"$@" 2>"$log"
status=$?
cat "$log" >&2
if grep -q "Asyncify onlylist contained a non-" "$log"; then
    echo "link_asyncify_checked.sh: a function of the Asyncify list is not in the page" >&2
    status=1
fi
rm -f "$log"
exit $status
