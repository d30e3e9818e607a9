#!/bin/sh
# Stored views, the cross-section curves window and a cut's structure cross section, reached from the main
# window's menus, tool bars, popups and dialogs only (no text commands), on the box written with its structures, on an X server: the program's user script
# (QVX_UI_SCRIPT, see apps/ResultViewer3D/UiScript.h) plays each run in a home folder of its own. A hang shows
# as the run being ended by the time limit, a crash as its exit status; each scenario then checks what the
# script saw. The windows' pictures are kept in the picture folder (argument 3).
#   stored_views_e2e.sh <ResultViewer3D> <write-sample-project> <picture folder> <scenario>
# Scenarios:
#   stored-views          a horizontal cut of the box is stored under its name with View > "Save view"; the
#                         program ends (the project closes); opened again, View > "Show saved views..." lists
#                         it and "Open view" opens the cut, which this run never made
#   cross-section-curves  a horizontal cut's "Cross section curves" tool: a phase ticked in the step picker,
#                         OK, the curves window
#   structure-cut         in a horizontal cut showing its structures, the wall picked with the structure
#                         selection tool and the popup's "Structures": the wall's structure cross section; the
#                         geogrid (above the cut) picked instead: the note that the cut meets no structure
#   close-under-box       the main window is closed while a modal box is open over the project (the structure
#                         kind question, a cut's note): the box is closed first and the program ends sound
#   pile-cut-to-chart     on the box with a pile beside its wall: a horizontal cut, its structures per phase and
#                         its table, the wall picked in the cut and its structure cut with that cut's table; in the
#                         model view, its nodes shown, two clicked with "Distance measurement" and a chart of one
#                         made with the popup's "Create chart" and saved; opened again, the curves manager lists the
#                         chart and shows it
#   pile-cross-section-curves  on the box with a pile: Tools > "Structural forces in volume piles", the pile's
#                         material ticked in the wizard's list (with the mouse; in a second run with the keyboard's
#                         space), "Detect", "Close"; the pile's view, its "Cross section curves" over a phase, and
#                         in the curves window its shear forces Q13 in kN
. "$(dirname "$0")/scripted_run.sh"

box=$work/box.q3d
# The script's steps of a horizontal cut at the dialog's level, shown as the cut "A-A*".
horizontal_cut='menu Tools > Horizontal cross section
window TFrmCrossSectionHeight
press OK
view-caption cross section A-A*
pause 1500
press Close
gone TFrmCrossSectionHeight'
cut="box - Calculation results, cross section A-A*, Loading [Phase_2] (2/5), Total displacements |u|"
case $scenario in
stored-views)
  cat > "$work/store.txt" <<SCRIPT
frame
$horizontal_cut
menu View > Save view
window TSaveViewDialog
grab TSaveViewDialog $pictures/stored-views-save-dialog.png
press OK
gone TSaveViewDialog
menu View > Show saved views...
window StoredViewsForm
press Close
gone StoredViewsForm
close TZirVstMainForm
SCRIPT
  run "$work/store.txt" "$box"
  [ -n "$(find "$work" -name '*.SVS' -size +0)" ] || { echo "no stored-views file was written"; exit 1; }
  cat > "$work/reopen.txt" <<SCRIPT
frame
views
menu View > Show saved views...
window StoredViewsForm
grab StoredViewsForm $pictures/stored-views-list.png
pick-line Calculation results, cross section A-A*, Loading [Phase_2] (2/5), Total displacements |u|
press Open view
view-caption cross section A-A*
pause 1500
press Close
gone StoredViewsForm
grab TZirVstMainForm $pictures/stored-views-reopened.png
views
close TZirVstMainForm
SCRIPT
  run "$work/reopen.txt" "$box"
  [ "$(grep -cF "View: $cut" "$out")" -eq 1 ] || { echo "the stored cut was not reopened once"; exit 1; }
  picture stored-views-save-dialog
  picture stored-views-list
  picture stored-views-reopened
  ;;
cross-section-curves)
  cat > "$work/script.txt" <<SCRIPT
frame
$horizontal_cut
menu Tools > Cross section curves
window TSelectStepsForCurves
tick Loading [Phase_2]
grab TSelectStepsForCurves $pictures/cross-section-curves-steps.png
press OK
view-caption cross section curves
pause 1500
grab TZirVstMainForm $pictures/cross-section-curves.png
views
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  said "Ticked: Loading [Phase_2] on"
  said "box - Calculation results, cross section curves, Loading [Phase_2] (2/5)"
  picture cross-section-curves
  ;;
structure-cut)
  # The wall stands across the middle of x: in the cut seen from above, the picture's vertical centre line; the
  # geogrid lies behind it, over the cut.
  for pick in wall geogrid; do
    if [ "$pick" = wall ]; then at="0.5 0.5" show="Show structure on cross section"; else at="0.62 0.5" show="Show whole structures"; fi
    cat > "$work/script.txt" <<SCRIPT
frame
$horizontal_cut
menu Geometry > $show
pause 800
tool Select structures
view-click $at
pause 800
view-popup $at
popup Structures
SCRIPT
    if [ "$pick" = wall ]; then
      cat >> "$work/script.txt" <<SCRIPT
view-caption Plate cross section
pause 1500
grab TZirVstMainForm $pictures/structure-cut-wall.png
SCRIPT
    else
      echo "answer OK" >> "$work/script.txt"
    fi
    printf 'views\nclose TZirVstMainForm\n' >> "$work/script.txt"
    rm -rf "$work/home"
    mkdir -p "$work/home"
    run "$work/script.txt" "$box"
  done
  said "Asked: Cross section does not intersect any structures"
  picture structure-cut-wall
  ;;
close-under-box)
  for which in kinds note; do
    if [ "$which" = kinds ]; then
      printf 'frame\nmenu Tools > Structures...\nwindow TSelectStructureForm\n' > "$work/script.txt"
    else
      cat > "$work/script.txt" <<SCRIPT
frame
$horizontal_cut
menu Geometry > Show whole structures
pause 800
tool Select structures
view-click 0.62 0.5
pause 800
view-popup 0.62 0.5
popup Structures
window QMessageBox
SCRIPT
    fi
    printf 'pause 300\nclose TZirVstMainForm\n' >> "$work/script.txt"
    rm -rf "$work/home"
    mkdir -p "$work/home"
    run "$work/script.txt" "$box"
  done
  ;;
pile-cut-to-chart)
  mkdir -p "$work/pile"
  "$writer" --only=box --box=6,6,3 --pile=0,2,2 --structures "$work/pile" > /dev/null
  cat > "$work/script.txt" <<SCRIPT
frame
views
$horizontal_cut
grab TZirVstMainForm $pictures/pile-cut.png
menu Project > Structures per phase
window TFrmModelTable
grab TFrmModelTable $pictures/pile-cut-structures-per-phase.png
close TFrmModelTable
gone TFrmModelTable
menu Tools > Table
views-count 3
pause 800
grab TZirVstMainForm $pictures/pile-cut-table.png
activate Total displacements |u|
pause 800
menu Geometry > Show structure on cross section
pause 800
tool Select structures
view-click 0.5 0.5
pause 800
view-popup 0.5 0.5
popup Structures
view-caption Plate cross section
pause 1500
grab TZirVstMainForm $pictures/pile-structure-cut.png
menu Tools > Table
views-count 5
pause 800
grab TZirVstMainForm $pictures/pile-structure-cut-table.png
activate Deformed mesh
pause 800
tick Nodes
pause 1500
grab TZirVstMainForm $pictures/pile-nodes.png
menu Tools > Distance measurement...
view-click-node 0.45 0.4
pause 300
view-click-node 0.6 0.4
window TTreeDataForm
grab TTreeDataForm $pictures/pile-distance.png
close TTreeDataForm
gone TTreeDataForm
view-popup-node 0.45 0.4
popup Create chart
view-caption Chart 1
pause 800
button btnSaveChart
pause 500
grab TZirVstMainForm $pictures/pile-chart.png
views
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$work/pile/box.q3d"
  said "View: box - Calculation results, Plate cross section"
  said "Picked: node"
  said "View: box - Chart 1"
  cat > "$work/reopen.txt" <<SCRIPT
frame
menu Tools > Curves manager...
window ChartMainForm
pick-line Chart 1
grab ChartMainForm $pictures/pile-reopened-curves-manager.png
press Show
view-caption Chart 1
pause 800
press Close
gone ChartMainForm
grab TZirVstMainForm $pictures/pile-reopened-chart.png
views
close TZirVstMainForm
SCRIPT
  run "$work/reopen.txt" "$work/pile/box.q3d"
  said "View: box - Chart 1"
  for name in pile-cut pile-cut-structures-per-phase pile-cut-table pile-structure-cut pile-structure-cut-table pile-nodes \
    pile-distance pile-chart pile-reopened-curves-manager pile-reopened-chart; do
    picture $name
  done
  ;;
pile-cross-section-curves)
  mkdir -p "$work/pile"
  for how in mouse keys; do
    rm -rf "$work/pile" "$work/home"
    mkdir -p "$work/pile" "$work/home"
    "$writer" --only=box --box=6,6,3 --pile=0,2,2 --structures "$work/pile" > /dev/null
    if [ "$how" = mouse ]; then
      tick_pile='tick Pile'
    else
      tick_pile='activate-window TFrmCenterLineWizard
pick-line Pile
key Space'
    fi
    cat > "$work/script.txt" <<SCRIPT
frame
menu Tools > Structural forces in volume piles
window TFrmCenterLineWizard
$tick_pile
pause 300
grab TFrmCenterLineWizard $pictures/pile-wizard-ticked-$how.png
press Detect
pause 1500
grab TFrmCenterLineWizard $pictures/pile-wizard-detected-$how.png
press Close
gone TFrmCenterLineWizard
view-caption Structural forces in volume piles
pause 800
menu Tools > Cross section curves
window TSelectStepsForCurves
tick Loading [Phase_2]
press OK
view-caption cross section curves
pause 1500
menu Forces > Shear forces Q₁₃
pause 1500
grab TZirVstMainForm $pictures/pile-cross-section-curves-$how.png
views
close TZirVstMainForm
SCRIPT
    run "$work/script.txt" "$work/pile/box.q3d"
    [ "$how" = keys ] || said "Ticked: Pile on"
    ! grep -qF "No material is ticked" "$out" || { echo "the wizard saw no material ticked ($how)"; exit 1; }
    said "View: box - Calculation results, cross section curves, Loading [Phase_2] (2/5)"
    picture pile-wizard-ticked-$how
    picture pile-cross-section-curves-$how
  done
  ;;
*)
  echo "unknown scenario $scenario"
  exit 2
  ;;
esac
echo "$scenario: done"
