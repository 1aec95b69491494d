# Shared by the install and package tests: checks that report and go on, and
# the headless run to the map of Europe with its submenu.

failures=0
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what" >&2
        failures=$((failures + 1))
    fi
}

finish() {
    if ((failures)); then
        echo "$failures check(s) failed; work folder kept: $work" >&2
        exit 1
    fi
    rm -rf "$work"
    echo "all checks passed"
}

work=$(mktemp -d "${TMPDIR:-/tmp}/zarv-install-XXXXXX")
mkdir "$work/elsewhere"

# The leak checker of a sanitizer build has nothing to add to these runs.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
unset COMSPEC
# The program's messages in English, whatever the machine's language.
export LC_ALL=C.UTF-8
unset LANGUAGE

# map_run BINARY FOLDER PNG [OPTION...]: the run from FOLDER; prints its status.
map_run() {
    local binary=$1 folder=$2 png=$3
    shift 3
    local status=0
    (cd "$folder" && "$binary" --headless --clock 00:00:01.50 --keys "Space 2" --idle 1 --screenshot "$png" "$@") \
        >"$png.out" 2>"$png.err" || status=$?
    echo "$status"
}

# The same pixels: the palette indices of both pictures, compared byte by byte.
same_pixels() {
    [[ -f $1 && -f $2 ]] && cmp -s <(pngtopnm "$1") <(pngtopnm "$2")
}

# is_png_of_size FILE N: a whole PNG of N x N pixels.
is_png_of_size() {
    local info
    [[ $(head -c 8 "$1" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || return 1
    # Decoded whole first: pamfile stops reading after the header.
    pngtopnm "$1" >"$work/icon.pnm" 2>/dev/null || return 1
    info=$(pamfile "$work/icon.pnm") || return 1
    [[ $info == *" $2 by $2 "* ]]
}

# menu_action_points DESKTOP_FILE BINARY: the menu entry's action
# "aanwijzen", its command run headless with BINARY for the program, asks
# "Waar ligt ...?" on the map of the Netherlands.
menu_action_points() {
    local command
    command=$(awk '/^\[/ {in_action = ($0 == "[Desktop Action aanwijzen]")} in_action && /^Exec=/ {print substr($0, 6)}' "$1")
    [[ $command == "zarv "* ]] || return 1
    read -ra words <<<"${command#zarv }"
    (cd "$work/elsewhere" && "$2" "${words[@]}" --headless --clock 00:00:01.50 --keys "Space 1" --idle 1 \
        --cells "$work/action.txt") >/dev/null 2>&1
    grep -q "Waar ligt" "$work/action.txt"
}
