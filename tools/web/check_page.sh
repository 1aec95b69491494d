#!/usr/bin/env bash
# Opens a built page in headless chromium and fails, with the page's own
# message and console errors, when it does not start playing: a page that
# builds but cannot play (a runtime function missing, a stack too small) is
# otherwise found only by a pupil.
# Usage: check_page.sh PAGE.html
set -euo pipefail
page=$(realpath "$1")
browser=$(command -v chromium || command -v chromium-browser || true)
if [[ -z $browser ]]; then
    echo "chromium is not installed: the page was built but not tried (make test installs it)"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
flags=(--headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update
       --disable-sync --user-data-dir="$work/profile" --enable-logging=stderr --v=0
       --virtual-time-budget=10000 --dump-dom)
# Chromium will not start as root without it; users' runs keep the sandbox.
[[ $(id -u) != 0 ]] || flags+=(--no-sandbox)
"$browser" "${flags[@]}" "file://$page" >"$work/dom" 2>"$work/log" || true
canvas=$(grep -o '<canvas [^>]*id="screen"[^>]*>' "$work/dom" || true)
state=$(grep -o 'data-state="[a-z-]*"' <<<"$canvas" | cut -d'"' -f2 || true)
if [[ $state == running || $state == ended ]]; then
    exit 0
fi
echo "the page does not play (its state: ${state:-none}): $page" >&2
reason=$(grep -o '<[a-z]* id="reason"[^>]*>[^<]*' "$work/dom" | sed 's/<[^>]*>//' || true)
[[ -z $reason ]] || echo "it says: $reason" >&2
grep -E 'CONSOLE|Uncaught|Error' "$work/log" | sed 's/^/  /' >&2 || true
exit 1
