#!/usr/bin/env bash
# Cold start of the editor to its save-slot chooser on screen, against an empty Qt
# dialog application started the same way. Both end themselves once their first
# window has painted (KESR_QUIT_WHEN_SHOWN); the script alternates the two, takes
# the median wall time of each and prints the ratio (the goal is 1.3 or less).
#
#   bench/coldstart.sh [-n RUNS] [--xvfb] BUILD_DIR
#
# The editor starts in BUILD_DIR/demo, so its chooser reads the ten demo saves.
# Without --xvfb both run on Qt's offscreen platform; with it, on one virtual X
# server for the whole run (its start-up is not measured).
set -euo pipefail

runs=15
xvfb=0
while [[ $# -gt 0 ]]; do
    case "$1" in
        -n) runs="$2"; shift 2 ;;
        --xvfb) xvfb=1; shift ;;
        -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
        *) break ;;
    esac
done
[[ $# -eq 1 ]] || { echo "usage: $0 [-n RUNS] [--xvfb] BUILD_DIR" >&2; exit 2; }
build="$(cd "$1" && pwd)"
editor="$build/app/kesr"
empty="$build/bench/kesr_empty_dialog"
folder="$build/demo"
for f in "$editor" "$empty"; do
    [[ -x "$f" ]] || { echo "missing $f (build the targets kesr and kesr_empty_dialog)" >&2; exit 2; }
done
[[ -d "$folder" ]] || folder="$build"

if [[ $xvfb -eq 1 ]]; then
    command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }
    display=":$((90 + RANDOM % 9))"
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
    sleep 1
    export DISPLAY="$display"
    unset QT_QPA_PLATFORM
else
    export QT_QPA_PLATFORM=offscreen
fi
export KESR_QUIT_WHEN_SHOWN=1

# Wall time of one start in microseconds; a start that does not end by itself fails.
start_us() {
    local t0 t1
    t0=$(date +%s%N)
    (cd "$folder" && timeout 20 "$@" >/dev/null 2>&1) || { echo "did not end by itself: $*" >&2; exit 1; }
    t1=$(date +%s%N)
    echo $(( (t1 - t0) / 1000 ))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# One warm-up each: the first start also loads the libraries from disk.
start_us "$empty" >/dev/null
start_us "$editor" >/dev/null
editor_times=()
empty_times=()
for ((i = 0; i < runs; ++i)); do
    empty_times+=("$(start_us "$empty")")
    editor_times+=("$(start_us "$editor")")
done
e=$(printf '%s\n' "${editor_times[@]}" | median)
b=$(printf '%s\n' "${empty_times[@]}" | median)
platform=$([[ $xvfb -eq 1 ]] && echo "Xvfb" || echo "offscreen")
printf 'cold start (%s, %d runs, medians): editor %.1f ms, empty dialog %.1f ms, ratio %.2f (goal <= 1.30)\n' \
    "$platform" "$runs" "$(echo "$e / 1000" | bc -l)" "$(echo "$b / 1000" | bc -l)" "$(echo "$e / $b" | bc -l)"
