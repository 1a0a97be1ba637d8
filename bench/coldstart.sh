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

# The timing itself runs in Python: a start costs only its own fork and exec there,
# where a shell's subshells and date calls would add milliseconds to both sides.
python3 - "$runs" "$folder" "$editor" "$empty" "$([[ $xvfb -eq 1 ]] && echo Xvfb || echo offscreen)" <<'PY'
import statistics, subprocess, sys, time

runs, folder, editor, empty, platform = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]

def start(program):
    t0 = time.perf_counter_ns()
    result = subprocess.run([program], cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)
    elapsed = time.perf_counter_ns() - t0
    if result.returncode != 0:
        sys.exit(f"{program} ended with {result.returncode}")
    return elapsed / 1e6

# One warm-up each: the first start also reads the libraries from disk.
start(empty)
start(editor)
times = {editor: [], empty: []}
for _ in range(runs):
    for program in (empty, editor):
        times[program].append(start(program))
e, b = statistics.median(times[editor]), statistics.median(times[empty])
print(f"cold start ({platform}, {runs} runs, medians): editor {e:.1f} ms, empty dialog {b:.1f} ms, "
      f"ratio {e / b:.2f} (goal <= 1.30)")
PY
