#!/usr/bin/env bash
# Runs every libFuzzer target of a -DQV_FUZZ=ON build (cmake/QvFuzz.cmake) for a fixed time,
# all at once, each from its seed corpus in the tree (new inputs go to a temporary folder, the
# tree is left as it is). Prints each target's executions; fails when any target finds a
# fault, and then shows its report.
#   scripts/run-fuzz.sh <build folder> [seconds per target, default 25]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:-25}

# target  seed corpus
targets=(
  "reader           language/tests/data/reader"
  "parse            -"
  "downloaded_texts platform/tests/fuzz/corpus/downloaded_texts"
  "settings_file    system/tests/data/settings_corpus"
  "matrix_file      system/tests/fuzz/corpus/matrix_file"
  "list_file        system/tests/fuzz/corpus/list_file"
  "view_state       system/tests/fuzz/corpus/view_state"
  "app_file         apps/all/tests/fuzz/corpus/app_file"
  "object_head      link/tests/fuzz/corpus/object_head"
  "link_packet      link/tests/fuzz/corpus/link_packet"
  "hid_descriptor   link/tests/fuzz/corpus/hid_descriptor"
  "stream_report    apps/streamer/tests/fuzz/corpus/stream_report"
  "listing          updater/tests/fuzz/corpus/listing"
  "skin             host/window/tests/fuzz/corpus/skin"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# giac and Qt keep load-time allocations to the end; their own leaks are suppressed as in the
# tests that link them.
export LSAN_OPTIONS="suppressions=$root/cas/tests/data/giac_lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$root/cas/tests/data/giac_ubsan.supp"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
export QT_QPA_PLATFORM=offscreen

pids=()
for entry in "${targets[@]}"; do
  read -r name seeds <<<"$entry"
  mkdir -p "$work/$name/corpus" "$work/$name/data"
  args=("$work/$name/corpus")
  [ "$seeds" = "-" ] || args+=("$root/$seeds")
  (
    cd "$work/$name"
    XDG_DATA_HOME="$work/$name/data" XDG_CONFIG_HOME="$work/$name/data" \
      "$build/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/$name/" "${args[@]}" >"$work/$name.log" 2>&1
  ) &
  pids+=("$!")
done

failed=0
faults=0
i=0
for entry in "${targets[@]}"; do
  read -r name _ <<<"$entry"
  if ! wait "${pids[$i]}"; then
    failed=1
    faults=$((faults + 1))
    echo "fuzz_$name: FAULT FOUND" >&2
    tail -n 60 "$work/$name.log" >&2
    for crash in "$work/$name"/crash-* "$work/$name"/leak-* "$work/$name"/timeout-* "$work/$name"/oom-*; do
      [ -e "$crash" ] && echo "input: $(od -An -tx1 "$crash" | head -c 600)" >&2
    done
  fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" | grep -o '[0-9]*$' || true)
  echo "fuzz_$name: ${execs:-?} executions in ${seconds} s"
  i=$((i + 1))
done
echo "fuzz: $((${#targets[@]} - faults)) passed, $faults failed"
exit "$failed"
