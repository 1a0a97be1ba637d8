#!/usr/bin/env bash
# Cold start of the editor against two small Qt Widgets programs started the same
# way: a dialog with a label and a ten-row list (the floor for any program that
# shows text: it pays the same font set-up) and an empty dialog. Every program ends
# itself once its first window has painted (KESR_QUIT_WHEN_SHOWN). Two starts of
# the editor are measured: to the save-slot chooser, and with a save given on the
# command line to the hub. The script runs the programs in turn, A B A B ..., and
# prints the median CPU time (user + sys, from the kernel's accounting of each
# finished run) of each start beside its anchors, with the median of the ratios
# taken pair by pair (the goal is 1.2 or less against the text dialog). Last, the
# peak resident memory of the editor with the save open and every page opened once
# (kesr_every_page), beside the text dialog's plus one save image (goal: 1.3 or less),
# and what the editor still holds once every page has closed again.
#
#   bench/coldstart.sh [-n RUNS] [--xvfb [--display :N]] BUILD_DIR
#
# The editor starts in the demo folder BUILD_DIR/demo, with its own empty
# settings and data folders, so its chooser lists the demo saves. Without --xvfb
# all run on Qt's offscreen platform; with it, on one virtual X server for the
# whole run (its start-up is not measured), on display :N or one of :90..:98 at random.
set -euo pipefail

runs=15
xvfb=0
display=""
while [[ $# -gt 0 ]]; do
    case "$1" in
        -n) runs="$2"; shift 2 ;;
        --xvfb) xvfb=1; shift ;;
        --display) display="$2"; shift 2 ;;
        -h|--help) sed -n '2,19p' "$0"; exit 0 ;;
        *) break ;;
    esac
done
[[ $# -eq 1 ]] || { echo "usage: $0 [-n RUNS] [--xvfb [--display :N]] BUILD_DIR" >&2; exit 2; }
build="$(cd "$1" && pwd)"
editor="$build/app/kesr"
text="$build/bench/kesr_text_dialog"
empty="$build/bench/kesr_empty_dialog"
pages="$build/bench/kesr_every_page"
folder="$build/demo"
for f in "$editor" "$text" "$empty" "$pages"; do
    [[ -x "$f" ]] || { echo "missing $f (build kesr, kesr_text_dialog, kesr_empty_dialog and kesr_every_page)" >&2; exit 2; }
done
[[ -f "$folder/save1.gam" ]] || { echo "missing the demo game in $folder" >&2; exit 2; }

home="$(mktemp -d)"
cleanup() { rm -rf "$home"; }
trap cleanup EXIT
export XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

if [[ $xvfb -eq 1 ]]; then
    command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 2; }
    [[ -n "$display" ]] || display=":$((90 + RANDOM % 9))"
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true; cleanup' EXIT
    sleep 1
    export DISPLAY="$display"
    unset QT_QPA_PLATFORM
else
    export QT_QPA_PLATFORM=offscreen
fi
export KESR_QUIT_WHEN_SHOWN=1

# Each run's CPU time is the kernel's account of the finished child (wait4), so the
# timing itself adds nothing to either side.
python3 - "$runs" "$folder" "$editor" "$text" "$empty" "$pages" "$([[ $xvfb -eq 1 ]] && echo Xvfb || echo offscreen)" <<'PY'
import os, statistics, subprocess, sys

runs, folder, editor, text, empty, pages, platform = int(sys.argv[1]), *sys.argv[2:8]
peaks = {}

def cpu(command):
    child = subprocess.Popen(command, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{' '.join(command)} ended with {child.returncode}")
    peaks.setdefault(command[0], []).append(usage.ru_maxrss / 1024)
    return (usage.ru_utime + usage.ru_stime) * 1000

starts = {
    "editor to the chooser": [editor],
    "editor with a save, to the hub": [editor, os.path.join(folder, "save1.gam")],
    "text dialog": [text],
    "empty dialog": [empty],
}
# One warm-up each: the first start also reads the libraries from disk.
for command in starts.values():
    cpu(command)
times = {name: [] for name in starts}
for _ in range(runs):
    for name, command in starts.items():
        times[name].append(cpu(command))

def median(name):
    return statistics.median(times[name])

def ratio(a, b):
    return statistics.median(x / y for x, y in zip(times[a], times[b]))

print(f"cold start, CPU time user+sys ({platform}, {runs} runs in turn, medians)")
print(f"  {'text dialog':32} {median('text dialog'):6.1f} ms")
print(f"  {'empty dialog':32} {median('empty dialog'):6.1f} ms")
for name in ("editor to the chooser", "editor with a save, to the hub"):
    print(f"  {name:32} {median(name):6.1f} ms   x{ratio(name, 'text dialog'):.2f} of the text dialog "
          f"(goal <= 1.20), x{ratio(name, 'empty dialog'):.2f} of the empty dialog")

save = os.path.join(folder, "save1.gam")
for _ in range(3):
    cpu([pages, editor, save])
# What it holds at rest, with every page closed again: the program prints it itself.
rests = []
for _ in range(3):
    printed = subprocess.run([pages, editor, save], cwd=folder, capture_output=True, text=True).stdout.split()
    if "VmRSS:" in printed:
        rests.append(int(printed[printed.index("VmRSS:") + 1]) / 1024)
image = os.path.getsize(save) / 1024 / 1024
editor_peak, text_peak = statistics.median(peaks[pages]), statistics.median(peaks[text])
print(f"peak resident memory (medians)")
print(f"  {'text dialog + one save image':32} {text_peak + image:6.1f} MiB")
print(f"  {'editor, a save, every page once':32} {editor_peak:6.1f} MiB   x{editor_peak / (text_peak + image):.2f} "
      f"(goal <= 1.30)")
if rests:
    rest = statistics.median(rests)
    print(f"  {'editor at rest, every page closed':32} {rest:6.1f} MiB   x{rest / (text_peak + image):.2f}")
PY
