#!/bin/sh
# The windows a user opens from the menus come whole on the screen: on an X
# server of 1024 x 768 pixels, the sample box opened in the main window, then
# Settings, the curves manager, the project manager, the news feed, the
# material sets (framework and classic) and the information windows each open
# at a size that shows their content, wholly on the main window's screen (the
# program's "placed" step says "whole"); the curves manager, given another size,
# comes back at that size when opened again; on a screen of 1024 x 540 pixels
# the model explorer comes whole as well. The pictures are kept in the picture
# folder.
#   placed_windows_e2e.sh <ResultViewer3D> <write-sample-project> <picture folder>
set -eu
program=$1 writer=$2 pictures=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$pictures" "$work/home"
"$writer" --only=box "$work" > /dev/null
out=$work/out.txt

# run <script> <program arguments...>: plays the script; fails on a hang, a crash, a step not done or a window
# not whole.
run() {
  script=$1
  shift
  status=0
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
    QVX_UI_SCRIPT="$script" LIBGL_ALWAYS_SOFTWARE=1 \
    timeout -k 10 240 "$(dirname "$0")/../support/xvfb-run-private" -s "-screen 0 ${screen:-1024x768}x24" "$program" --AUTOMATED_TESTS_RUNNING "$@" \
    > "$out" 2>&1 || status=$?
  cat "$out"
  [ "$status" -ne 124 ] || { echo "the program hung (ended by the time limit)"; exit 1; }
  [ "$status" -eq 0 ] || { echo "the program ended with $status"; exit 1; }
  grep -q "^Script: close TZirVstMainForm" "$out" || { echo "the script did not reach its end"; exit 1; }
  if grep -q "^Placed: .*NOT WHOLE" "$out"; then
    echo "a window was clipped or off the screen"
    exit 1
  fi
}
said() {
  grep -qF -- "$1" "$out" || { echo "expected a line with: $1"; exit 1; }
}
picture() {
  [ -s "$pictures/$1.png" ] || { echo "no picture $1.png"; exit 1; }
}

cat > "$work/windows.txt" <<SCRIPT
frame
placed TZirVstMainForm
menu View > Settings...
window TFrmSettingsDialog
placed TFrmSettingsDialog
grab TFrmSettingsDialog $pictures/placed_settings.png
answer Cancel
menu Tools > Curves manager...
window ChartMainForm
placed ChartMainForm
grab ChartMainForm $pictures/placed_curves_manager.png
resize ChartMainForm 700x560
close ChartMainForm
gone ChartMainForm
menu Tools > Curves manager...
window ChartMainForm
placed ChartMainForm
close ChartMainForm
menu Window > Project manager...
window TFrmVistarProjectManagerDialog
placed TFrmVistarProjectManagerDialog
grab TFrmVistarProjectManagerDialog $pictures/placed_project_manager.png
close TFrmVistarProjectManagerDialog
menu Help > News Feed
window TfrmNewsFeed
placed TfrmNewsFeed
grab TfrmNewsFeed $pictures/placed_news_feed.png
close TfrmNewsFeed
menu Project > Material information (all load cases)
window TfrmVistarMaterialX
placed TfrmVistarMaterialX
grab TfrmVistarMaterialX $pictures/placed_material_sets.png
close TfrmVistarMaterialX
menu Project > General information
window TTreeDataForm
placed TTreeDataForm
grab TTreeDataForm $pictures/placed_general_information.png
close TTreeDataForm
menu Project > Node fixities
window TFrmModelTable
placed TFrmModelTable
grab TFrmModelTable $pictures/placed_node_fixities.png
close TFrmModelTable
close TZirVstMainForm
SCRIPT
run "$work/windows.txt" "$work/box.q3d"
for name in TZirVstMainForm TFrmSettingsDialog ChartMainForm TFrmVistarProjectManagerDialog TfrmNewsFeed \
  TfrmVistarMaterialX TTreeDataForm TFrmModelTable; do
  said "Placed: $name "
done
# The size the user gave the curves manager, kept.
said "Placed: ChartMainForm 700x560"
for name in settings curves_manager project_manager news_feed material_sets general_information node_fixities; do
  picture "placed_$name"
done

cat > "$work/classic.txt" <<SCRIPT
frame
menu Project > Material information (all load cases)
window TfrmVistarMaterials
placed TfrmVistarMaterials
grab TfrmVistarMaterials $pictures/placed_material_sets_classic.png
close TZirVstMainForm
SCRIPT
run "$work/classic.txt" --USE_LEGACY_MATERIALS "$work/box.q3d"
said "Placed: TfrmVistarMaterials "
picture placed_material_sets_classic
# The model explorer on a low screen (it is taller than the main window's content asks).
cat > "$work/explorer.txt" <<SCRIPT
frame
menu Window > Model explorer...
window FrmModelExplorerTree
placed FrmModelExplorerTree
grab FrmModelExplorerTree $pictures/placed_model_explorer.png
close TZirVstMainForm
SCRIPT
screen=1024x540 run "$work/explorer.txt" "$work/box.q3d"
said "Placed: FrmModelExplorerTree "
picture placed_model_explorer
echo "Each window came whole on the screen"
