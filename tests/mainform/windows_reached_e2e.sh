#!/bin/sh
# The windows a user reaches from the main window's menus, tool bars and view popups only (no text commands),
# on the sample projects written with their structures, on an X server: one scenario a run, played by the
# program's user script (QVX_UI_SCRIPT, see apps/ResultViewer3D/UiScript.h) in a home folder of its own. A hang
# shows as the run being ended by the time limit, a crash as its exit status; each scenario then checks the
# windows the script saw. The windows' pictures are kept in the picture folder (argument 3).
#   windows_reached_e2e.sh <ResultViewer3D> <write-sample-project> <picture folder> <scenario>
# Scenarios:
#   structures-view   in the strip's model view the plate is picked with the structure selection tool and the
#                     popup's "Structures" opens its structures view (its axial forces), its popup's "Table"
#                     the table of the model view; on the file route and on the database route
#   cross-sections    the box's model view's Tools: a horizontal cut from its height dialog and a line cut from
#                     its points dialog, each in its window
#   drawn-cuts        cuts drawn with the mouse in the model views' pictures through their manipulator panel:
#                     in the box a vertical cut dragged across it (its window showing the wall it crosses from
#                     its Geometry menu) and a line cut through two clicked points, in
#                     the strip a line dragged down through it, and the strip's cut from its Tools points dialog;
#                     each opens its cut's window with results
#   structures-menus  the box's Tools "Structures..." (the kind asked for, "View") opens the structures view of
#                     its plates, whose "Forces" switches the force; Tools' structural forces in volume piles
#                     open their view, whose "Forces" switches the force too; in the strip the tool bar's button
#                     opens the structural forces in volume plates and Tools' "Forces view" the forces view
. "$(dirname "$0")/scripted_run.sh"

box=$work/box.q3d
strip=$work/strip.q2dx
case $scenario in
structures-view)
  for route in files database; do
    # The plate lies along the strip's top edge, at 40 % of the picture's height in the view as it opens.
    cat > "$work/script.txt" <<SCRIPT
frame
tool Select structures
view-click 0.47 0.41
pause 500
view-popup 0.47 0.41
popup-items
popup Structures
view-caption Plate, Loading [Phase_2] (2/5), Axial forces N
grab TZirVstMainForm $pictures/structures-view-$route.png
activate Deformed mesh
pause 500
view-popup 0.2 0.8
popup Table
view-caption Table of total displacements
views
close TZirVstMainForm
SCRIPT
    if [ "$route" = database ]; then run "$work/script.txt" --ENABLE_NDM "$strip"; else run "$work/script.txt" "$strip"; fi
    said "Popup: Structures"
    said "strip - Calculation results, Plate, Loading [Phase_2] (2/5), Axial forces N"
    picture "structures-view-$route"
  done
  ;;
cross-sections)
  # The box's model view: Tools' horizontal cut from its height dialog, then a line cut from its two points,
  # and the line cut's curves window from its Tools menu.
  cat > "$work/script.txt" <<SCRIPT
frame
menu Tools > Horizontal cross section
window TFrmCrossSectionHeight
grab TFrmCrossSectionHeight $pictures/cross-sections-height-dialog.png
press OK
view-caption cross section A-A*
pause 1500
press Close
gone TFrmCrossSectionHeight
grab TZirVstMainForm $pictures/cross-sections-horizontal.png
activate Deformed mesh
pause 500
menu Tools > Line cross section
window TFrmCrossSectionTwoPoints
press OK
view-caption cross section B-B*
pause 1500
press Close
gone TFrmCrossSectionTwoPoints
grab TZirVstMainForm $pictures/cross-sections-line.png
menus
views
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  said "box - Calculation results, cross section A-A*, Loading [Phase_2] (2/5), Total displacements |u|"
  said "box - Calculation results, cross section B-B*, Loading [Phase_2] (2/5), Total displacements |u|"
  picture cross-sections-horizontal
  picture cross-sections-line
  ;;
drawn-cuts)
  # The box: a vertical cut dragged across the picture, then a line cut through two clicked points.
  cat > "$work/script.txt" <<SCRIPT
frame
tool Draw vertical cross section
pause 300
grab TZirVstMainForm $pictures/drawn-cuts-tool.png
view-drag 0.3 0.55 0.7 0.55
view-caption cross section A-A*
pause 1500
grab TZirVstMainForm $pictures/drawn-cuts-vertical.png
menu Geometry > Show structure on cross section
pause 1000
grab TZirVstMainForm $pictures/drawn-cuts-vertical-wall.png
activate Deformed mesh
pause 500
tool Line cross section through two points
view-click 0.45 0.35
pause 300
view-click 0.55 0.7
view-caption cross section B-B*
pause 1500
grab TZirVstMainForm $pictures/drawn-cuts-line.png
views
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  said "box - Calculation results, cross section A-A*, Loading [Phase_2] (2/5), Total displacements |u|"
  said "box - Calculation results, cross section B-B*, Loading [Phase_2] (2/5), Total displacements |u|"
  picture drawn-cuts-tool
  picture drawn-cuts-vertical
  picture drawn-cuts-vertical-wall
  picture drawn-cuts-line
  # The strip: a line dragged down through the middle of the picture, then the Tools' points dialog.
  cat > "$work/script.txt" <<SCRIPT
frame
tool Draw line cross section
view-drag 0.5 0.2 0.5 0.8
view-caption cross section A-A*
pause 1500
grab TZirVstMainForm $pictures/drawn-cuts-strip.png
activate Deformed mesh
pause 500
menu Tools > Vertical cross section
window TFrmCrossSectionPoints
grab TFrmCrossSectionPoints $pictures/drawn-cuts-strip-dialog.png
press OK
view-caption cross section B-B*
pause 1500
press Close
gone TFrmCrossSectionPoints
grab TZirVstMainForm $pictures/drawn-cuts-strip-dialog-cut.png
views
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$strip"
  said "strip - Calculation results, cross section A-A*"
  said "strip - Calculation results, cross section B-B*"
  picture drawn-cuts-strip
  picture drawn-cuts-strip-dialog-cut
  ;;
structures-menus)
  cat > "$work/script.txt" <<SCRIPT
frame
menu Tools > Structures...
window TSelectStructureForm
grab TSelectStructureForm $pictures/structures-menus-kinds.png
press View
view-caption Plate, Loading [Phase_2] (2/5)
pause 1000
menu Forces > N₁
view-caption Plate, Loading [Phase_2] (2/5), Axial forces N
pause 1000
grab TZirVstMainForm $pictures/structures-menus-plate.png
activate Deformed mesh
pause 500
menu Tools > Structural forces in volume piles
window TFrmCenterLineWizard
grab TFrmCenterLineWizard $pictures/structures-menus-piles-wizard.png
press Close
gone TFrmCenterLineWizard
view-caption Structural forces in volume piles, Loading [Phase_2] (2/5), Axial forces N
menu Forces > Bending moments M₂
view-caption Structural forces in volume piles, Loading [Phase_2] (2/5), Bending moments M
pause 1000
grab TZirVstMainForm $pictures/structures-menus-piles.png
views
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  said "Script: press View"
  said "box - Calculation results, Plate, Loading [Phase_2] (2/5), Axial forces N"
  said "box - Calculation results, Structural forces in volume piles, Loading [Phase_2] (2/5), Bending moments M"
  picture structures-menus-plate
  picture structures-menus-piles
  cat > "$work/script.txt" <<SCRIPT
frame
tool Structural forces in volume plates
window TFrmCenterLineWizard
press Close
gone TFrmCenterLineWizard
view-caption Structural forces in volume plates
menu Forces > Axial forces N
view-caption Structural forces in volume plates, Loading [Phase_2] (2/5), Axial forces N
pause 1000
grab TZirVstMainForm $pictures/structures-menus-plates.png
activate Deformed mesh
pause 500
menu Tools > Forces view
view-caption Loading [Phase_2] (2/5), forces
pause 1000
grab TZirVstMainForm $pictures/structures-menus-forces.png
views
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$strip"
  said "strip - Calculation results, Structural forces in volume plates, Loading [Phase_2] (2/5), Axial forces N"
  said "strip - Calculation results, Loading [Phase_2] (2/5), forces"
  picture structures-menus-plates
  picture structures-menus-forces
  ;;
*)
  echo "unknown scenario $scenario"
  exit 2
  ;;
esac
echo "$scenario: done"
