#!/usr/bin/env bash
# Installs what is missing, builds an optimised tree and starts the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build"
# The desktop window does not exist yet: start the calculator's Home entry
# line in the terminal (one entry a line, e.g. "1+2"; Ctrl-D ends it).
exec "$build/tools/qveval/qveval"
