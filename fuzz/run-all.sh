#!/bin/bash
# Runs every fuzz target of a -DKESR_FUZZ=ON build for a while; fails on any crash.
#   fuzz/run-all.sh <build-dir> <seconds-per-target>
# Each target's corpus lives in <build-dir>/fuzz-corpus/<name>, seeded from fuzz/corpus/<name>/
# (kept regression inputs, which run first) and, for the save pipeline and the page operations,
# from the demo game folder (the operations read their arguments from the end of an input).
# Crashing inputs are written to <build-dir>/fuzz-crashes/<name>/.
set -u
if [ $# -ne 2 ]; then
  echo "usage: $0 <build-dir> <seconds>" >&2
  exit 2
fi
build=$(cd "$1" && pwd) || exit 2
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)

# UndefinedBehaviorSanitizer only reports by default; make every report a crash.
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:abort_on_error=1:print_stacktrace=1}

# The file parsers read a scratch file per input; keep it in memory where the system allows.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi

failed=()
for name in language_file char_tables descriptions open_save page_operations exchange program_files edit_script; do
  binary="$build/fuzz/fuzz_$name"
  if [ ! -x "$binary" ]; then
    echo "== $name: $binary is missing" >&2
    failed+=("$name")
    continue
  fi
  corpus="$build/fuzz-corpus/$name"
  crashes="$build/fuzz-crashes/$name"
  mkdir -p "$corpus" "$crashes"
  if [ -d "$here/corpus/$name" ]; then
    cp -f "$here/corpus/$name"/* "$corpus"/ 2>/dev/null || true
  fi
  options=()
  if [ "$name" = open_save ] || [ "$name" = page_operations ]; then
    # Whole saves: mutating a real galaxy reaches far deeper than padded scraps.
    cp -f "$build"/demo/save*.gam "$corpus"/ 2>/dev/null || true
    options+=(-max_len=$((208000 + 256)))
  fi
  if [ "$name" = exchange ]; then
    # A whole exchange file and a little more, behind the byte that picks the parts.
    options+=(-max_len=$((33992 + 64)))
    # Seeds: the demo saves exported, each behind a byte that picks all four parts.
    for save in "$build"/demo/save*.gam; do
      [ -x "$build/cli/kesr-cli" ] && [ -f "$save" ] || continue
      seed="$corpus/demo-$(basename "$save" .gam)"
      if XDG_DATA_HOME="$build/fuzz-corpus/.data" "$build/cli/kesr-cli" export "$save" "$seed.kse" > /dev/null 2>&1; then
        { printf '\x4f'; cat "$seed.kse"; } > "$seed"
      fi
      rm -f "$seed.kse"
    done
  fi
  echo "== $name: ${seconds}s"
  # -reload=0: one process per target, nobody else writes its corpus to re-read.
  if ! "$binary" "$corpus" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 -reload=0 \
      -artifact_prefix="$crashes/" "${options[@]}"; then
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found problems in: ${failed[*]} (inputs in $build/fuzz-crashes/)" >&2
  exit 1
fi
echo "fuzzing: no crash"
