#!/bin/sh
# The program's main window as a user works it, on an X server: one scenario a
# run, played by the program's user script (QVX_UI_SCRIPT, see
# apps/ResultViewer3D/UiScript.h) on the sample projects, in a home folder of
# its own. A hang shows as the run being ended by the time limit, a crash as
# its exit status; each scenario then checks what the script printed. The
# windows' pictures are kept in the picture folder (argument 3).
#   main_window_e2e.sh <ResultViewer3D> <write-sample-project> <picture folder> <scenario>
# Scenarios:
#   step-change       the step changed with the model view, a cross section, a forces view, a result table, a
#                     model table, the information window, the curves manager and the command line open, each
#                     view active in turn
#   close-reopen      projects and windows closed in several orders and opened again (the start page's
#                     recent list, the open dialog)
#   close-active      of two projects the active one closed: the other's view stays a maximised tab
#   damaged-step      a project whose last step file is damaged opens on the step before it; one whose step
#                     files are all damaged gives the start page back
#   several-projects  three files named on the command line: both projects open, the other file is named
#   database-route    the box opened from its project database shows its results as on the files route, its
#                     view and table captioned with the project's name and step
set -eu
program=$1 writer=$2 pictures=$3 scenario=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$pictures" "$work/home"
"$writer" "$work" > /dev/null
out=$work/out.txt
err=$work/err.txt

# run <script> <program arguments...>: plays the script; fails on a hang, a crash or a step not done.
run() {
  script=$1
  shift
  status=0
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
    QVX_UI_SCRIPT="$script" LIBGL_ALWAYS_SOFTWARE=1 MALLOC_PERTURB_=${MALLOC_PERTURB_:-165} \
    timeout -k 10 240 "$(dirname "$0")/../support/xvfb-run-private" "$program" --AUTOMATED_TESTS_RUNNING "$@" > "$out" 2> "$err" || status=$?
  cat "$out" "$err"
  [ "$status" -ne 124 ] || { echo "the program hung (ended by the time limit)"; exit 1; }
  [ "$status" -eq 0 ] || { echo "the program ended with $status"; exit 1; }
  grep -q "^Script: close TZirVstMainForm" "$out" || { echo "the script did not reach its end"; exit 1; }
}
# said <text>: the run printed a line holding the text.
said() {
  grep -qF -- "$1" "$out" || { echo "expected a line with: $1"; exit 1; }
}
# not_said <text>: no line of the run holds the text.
not_said() {
  if grep -qF -- "$1" "$out"; then
    echo "unexpected: $1"
    exit 1
  fi
}
picture() {
  [ -s "$pictures/$1.png" ] || { echo "no picture $1.png"; exit 1; }
}

box=$work/box.q3d
strip=$work/strip.q2dx
case $scenario in
step-change)
  # Each step change waits for every view to follow; a table that fills in a task must not hang the window.
  cat > "$work/script.txt" <<SCRIPT
frame
menu View > Command line
menu Project > General information
window TTreeDataForm
menu Tools > Curves manager...
window ChartMainForm
activate Deformed mesh
menu Mesh > Table of quality (Quality spheres)
view-caption Table of quality
activate Deformed mesh
menu Tools > Table
view-caption Table of total displacements
activate Deformed mesh
form-command ACTIVEPROJECT.ADDCROSSSECTIONVIEW "cstHorizontal 1.5"
view-caption cross section A-A*
activate Deformed mesh
form-command ACTIVEPROJECT.ADDFORCESVIEW
view-caption (2/5), forces
window TFrmForceSettingsDialog
close TFrmForceSettingsDialog
gone TFrmForceSettingsDialog
activate Table of total displacements
views
button udStepsUp
view-caption Excavation [Phase_1] (1/2), Table of total displacements
gone Active tasks
activate Deformed mesh
button udStepsUp
view-caption Initial phase [InitialPhase] (0/0), Table of total displacements
gone Active tasks
activate Table of quality
button udStepsDown
view-caption Excavation [Phase_1] (1/2), Table of quality
gone Active tasks
activate cross section A-A*
button udStepsDown
view-caption Loading [Phase_2] (2/5), Table of total displacements
gone Active tasks
activate forces
button udStepsUp
view-caption Excavation [Phase_1] (1/2), forces
gone Active tasks
activate Table of total displacements
button udStepsDown
view-caption Loading [Phase_2] (2/5), Table of total displacements
gone Active tasks
views
grab TZirVstMainForm $pictures/step-change.png
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  said "View: box - Calculation results, Loading [Phase_2] (2/5), Deformed mesh |u|"
  said "View: box - Calculation results, Loading [Phase_2] (2/5), Table of quality"
  said "View: box - Calculation results, cross section A-A*, Loading [Phase_2] (2/5), Total displacements"
  picture step-change
  ;;
close-reopen)
  # The model view with its command line and a table open; closed all at once, then reopened from the recent
  # list; then a second project, one view closed, the active project closed, the other reopened.
  cat > "$work/script.txt" <<SCRIPT
frame
menu View > Command line
menu Tools > Table
view-caption Table of total displacements
menu File > Close all projects
window frmQuickStart
grab frmQuickStart $pictures/close-reopen-start.png
click box.q3d (step 005)
view-caption Deformed mesh
menu View > Command line
menu Tools > Table
view-caption Table of total displacements
menu File > Open project...
open-file $strip
view-caption strip
activate box - Calculation results, Loading [Phase_2] (2/5), Deformed mesh
menu Window > Close window
pause 500
views
views-count 2
activate strip
menu File > Close active project
views-count 1
menu File > Close active project
window frmQuickStart
click strip.q2dx (step 005)
view-caption strip
menu View > Command line
menu File > Open project...
open-file $box
view-caption box
menu File > Close all projects
window frmQuickStart
close frmQuickStart
pause 500
menu File > Open project...
open-file $box
view-caption box
views
grab TZirVstMainForm $pictures/close-reopen.png
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  # Each list of the views, also the one after a window was closed, has one current tab, maximised.
  [ "$(grep -c '| maximized=1 tabbed=1' "$out")" -eq "$(grep -c '^Script: views$' "$out")" ] ||
    { echo "a list of the views has no maximised tab"; exit 1; }
  picture close-reopen-start
  picture close-reopen
  ;;
close-active)
  cat > "$work/script.txt" <<SCRIPT
frame
menu File > Open project...
open-file $strip
view-caption strip
views
menu File > Close active project
views-count 1
pause 500
views
grab TZirVstMainForm $pictures/close-active.png
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  # The box's view that stays: the current tab, maximised, with the program's icon.
  said "View: box - Calculation results, Loading [Phase_2] (2/5), Deformed mesh |u| | maximized=1 tabbed=1 icon=program"
  picture close-active
  ;;
damaged-step)
  head -c 100 "$work/box.q3dat/data.005" > "$work/step5" && mv "$work/step5" "$work/box.q3dat/data.005"
  cat > "$work/script.txt" <<SCRIPT
answer OK
answer OK
frame
view-caption Loading [Phase_2] (2/4), Deformed mesh
views
grab TZirVstMainForm $pictures/damaged-step.png
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  said "data.005\" is damaged"
  said "Asked: Step 5 could not be read; the project is shown at step 4."
  for file in "$work"/box.q3dat/data.00?; do
    head -c 100 "$file" > "$work/step" && mv "$work/step" "$file"
  done
  cat > "$work/script.txt" <<SCRIPT
answer OK
window frmQuickStart
grab frmQuickStart $pictures/damaged-steps-start.png
close frmQuickStart
pause 300
views-count 0
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  picture damaged-step
  picture damaged-steps-start
  ;;
several-projects)
  echo "no project" > "$work/notes.txt"
  cat > "$work/script.txt" <<SCRIPT
answer OK
view-caption strip
view-caption box
views-count 2
views
grab TZirVstMainForm $pictures/several-projects.png
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box" "$work/notes.txt" "$strip"
  said "notes.txt\" was not opened: it is not a project file."
  said "View: box - Calculation results, Loading [Phase_2] (2/5), Deformed mesh |u|"
  said "View: strip - Calculation results, Loading [Phase_2] (2/5), Deformed mesh |u|"
  picture several-projects
  ;;
database-route)
  cat > "$work/script.txt" <<SCRIPT
frame
list
view-caption box - Calculation results, Loading [Phase_2] (2/5), Deformed mesh |u|
menu Deformations > Total displacements > Table of total displacements
view-caption Table of total displacements
views
grab TZirVstMainForm $pictures/database-route.png
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" --ENABLE_NDM "$box"
  not_said "Message:"
  # The view and the table are captioned as on the files route: the project's name and step, no database copy.
  said "View: box - Calculation results, Loading [Phase_2] (2/5), Deformed mesh |u| |"
  said "View: box - Calculation results, Loading [Phase_2] (2/5), Table of total displacements |"
  not_said "NEXTGEN DB"
  picture database-route
  ;;
*)
  echo "unknown scenario $scenario"
  exit 2
  ;;
esac
echo "$scenario: done"
