#!/bin/sh
# Every dialog that the menus, tool bars and popups of every kind of view open, met by a close reached past it
# (as the accessibility bridge or a remote script reaches a menu while a modal dialog is shown), on an X server.
# The program's user script (apps/ResultViewer3D/UiScript.h) walks the items the window offers ("walk"): each
# item is chosen in turn, and when it brings a modal window (or a popup) the route is chosen past it, then what
# still stands is closed as its Escape key would close it and the session is made whole again (the project
# opened again when it was closed, the walked view made again). The list of dialogs is the walk's, over each
# kind of view of the box (3D) and of the strip (2D): the model view, a table, the cuts (horizontal, vertical,
# through two points, a structure's cut), their curves, a structures view, the structural forces in volume
# piles and plates (with their wizard shown and closed), a forces view (with its tool window shown and
# closed), the curves manager and the model explorer; one program for all of a project's kinds, an item walked
# over one kind not walked again over the next unless it brought that view's own dialog.
# Findings: a crash or a hang; a dialog that belongs to a window the route closed and still stands after it; a
# dialog that belongs to no window.
#   dialogs_past_close_e2e.sh <ResultViewer3D> <write-sample-project> <picture folder> <route>
# Routes (each kind of view meets the close of its window or of its project; the main window's items all four):
#   project   File > Close active project, over every kind of view of the strip
#   all       File > Close all projects, over the box's model view and a table of it
#   window    Window > Close window, over every kind of view of the box
#   program   File > Exit, and the main window's own close (as the window manager or the bridge closes it): the
#             walk over the box's model view and a table finds the dialogs, then each is opened in a run of its
#             own and the program closed past it, which ends the run
set -eu
program=$1 writer=$2 pictures=$3 route=$4
support=$(cd "$(dirname "$0")/../support" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$pictures" "$work/home"
"$writer" --structures "$work" > /dev/null
box=$work/box.q3d strip=$work/strip.q2dx
out=$work/home/out.txt

# run <script> <last step> [<home> [<project>]]: plays the script on the project (the box unless named; its
# output in <home>/out.txt, err.txt); fails on a hang, a crash or the last step not reached.
run() {
  home=${3:-$work/home}
  project=${4:-$box}
  mkdir -p "$home"
  status=0
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    QVX_UI_SCRIPT="$1" LIBGL_ALWAYS_SOFTWARE=1 MALLOC_PERTURB_=${MALLOC_PERTURB_:-165} \
    timeout -k 10 "${QVX_WALK_LIMIT:-720}" "$support/xvfb-run-private" "$program" --AUTOMATED_TESTS_RUNNING "$project" > "$home/out.txt" \
    2> "$home/err.txt" || status=$?
  [ "$status" -ne 124 ] || { cat "$home/out.txt" "$home/err.txt"; echo "the program hung (ended by the time limit)"; exit 1; }
  [ "$status" -eq 0 ] || { cat "$home/out.txt" "$home/err.txt"; echo "the program ended with $status"; exit 1; }
  grep -qxF "Script: $2" "$home/out.txt" ||
    { cat "$home/out.txt" "$home/err.txt"; echo "the script did not reach: $2"; exit 1; }
}
# findings [<output>]: what the walk printed that must not be.
findings() {
  if grep -E "^(Outlives its window|Belongs to no window|Route not offered):" "${1:-$out}"; then
    echo "findings of the walk ($route)"
    exit 1
  fi
}
# The views walked, each the steps that make it from the project's first view alone (" ; " between steps).
box_views=$(cat <<'VIEWS'
menu Window > Model explorer... ; window FrmModelExplorerTree
menu Tools > Table ; views-count 2
menu Tools > Horizontal cross section ; window TFrmCrossSectionHeight ; press OK ; views-count 2 ; press Close ; gone TFrmCrossSectionHeight
menu Tools > Horizontal cross section ; window TFrmCrossSectionHeight ; press OK ; views-count 2 ; press Close ; gone TFrmCrossSectionHeight ; menu-on Geometry > Show structure on cross section ; pause 800 ; tool Select structures ; view-click 0.5 0.5 ; pause 800 ; view-popup 0.5 0.5 ; popup Structures ; views-count 3
menu Tools > Line cross section ; window TFrmCrossSectionTwoPoints ; press OK ; views-count 2 ; press Close ; gone TFrmCrossSectionTwoPoints
menu Tools > Line cross section ; window TFrmCrossSectionTwoPoints ; press OK ; views-count 2 ; press Close ; gone TFrmCrossSectionTwoPoints ; menu Tools > Cross section curves ; window TSelectStepsForCurves ; tick Loading [Phase_2] ; press OK ; views-count 3
menu Tools > Structures... ; window TSelectStructureForm ; press View ; views-count 2
menu Tools > Structural forces in volume piles ; window TFrmCenterLineWizard ; press Close ; gone TFrmCenterLineWizard ; views-count 2
menu Tools > Structural forces in volume piles ; window TFrmCenterLineWizard
menu Tools > Curves manager... ; window ChartMainForm
VIEWS
)
strip_views=$(cat <<'VIEWS'
menu Tools > Table ; views-count 2
menu Tools > Vertical cross section ; window TFrmCrossSectionPoints ; press OK ; views-count 2 ; press Close ; gone TFrmCrossSectionPoints
menu Tools > Forces view ; window TFrmForceSettingsDialog ; views-count 2
menu Tools > Forces view ; window TFrmForceSettingsDialog ; views-count 2 ; close TFrmForceSettingsDialog ; gone TFrmForceSettingsDialog
menu Tools > Structures... ; window TSelectStructureForm ; press View ; views-count 2
menu Tools > Structural forces in volume plates ; window TFrmCenterLineWizard ; press Close ; gone TFrmCenterLineWizard ; views-count 2
menu Tools > Structural forces in volume plates ; window TFrmCenterLineWizard
VIEWS
)
# walk_script <project> <route> <views>: the walk over the project's first view, then over each of the views.
walk_script() {
  echo "frame"
  echo "walk $1 | $2"
  printf '%s\n' "$3" | while IFS= read -r setup; do
    [ -z "$setup" ] || echo "walk $1 | $2 | $setup"
  done
  echo "close TZirVstMainForm"
}
# walk <route> <scope>: the walk over the box's model view and a table of it ("main"), over every kind of view
# of the box ("box") or of the strip ("strip"), with its findings.
walk() {
  case $2 in
  main) walk_script "$box" "$1" "menu Tools > Table ; views-count 2" > "$work/script.txt" ;;
  box) walk_script "$box" "$1" "$box_views" > "$work/script.txt" ;;
  strip) walk_script "$strip" "$1" "$strip_views" > "$work/script.txt" ;;
  esac
  if [ "$2" = strip ]; then run "$work/script.txt" "close TZirVstMainForm" "$work/home" "$strip"
  else run "$work/script.txt" "close TZirVstMainForm"; fi
  findings
  dialogs=$(grep -c "^Dialog: " "$out" || true)
  # The walk reaches the dialogs of every window (the table's "Find value" and "Filter" among them), and over
  # every kind of view that many more.
  least=20
  [ "$2" = main ] || least=80
  [ "$dialogs" -ge "$least" ] || { cat "$out"; echo "the walk met $dialogs dialogs"; exit 1; }
  grep -q '^Dialog: QDialog "Find value"' "$out" || { echo "the walk did not reach the table's Find value"; exit 1; }
  walks=$(grep -c "^Script: walk-start " "$out" || true)
  echo "dialogs-past-close $route: $dialogs dialogs met over $((walks + 1)) kinds of window"
}

case $route in
# Every kind of view meets a close of its window or of its project; the main window's items meet every route.
project) walk "File > Close active project" strip ;;
all) walk "File > Close all projects" main ;;
window) walk "Window > Close window" box ;;
program)
  walk "-" main
  # Each dialog the walk met, with the steps that opened it and the entry the walk's view was made with.
  python3 - "$out" > "$work/dialogs.txt" <<'PY'
import sys
setup, steps = "-", []
for line in open(sys.argv[1], errors="replace"):
    line = line.rstrip("\n")
    if line.startswith("Script: walk "):
        parts = line.split(" | ")
        setup = parts[2] if len(parts) > 2 else "-"
    elif line.startswith("Script: try "):
        steps.append(line[len("Script: try "):])
    elif line.startswith("Script: soon "):
        steps.append(line[len("Script: "):])
    elif line.startswith("Script: past-dialog"):
        steps = []
    elif line.startswith("Dialog: "):
        print("\t".join([setup] + steps))
PY
  # The two closes of a dialog side by side, each in a home of its own.
  count=0
  while IFS="$(printf '\t')" read -r setup steps; do
    side=0
    for close in "menu-over-modal File > Exit" "close TZirVstMainForm"; do
      side=$((side + 1))
      {
        echo "frame"
        if [ "$setup" != "-" ]; then printf '%s\n' "$setup" | sed 's/ ; /\n/g'; fi
        printf '%s\n' "$steps" | tr '\t' '\n'
        echo "modal"
        echo "$close"
      } > "$work/one$side.txt"
      (run "$work/one$side.txt" "$close" "$work/home$side") > "$work/result$side.txt" 2>&1 &
    done
    failed=0
    wait $! || failed=1
    wait || true
    for side in 1 2; do
      if [ -s "$work/result$side.txt" ]; then
        cat "$work/result$side.txt"
        failed=1
      fi
    done
    [ "$failed" -eq 0 ] || { echo "closing the program past the dialog of: $steps"; exit 1; }
    count=$((count + 2))
  done < "$work/dialogs.txt"
  [ "$count" -ge 40 ] || { cat "$work/dialogs.txt"; echo "only $count closes of the program past a dialog"; exit 1; }
  echo "dialogs-past-close program: the program closed past $((count / 2)) dialogs, twice each"
  ;;
*)
  echo "unknown route: $route"
  exit 1
  ;;
esac
