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
#   close-active      of two projects the active one closed: the other's view stays a maximised tab, its tool
#                     bar whole
#   damaged-step      a project whose last step file is damaged opens on the step before it, the Steps box marks
#                     that step, and choosing it three times says so each time with the window still answering;
#                     one whose step files are all damaged gives the start page back
#   garbled-step      a step file whose block header in its middle is overwritten: choosing it says once, in
#                     words, that it cannot be read, the project staying at its step, and again when chosen again;
#                     the recent files offer the step shown, never the garbled one
#   animation-damaged-step  File > Create animation... on a project whose last step is cut short and whose step 2 is
#                     garbled in its middle: the cut step not said again, the garbled one said once when found, both
#                     marked unreadable and unticked, and the animation of the other steps made
#   random-session    a random session (random_session.py, seed QVX_RANDOM_SEED, else drawn and printed) on the box
#                     with its structures, its last step cut short and a step in its middle garbled: no crash, no
#                     hang, no error report and no box that comes back by itself
#   escape-closes     Escape closes the model explorer and the news feed
#   no-browser        Help > Visit website without a web browser: the window says so with the page's address, the
#                     terminal stays quiet
#   cascade           Window > Cascade on two views of the box: each takes most of the area, offset by a title bar
#   camera-redraw     the tool bar's "Reset view" after a pan and its "Zoom out" after a zoom draw the view on the
#                     screen at once, without the pointer over it
#   command-sets      a step and a scale factor set on the view's plot from the command line: the title, the
#                     Steps box, the legend and the picture show them at once
#   command-line-start the box named on the command line: its window, menus, tools and shortcuts as when it is
#                     opened from the File menu, no key bound twice in either
#   paint-fault       the table's grid fails each time it is painted: the error report comes once, the window
#                     goes on without painting the grid again, and the table window fills anew from its menu
#   several-projects  three files named on the command line: both projects open, the other file is named
#   database-route    the box opened from its project database shows its results as on the files route, its
#                     view and table captioned with the project's name and step
#   open-twice        the box named on the command line, then opened again from File > Open (its name written
#                     with "./" in it) and by Ctrl+O: its window is shown and said to be open already, no second
#                     project
#   command-cut       a cross section made by the text command: its tool bar as when made from the Tools menu (the
#                     steps' toggle, the curves manager and the animation enabled) without its tab clicked
#   dialog-close      a table's Find value and Filter dialogs left open while menus reached past them (as the
#                     accessibility bridge or a remote script reaches them) close its window, its project and the
#                     main window: the dialog goes first, the window after it, no crash; and while another project
#                     is opened or another window chosen past them: the dialog goes with its window's tab
set -eu
program=$1 writer=$2 pictures=$3 scenario=$4
support=$(cd "$(dirname "$0")/../support" && pwd)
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
    timeout -k 10 240 "$support/xvfb-run-private" "$program" --AUTOMATED_TESTS_RUNNING "$@" > "$out" 2> "$err" || status=$?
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
menu Mesh > Table of quality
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
command-cut)
  cat > "$work/script.txt" <<SCRIPT
frame
form-command ACTIVEPROJECT.ADDCROSSSECTIONVIEW "cstHorizontal 1.5"
view-caption cross section A-A*
pause 500
controls
grab TZirVstMainForm $pictures/command-cut.png
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  said "Control: tbStepPhases enabled"
  said "Control: actCurvesManager enabled"
  ;;
open-twice)
  cat > "$work/script.txt" <<SCRIPT
frame
view-caption Deformed mesh
menu File > Open project...
open-file $work/./box.q3d
answer OK
pause 500
views-count 1
activate-window TZirVstMainForm
key Ctrl+O
open-file $box
answer OK
pause 500
views-count 1
views
grab TZirVstMainForm $pictures/open-twice.png
close TZirVstMainForm
SCRIPT
  (cd "$work" && run "$work/script.txt" box.q3d)
  said 'Asked: The project "box" is open already: its window is shown.'
  ;;
dialog-close)
  # The box opened again from the File menu, its table shown and the table's Find value dialog open.
  reopen_with_find_open() {
    printf '%s\n' "menu File > Open project..." "open-file $box" "view-caption Deformed mesh" "menu Tools > Table" \
      "view-caption Table of total displacements" "menu Tools > Find value" "window TTableSearchForm"
  }
  cat > "$work/script.txt" <<SCRIPT
frame
menu Tools > Table
view-caption Table of total displacements
menu Tools > Find value
window TTableSearchForm
grab-screen $pictures/dialog-close-find.png
menu-over-modal Window > Close window
gone TTableSearchForm
views-count 1
menu Tools > Table
view-caption Table of total displacements
menu Tools > Filter
window TFilterForm
menu-over-modal File > Close active project
gone TFilterForm
views-count 0
window frmQuickStart
close frmQuickStart
pause 500
$(reopen_with_find_open)
menu-over-modal File > Close all projects
gone TTableSearchForm
views-count 0
window frmQuickStart
close frmQuickStart
pause 500
$(reopen_with_find_open)
menu-over-modal File > Open project...
open-file $strip
view-caption strip
gone TTableSearchForm
grab-screen $pictures/dialog-close-other-project.png
menu Window > 2 box - Calculation results, Loading [Phase_2] (2/5), Table of total displacements
view-caption Table of total displacements
menu Tools > Filter
window TFilterForm
menu-over-modal Window > 3 strip - Calculation results, Loading [Phase_2] (2/5), Deformed mesh |u|
gone TFilterForm
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  said "Script: gone TFilterForm"
  picture dialog-close-find
  picture dialog-close-other-project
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
controls
grab TZirVstMainForm $pictures/close-active.png
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  # The box's view that stays: the current tab, maximised, with the program's icon, and its tool bar's button of
  # the forces in volume piles.
  said "View: box - Calculation results, Loading [Phase_2] (2/5), Deformed mesh |u| | maximized=1 tabbed=1 icon=program"
  said "Control: btnSoilStructureForces enabled"
  picture close-active
  ;;
damaged-step)
  head -c 1000 "$work/box.q3dat/data.005" > "$work/step5" && mv "$work/step5" "$work/box.q3dat/data.005"
  # The phase list goes to step 4 for the last phase. Step 5 chosen in the step list, twice with the down arrow
  # and once in its drop-down: each time said once, the project staying at step 4; then step 3 is shown, the
  # window answering.
  cat > "$work/script.txt" <<SCRIPT
answer OK
frame
view-caption Loading [Phase_2] (2/4), Deformed mesh
views
combo cbSteps
grab TZirVstMainForm $pictures/damaged-step.png
button udStepsUp
view-caption Excavation [Phase_1] (1/2)
button udStepsDown
view-caption Loading [Phase_2] (2/4)
button tbStepPhases
combo cbSteps
button udStepsDown
answer OK
pause 300
pick cbSteps Step 5
answer OK
pause 300
button udStepsDown
answer OK
pause 300
combo cbSteps
grab TZirVstMainForm $pictures/damaged-step-list.png
button udStepsUp
view-caption Loading [Phase_2] (2/3), Deformed mesh
views
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  said "data.005\" is damaged"
  said "Asked: Step 5 could not be read; the project is shown at step 4."
  # One box on opening: the step the project is shown at and why.
  [ "$(sed -n '1,/^Script: frame/p' "$out" | grep -c '^Asked:')" -eq 1 ] ||
    { echo "opening the damaged project brought more than one box"; exit 1; }
  said "Combo: cbSteps: Loading [Phase_2] (Step 5 cannot be read; step 4 shown)"
  said "Entry: Step 5 (Loading [Phase_2]) cannot be read (grey)"
  said "Combo: cbSteps: Step 4 (Loading [Phase_2])"
  said "View: box - Calculation results, Loading [Phase_2] (2/3), Deformed mesh |u|"
  [ "$(grep -c "^Asked: Step 5 cannot be read; the project stays at step 4." "$out")" -eq 3 ] ||
    { echo "choosing the damaged step did not say so once each time"; exit 1; }
  not_said "An error occurred"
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
random-session)
  seed=${QVX_RANDOM_SEED:-$(od -An -N2 -tu2 /dev/urandom | tr -d ' ')}
  echo "random-session: seed $seed (QVX_RANDOM_SEED=$seed repeats it)"
  "$writer" --structures "$work/structures" > /dev/null
  box=$work/structures/box.q3d
  head -c 1000 "$work/structures/box.q3dat/data.005" > "$work/step5" && mv "$work/step5" "$work/structures/box.q3dat/data.005"
  python3 - "$work/structures/box.q3dat/data.002" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
at = data.index(b"$$UTOT")
data[at:at + 16] = bytes(range(0xE0, 0xF0))
open(path, "wb").write(data)
PY
  { printf 'answer OK\n'; python3 "$(dirname "$0")/random_session.py" --seed "$seed" \
      --actions "${QVX_RANDOM_ACTIONS:-120}"; } > "$work/script.txt"
  run "$work/script.txt" "$box"
  not_said "Dismissed: Error"
  not_said "An error occurred"
  if grep -q "Recursive repaint" "$err"; then
    echo "a window painted itself again while it painted (seed $seed)"
    exit 1
  fi
  not_said "Shortcut twice"
  if grep -q "Ambiguous shortcut" "$err"; then
    echo "a key had two owners (seed $seed)"
    exit 1
  fi
  echo "random-session: $(grep -c '^Script: ' "$out") steps, $(grep -c '^Skipped: ' "$out") skipped, $(grep -c '^Dismissed: ' "$out") boxes answered (seed $seed)"
  ;;
animation-damaged-step)
  head -c 1000 "$work/box.q3dat/data.005" > "$work/step5" && mv "$work/step5" "$work/box.q3dat/data.005"
  # Step 2 garbled in its middle: nothing is known of it until the steps' information is read for the dialog.
  python3 - "$work/box.q3dat/data.002" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
at = data.index(b"$$UTOT")
data[at:at + 16] = bytes(range(0xE0, 0xF0))
open(path, "wb").write(data)
PY
  cat > "$work/script.txt" <<SCRIPT
answer OK
frame
menu File > Create animation...
answer OK
window FrmAnimationSettings
expand-line Loading [Phase_2]
expand-line Excavation [Phase_1]
lines StepTree
grab FrmAnimationSettings $pictures/animation-damaged-step.png
press OK
answer No
pause 500
gone FrmAnimationNotification
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  # Step 5 said at the start, step 2 once when found; neither again.
  [ "$(grep -c "data.005\" is damaged" "$out")" -eq 1 ] || { echo "step 5 was said again"; exit 1; }
  [ "$(grep -c "data.002\" is damaged" "$out")" -eq 1 ] || { echo "step 2 was not said once"; exit 1; }
  said "Asked: Step 2 cannot be read; the project stays at step 4."
  said "Lines: whole"
  said "Line:   Step 5 (cannot be read) [ ] (grey)"
  said "Line:   Step 2 (cannot be read) [ ] (grey)"
  # A step's time goes with its name, not under the phases' "Starts from".
  said "Line:   Step 4 (t = 5.00 day) [x]"
  said "Line: Loading [Phase_2] [x]"
  said "Asked: Animation is finished and saved as $work/box.avi."
  [ -s "$work/box.avi" ] || { echo "no animation"; exit 1; }
  if command -v ffprobe > /dev/null; then
    frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 \
      "$work/box.avi")
    [ "$frames" -eq 4 ] || { echo "the animation has $frames frames, not one a readable step"; exit 1; }
  fi
  picture animation-damaged-step
  ;;
garbled-step)
  python3 - "$work/box.q3dat/data.003" <<'PY'
import sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
at = data.index(b"$$UTOT")
data[at:at + 16] = bytes([0xD7, 0x47, 0x67, 0xA9, 0x30, 0x81, 0x9F, 0xEE, 0x12, 0x00, 0xC3, 0xA7, 0x55, 0x01, 0xFE, 0x7F])
open(path, "wb").write(data)
PY
  cat > "$work/script.txt" <<SCRIPT
frame
lines ModelExplorer
button tbStepPhases
pick cbSteps Step 3
answer OK
pause 500
views
combo cbSteps
pick cbSteps Step 3
answer OK
pause 500
views
lines ModelExplorer
grab TZirVstMainForm $pictures/garbled-step.png
menu File > Close all projects
window frmQuickStart
grab frmQuickStart $pictures/garbled-step-start.png
close frmQuickStart
pause 300
menus
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  [ "$(grep -c "^Asked: Step 3 cannot be read; the project stays at step 5." "$out")" -eq 2 ] ||
    { echo "choosing the garbled step did not say so once each time"; exit 1; }
  said "is damaged: Invalid header found in binary file: the block header at byte"
  said "Entry: Step 3 (Loading [Phase_2]) cannot be read (grey)"
  said "View: box - Calculation results, Loading [Phase_2] (2/5), Deformed mesh |u|"
  said "box.q3d (step 005)"
  not_said "(step 003)"
  not_said "Reload step"
  # The explorer as it was: the refused step ticks nothing.
  [ "$(grep -c '^Line: Nodes \[ \]' "$out")" -eq 2 ] || { echo "the refused step changed the explorer's nodes"; exit 1; }
  [ "$(grep -c '^Line: Stress points \[ \]' "$out")" -eq 2 ] ||
    { echo "the refused step changed the explorer's stress points"; exit 1; }
  # No byte of the damaged header reaches a message.
  if LC_ALL=C grep -n "^Asked:" "$out" | LC_ALL=C grep -q '[^ -~]'; then
    echo "a message quotes the file's bytes"
    exit 1
  fi
  picture garbled-step
  picture garbled-step-start
  ;;
paint-fault)
  cat > "$work/script.txt" <<SCRIPT
frame
menu Tools > Table
view-caption Table of total displacements
activate Table of total displacements
paint-fault TableGrid
window TFrmBugReport
grab TFrmBugReport $pictures/paint-fault-report.png
answer Continue application
pause 1000
gone TFrmBugReport
menu Mesh > Table of quality
view-caption Table of quality
pause 500
gone TFrmBugReport
views
grab TZirVstMainForm $pictures/paint-fault.png
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  [ "$(grep -c "^Paint failed: TableGrid" "$out")" -eq 1 ] || { echo "the failing grid was painted again"; exit 1; }
  [ "$(grep -c "^Asked: Error" "$out")" -eq 1 ] || { echo "the error was not reported once"; exit 1; }
  # Said as the user sees it: the window by its caption, not an object's name.
  said 'could not be drawn: it is not drawn any more, and the window may show it incomplete. List index out of bounds (5)'
  said 'A part of the window "box - Calculation results, Loading [Phase_2] (2/5), Table of total displacements"'
  not_said "TableGrid failed"

  said "View: box - Calculation results, Loading [Phase_2] (2/5), Table of quality"
  picture paint-fault-report
  picture paint-fault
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
escape-closes)
  cat > "$work/script.txt" <<SCRIPT
frame
menu Window > Model explorer...
window FrmModelExplorerTree
activate-window FrmModelExplorerTree
key Escape
gone FrmModelExplorerTree
menu Help > News Feed
window TfrmNewsFeed
activate-window TfrmNewsFeed
key Escape
gone TfrmNewsFeed
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  ;;
no-browser)
  # The desktop opener's only browser is one that fails.
  export BROWSER=false
  unset XDG_CURRENT_DESKTOP DESKTOP_SESSION || true
  cat > "$work/script.txt" <<SCRIPT
frame
menu Help > Visit website
window QMessageBox
grab QMessageBox $pictures/no-browser.png
answer OK
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  said "Asked: No web browser could be started for https://"
  grep "^Asked: No web browser" "$out" | grep -q "/products/brands/quelto" || { echo "no address in the message"; exit 1; }
  if grep "^Asked: No web browser" "$out" | grep -q "[^:]//"; then
    echo "the address has a double slash"
    exit 1
  fi
  if grep -q "xdg-open" "$err"; then
    echo "the desktop opener's messages reached the terminal"
    exit 1
  fi
  picture no-browser
  ;;
cascade)
  cat > "$work/script.txt" <<SCRIPT
frame
menu Window > Duplicate model view
views-count 2
pause 300
menu Window > Cascade
pause 500
view-places
grab TZirVstMainForm $pictures/cascade.png
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  # Each window wholly in the area, at least two thirds of its width and height, the two at different places.
  sed -n 's/^Place: .* | \([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\) in \([0-9]*\)x\([0-9]*\)$/\1 \2 \3 \4 \5 \6/p' "$out" \
    > "$work/places.txt"
  [ "$(wc -l < "$work/places.txt")" -eq 2 ] || { echo "not two cascaded views"; exit 1; }
  awk '{ if ($1 * 3 < $5 * 2 || $2 * 3 < $6 * 2 || $3 + $1 > $5 || $4 + $2 > $6) bad = 1; at[$3 "," $4] = 1 }
       END { n = 0; for (p in at) n++; exit bad || n != 2 }' "$work/places.txt" ||
    { echo "the cascaded views are not each most of the area, offset from each other"; cat "$work/places.txt"; exit 1; }
  picture cascade
  ;;
camera-redraw)
  cat > "$work/script.txt" <<SCRIPT
frame
pause 300
screen-view $work/start.png
button btnPan
view-drag 0.5 0.5 0.6 0.6
pause 300
screen-view $work/panned.png
button btnZoomRes
pause 500
screen-view $work/reset.png
button btnZoomIn
view-drag 0.3 0.3 0.6 0.6
pause 300
screen-view $work/zoomed.png
button btnZoomOut
pause 500
screen-view $work/zoomed-out.png
grab TZirVstMainForm $pictures/camera-redraw.png
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  cmp -s "$work/start.png" "$work/panned.png" && { echo "the pan did not move the view"; exit 1; }
  cmp -s "$work/start.png" "$work/zoomed.png" && { echo "the zoom did not change the view"; exit 1; }
  cmp -s "$work/start.png" "$work/reset.png" || { echo "the view on the screen was not drawn after Reset view"; exit 1; }
  cmp -s "$work/start.png" "$work/zoomed-out.png" ||
    { echo "the view on the screen was not drawn after Zoom out"; exit 1; }
  picture camera-redraw
  ;;
command-sets)
  cat > "$work/script.txt" <<SCRIPT
frame
menu View > Command line
pause 300
grab-view $work/before.png
command set Plot_1.Step Step_1
view-caption Excavation [Phase_1] (1/1), Deformed mesh
combo cbSteps
pause 300
grab-view $work/step.png
command set Plot_1.ScaleFactor 5
pause 500
grab-view $work/scaled.png
grab TZirVstMainForm $pictures/command-sets.png
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  said "Combo: cbSteps: Excavation [Phase_1] (Step 2)"
  # Each set changed what the view draws.
  for pair in "before step" "step scaled"; do
    set -- $pair
    if cmp -s "$work/$1.png" "$work/$2.png"; then
      echo "the view still shows what it showed before \"$2\" was set"
      exit 1
    fi
  done
  picture command-sets
  ;;
command-line-start)
  # What the window offers once the view is there, printed at once (no later activation of the view to help).
  offers="menus
controls
shortcuts
key Ctrl+E
key Ctrl+W
pause 300"
  cat > "$work/script.txt" <<SCRIPT
view-caption Deformed mesh
$offers
grab TZirVstMainForm $pictures/command-line-start.png
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "$box"
  # The recent files differ between the two starts.
  grep -E "^(Menu|Control|Shortcut)" "$out" | grep -v "^Menu: File > [0-9]" > "$work/named.txt"
  cp "$err" "$work/named-err.txt"
  cat > "$work/script.txt" <<SCRIPT
window frmQuickStart
close frmQuickStart
pause 300
menu File > Open project...
open-file $box
view-caption Deformed mesh
$offers
grab TZirVstMainForm $pictures/menu-start.png
close TZirVstMainForm
SCRIPT
  run "$work/script.txt"
  grep -E "^(Menu|Control|Shortcut)" "$out" | grep -v "^Menu: File > [0-9]" > "$work/opened.txt"
  diff "$work/named.txt" "$work/opened.txt" ||
    { echo "the window started with the project differs from the one that opened it from the menu"; exit 1; }
  for file in "$work/named-err.txt" "$err"; do
    if grep -q "Ambiguous shortcut" "$file"; then
      echo "a key is bound twice"
      exit 1
    fi
  done
  grep -qx "Shortcuts: each bound once" "$work/named.txt" || { echo "a key is bound twice"; exit 1; }
  grep -qx "Menu: File > Create animation..." "$work/named.txt" || { echo "no Create animation"; exit 1; }
  grep -qx "Menu: Window > Duplicate model view" "$work/named.txt" || { echo "no Duplicate model view"; exit 1; }
  grep -qx "Control: tbStepPhases enabled" "$work/named.txt" || { echo "the Steps button is grey"; exit 1; }
  grep -qx "Control: actCurvesManager enabled" "$work/named.txt" || { echo "the curves manager is grey"; exit 1; }
  picture command-line-start
  picture menu-start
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
