#!/bin/sh
# The main window with large files, every figure in one run: a 100 MB Windows-1251 prose file
# (lines of about 670 bytes), the same prose in lines of 72 characters, 100 MB of the byte 0xFF and
# 1 GB of prose, each opened in its own process (its peak is its own), the load's stages one by
# one, and Replace All against the one-pass core. With a second harness (an older build) named,
# each figure is measured with both, side by side.
#
#   bench/window_load.sh BUILD_DIR [OTHER_HARNESS]
#
# The files go to $TMPDIR (default /tmp); the 1 GB one needs about 5 GB of free memory.
set -eu
build=$1
other=${2:-}
harness=$build/bench/morvenkal-window-load
folder=${TMPDIR:-/tmp}/morvenkal-window-load.$$
mkdir -p "$folder"
trap 'rm -rf "$folder"' EXIT
export QT_QPA_PLATFORM=offscreen

"$harness" make "$folder/prose100.txt" 100 prose
"$harness" make "$folder/lines100.txt" 100 lines
"$harness" make "$folder/ff100.txt" 100 0xFF
"$harness" make "$folder/prose1g.txt" 1024 prose

run() {
    for tool in "$harness" $other; do
        echo "== $tool $*"
        "$tool" "$@" 2>/dev/null | grep -v '^QStandardPaths'
    done
}

for file in prose100 lines100 ff100 prose1g; do
    run load "$folder/$file.txt"
    run stages "$folder/$file.txt"
done
# "мне" stands 313,475 times in the 100 MB of prose.
run replace "$folder/prose100.txt" мне МНЕ
