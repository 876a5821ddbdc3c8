#!/bin/sh
# Pictures of the main window as a person sees it: builds the window tests and runs the screenshot
# test under a virtual X display. The PNG files land in the folder given (default:
# BUILD_DIR/screenshots).
#   tools/screenshot.sh [BUILD_DIR] [OUT_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
out=${2:-"$build/screenshots"}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" --target tst_main_window >/dev/null
config=$(mktemp -d)
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$config" "$runtime"' EXIT
XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$runtime" MORVENKAL_SCREENSHOT_DIR="$out" \
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build/tests/app/tst_main_window" screenshot
ls -1 "$out"/*.png
