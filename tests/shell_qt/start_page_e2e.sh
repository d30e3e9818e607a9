#!/bin/sh
# The program as a user starts it, on an X server: no project named, so the
# start page comes; "Open an existing project", the sample box chosen in the
# open dialog, its first frame in the main window, the window closed. Each
# window's picture is kept in the picture folder (argument 3).
#   start_page_e2e.sh <ResultViewer3D> <write-sample-project> <picture folder>
set -eu
program=$1 writer=$2 pictures=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$pictures" "$work/home"
"$writer" --only=box "$work" > /dev/null
cat > "$work/script.txt" <<SCRIPT
window frmQuickStart
grab frmQuickStart $pictures/start-page.png
click Open an existing project
window TProjectFileDialog
grab TProjectFileDialog $pictures/open-dialog.png
open-file $work/box.q3d
frame
grab TZirVstMainForm $pictures/main-window.png
close TZirVstMainForm
SCRIPT
status=0
HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
  QVX_UI_SCRIPT="$work/script.txt" LIBGL_ALWAYS_SOFTWARE=1 \
  "$(dirname "$0")/../support/xvfb-run-private" "$program" --AUTOMATED_TESTS_RUNNING > "$work/out.txt" 2> "$work/err.txt" || status=$?
cat "$work/out.txt" "$work/err.txt"
[ "$status" -eq 0 ] || { echo "the program ended with $status"; exit 1; }
for step in "grab frmQuickStart" "open-file" "frame" "close TZirVstMainForm"; do
  grep -q "^Script: $step" "$work/out.txt" || { echo "the step \"$step\" was not done"; exit 1; }
done
for picture in start-page open-dialog main-window; do
  [ -s "$pictures/$picture.png" ] || { echo "no picture $picture.png"; exit 1; }
done
# The start page is 960 pixels wide (the PNG's width: bytes 16 to 19, big-endian).
width=$(od -An -tu1 -j16 -N4 "$pictures/start-page.png" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
[ "$width" -eq 960 ] || { echo "the start page is $width pixels wide"; exit 1; }
