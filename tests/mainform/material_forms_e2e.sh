#!/bin/sh
# The project's materials in the program's material forms, on an X server: the
# sample box opened in the main window, "Material information (all load
# cases)" and "(current load case)" of the Project menu open the framework's
# material-set and multi-material forms (Escape closes them), and with USE_LEGACY_MATERIALS switched
# on the classic forms; without its framework material file the box opens with
# its classic file's materials converted, in the framework's forms. The strip
# (2D) with a freezing Clay shows its thermal values on the "Thermal" tab, the
# unfrozen water method and table among them, from either file. The box with a
# pile: the sets tree's popup copies Sand and pastes it onto Pile, and pasting
# the page's copied table answers that the clipboard holds no material. The
# forms' pictures are kept in the picture folder.
#   material_forms_e2e.sh <ResultViewer3D> <write-sample-project> <picture folder>
set -eu
program=$1 writer=$2 pictures=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$pictures" "$work/home"
"$writer" --only=box "$work" > /dev/null
out=$work/out.txt

# run <script> <program arguments...>: plays the script; fails on a hang, a crash or a step not done.
run() {
  script=$1
  shift
  status=0
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
    QVX_UI_SCRIPT="$script" LIBGL_ALWAYS_SOFTWARE=1 \
    timeout -k 10 240 "$(dirname "$0")/../support/xvfb-run-private" "$program" --AUTOMATED_TESTS_RUNNING "$@" > "$out" 2>&1 || status=$?
  cat "$out"
  [ "$status" -ne 124 ] || { echo "the program hung (ended by the time limit)"; exit 1; }
  [ "$status" -eq 0 ] || { echo "the program ended with $status"; exit 1; }
  grep -q "^Script: close TZirVstMainForm" "$out" || { echo "the script did not reach its end"; exit 1; }
}
said() {
  grep -qF -- "$1" "$out" || { echo "expected a line with: $1"; exit 1; }
}
picture() {
  [ -s "$pictures/$1.png" ] || { echo "no picture $1.png"; exit 1; }
}

cat > "$work/framework.txt" <<SCRIPT
frame
menu Project > Material information (all load cases)
grab TfrmVistarMaterialX $pictures/material_sets_framework.png
list
activate-window TfrmVistarMaterialX
key Escape
gone TfrmVistarMaterialX
menu Project > Material information (current load case)
grab TfrmVistarMaterialX $pictures/multi_material_framework.png
close TZirVstMainForm
SCRIPT
run "$work/framework.txt" "$work/box.q3d"
said 'Window: TfrmVistarMaterialX (QWidget) "Material sets"'
picture material_sets_framework
picture multi_material_framework

# Copy and paste in the sets tree's popup: Pile before and after Sand is pasted onto it.
"$writer" --only=box --pile=0,0,1 --name=pilebox "$work" > /dev/null
cat > "$work/paste.txt" <<SCRIPT
frame
menu Project > Material information (all load cases)
window TfrmVistarMaterialX
line-popup Pile
popup-items
grab MaterialPopup $pictures/material_sets_popup.png
grab TfrmVistarMaterialX $pictures/material_sets_pile.png
popup Copy
line-popup Sand
popup Copy
line-popup Pile
popup Paste
pause 200
grab TfrmVistarMaterialX $pictures/material_sets_pasted.png
press Copy
answer Copy
line-popup Sand
popup Paste
answer OK
close TZirVstMainForm
SCRIPT
run "$work/paste.txt" "$work/pilebox.q3d"
said 'Popup: Copy'
said 'Popup: Paste'
said 'The clipboard does not contain a valid material definition.'
picture material_sets_popup
picture material_sets_pasted

cat > "$work/classic.txt" <<SCRIPT
frame
menu Project > Material information (all load cases)
grab TfrmVistarMaterials $pictures/material_sets_classic.png
list
close TZirVstMainForm
SCRIPT
run "$work/classic.txt" "$work/box.q3d" --USE_LEGACY_MATERIALS
said 'Window: TfrmVistarMaterials (QWidget) "Material sets"'
picture material_sets_classic

# The classic file alone: converted as the project opens, nothing written beside it.
mv "$work/box.q3dat/data.qvxml" "$work/framework.qvxml"
cat > "$work/converted.txt" <<SCRIPT
frame
menu Project > Material information (all load cases)
grab TfrmVistarMaterialX $pictures/material_sets_converted.png
list
close TZirVstMainForm
SCRIPT
run "$work/converted.txt" "$work/box.q3d"
said 'Window: TfrmVistarMaterialX (QWidget) "Material sets"'
picture material_sets_converted
[ ! -e "$work/box.q3dat/data.qvxml" ] || { echo "a framework material file was written"; exit 1; }
# A plane project's thermal values: the strip's Clay freezes (a user-defined unfrozen water table).
"$writer" --only=strip --unfrozen-water "$work" > /dev/null
cat > "$work/thermal.txt" <<SCRIPT
frame
menu Project > Material information (all load cases)
tab Thermal
grab TfrmVistarMaterialX $pictures/material_thermal_framework.png
close TZirVstMainForm
SCRIPT
run "$work/thermal.txt" "$work/strip.q2dx"
picture material_thermal_framework
mv "$work/strip.q2dxdat/data.qvxml" "$work/strip-framework.qvxml"
sed "s/material_thermal_framework/material_thermal_converted/" "$work/thermal.txt" > "$work/thermal-converted.txt"
run "$work/thermal-converted.txt" "$work/strip.q2dx"
picture material_thermal_converted
echo "material forms: framework, classic and converted shown; the strip's thermal values shown"
