#!/usr/bin/env bash
# Installs the Debian packages that a make target needs and that are missing.
# Usage: install-deps.sh play|package|test|web|bench|glyphs|atlas
set -euo pipefail

# netpbm makes the icons from the program's own screen at build time, and
# gettext's msgfmt the Dutch messages; the window asks the X server through
# libX11 whether a window manager runs.
# netpbm's anytopnm asks file what a picture is.
play=(cmake make g++ pkg-config libsdl2-dev libx11-dev libpng-dev netpbm file gettext)
# dpkg-shlibdeps (dpkg-dev) and file find the package's library dependencies.
package=("${play[@]}" dpkg-dev file)
# The browser build: Debian's emscripten (which brings Node.js and Python),
# CMake, which it only suggests, netpbm for the page's icons, and terser and
# zopfli, which make the page's scripts and packed files smaller.
web=(emscripten cmake netpbm terser zopfli)
# libclang-rt-dev is the sanitizer runtime of Debian's default clang; the
# browser tests drive Debian's chromium from Node.js; the window is tested
# under openbox as well as on a bare X server.
test=("${package[@]}" clang libclang-rt-dev googletest libgtest-dev libbenchmark-dev xvfb xdotool x11-apps openbox python3
      desktop-file-utils appstream groff-base lintian "${web[@]}" nodejs chromium)
bench=("${test[@]}" python3 python3-pil)
glyphs=(python3 console-setup-linux)
atlas=(python3 python3-pyproj python3-numpy python3-netcdf4 gmt gmt-dcw gmt-gshhg-high nodejs)

case "${1:-}" in
play) wanted=("${play[@]}") ;;
package) wanted=("${package[@]}") ;;
test) wanted=("${test[@]}") ;;
web) wanted=("${web[@]}") ;;
bench) wanted=("${bench[@]}") ;;
glyphs) wanted=("${glyphs[@]}") ;;
atlas) wanted=("${atlas[@]}") ;;
*) echo "usage: $0 play|package|test|web|bench|glyphs|atlas" >&2; exit 2 ;;
esac

# Each package once, though several lists name it.
missing=()
declare -A seen=()
for name in "${wanted[@]}"; do
    [[ -z ${seen[$name]:-} ]] || continue
    seen[$name]=1
    status=$(dpkg-query -W -f='${Status}' "$name" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$name")
done
# Node.js from other sources brings its own npm; Debian's comes apart. The
# benchmark measures the page in chromium as the tests drive it.
if [[ ${1:-} == atlas || ${1:-} == test || ${1:-} == bench ]] && ! command -v npm >/dev/null; then
    missing+=(npm)
fi
# The browser tests drive Debian's chromium through the npm package
# playwright-core, and lint the page with ESLint, pinned by
# tests/web/package-lock.json. The pins must run on
# Debian 12's Node.js: that is checked before anything is installed, and an
# installed copy of another version is replaced.
web_modules() {
    [[ ${1:-} == test || ${1:-} == bench ]] || return 0
    /usr/bin/python3 tests/web/check_node_engines.py tests/web/package-lock.json || exit 1
    # Every package of the lock at its pinned version (the tests drive
    # chromium with playwright-core and lint the page with ESLint), or all
    # installed anew.
    if ! /usr/bin/python3 -c '
import json, os, sys
lock = sys.argv[1]
for path, package in json.load(open(lock))["packages"].items():
    manifest = os.path.join(os.path.dirname(lock), path, "package.json")
    if path and (not os.path.exists(manifest) or json.load(open(manifest))["version"] != package["version"]):
        sys.exit(1)
' tests/web/package-lock.json; then
        (cd tests/web && npm ci --no-audit --no-fund)
    fi
}
if ((${#missing[@]} == 0)); then
    web_modules "${1:-}"
    exit 0
fi

install_as_root_hint() {
    echo "These Debian packages are needed and missing: ${missing[*]}" >&2
    echo "Install them as root: apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
}
# sudo resets the environment, so the non-interactive setting goes through
# env. sudo is used only where it can be: without a password, or with one
# asked at a terminal (a user who may not use it gets the hint).
if [[ $(id -u) -eq 0 ]]; then
    as_root=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null && { sudo -n true 2>/dev/null || { [[ -t 0 ]] && sudo -v; }; }; then
    as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
else
    install_as_root_hint
fi

echo "Installing ${missing[*]}" >&2
"${as_root[@]}" apt-get update
"${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
web_modules "${1:-}"
