#!/usr/bin/env bash
# Installs what is missing, builds an optimised tree and starts the calculator's desktop
# window (build/release/host/qvtavrin, beside its skins).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build"

program="$build/host/qvtavrin"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset); headless, use $build/tools/qveval/qveval or $build/tools/qvkeys/qvkeys, or run the window under xvfb-run $program (Debian package xvfb)"
  exit 0
fi
exec "$program" "$@"
