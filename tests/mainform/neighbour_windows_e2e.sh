#!/bin/sh
# The windows the views open from their menus, in the program as a user runs it on an X server, played by the
# program's user script (QVX_UI_SCRIPT, see apps/ResultViewer3D/UiScript.h) on the box with a pile, in a home
# folder of its own: the model view's filter dialog, a horizontal cut with its table and information tree from
# the cut's menus. The windows' pictures are kept in the picture folder.
#   neighbour_windows_e2e.sh <ResultViewer3D> <write-sample-project> <picture folder>
set -eu
program=$1 writer=$2 pictures=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$pictures" "$work/home"
"$writer" --only=box --box=6 --pile=2,2,2 "$work" > /dev/null
out=$work/out.txt
err=$work/err.txt
said() {
  grep -qF -- "$1" "$out" || { echo "expected a line with: $1"; exit 1; }
}
picture() {
  [ -s "$pictures/$1.png" ] || { echo "no picture $1.png"; exit 1; }
}

cat > "$work/script.txt" <<SCRIPT
frame
menu Geometry > Filter
window TFilterForm
grab TFilterForm $pictures/program-filter.png
press Cancel
gone TFilterForm
form-command ACTIVEPROJECT.ADDCROSSSECTIONVIEW "cstHorizontal 1.3"
view-caption cross section A-A*
pause 800
grab TZirVstMainForm $pictures/program-soil-cut.png
menu Project > Calculation information
window TTreeDataForm
grab TTreeDataForm $pictures/program-soil-cut-calculation-information.png
close TTreeDataForm
menu Tools > Table
view-caption cross section A-A*, Loading
grab TZirVstMainForm $pictures/program-soil-cut-table.png
close TZirVstMainForm
SCRIPT

status=0
HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
  QVX_UI_SCRIPT="$work/script.txt" LIBGL_ALWAYS_SOFTWARE=1 \
  timeout -k 10 240 "$(dirname "$0")/../support/xvfb-run-private" "$program" --AUTOMATED_TESTS_RUNNING "$work/box.q3d" > "$out" 2> "$err" || status=$?
cat "$out" "$err"
[ "$status" -ne 124 ] || { echo "the program hung (ended by the time limit)"; exit 1; }
[ "$status" -eq 0 ] || { echo "the program ended with $status"; exit 1; }
said "Script: close TZirVstMainForm"
picture program-filter
picture program-soil-cut
picture program-soil-cut-table
picture program-soil-cut-calculation-information
echo "neighbour windows: passed"
