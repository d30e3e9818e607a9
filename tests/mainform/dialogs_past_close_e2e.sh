#!/bin/sh
# Every dialog that the main window's menus, tool bars and its view's popup open, met by a close reached past it
# (as the accessibility bridge or a remote script reaches a menu while a modal dialog is shown), on an X server.
# The program's user script (apps/ResultViewer3D/UiScript.h) walks the items the window offers ("walk"): each
# item is chosen in turn, and when it brings a modal window the route is chosen past it, then what still stands
# is closed as its Escape key would close it and the session is made whole again (the project opened again when
# it was closed). The list of dialogs is the walk's, over the box's model view and over a table of it.
# Findings: a crash or a hang; a dialog that belongs to a window the route closed and still stands after it; a
# dialog that belongs to no window.
#   dialogs_past_close_e2e.sh <ResultViewer3D> <write-sample-project> <picture folder> <route>
# Routes:
#   project   File > Close active project
#   all       File > Close all projects
#   window    Window > Close window
#   program   File > Exit, and the main window's own close (as the window manager or the bridge closes it): the
#             walk finds the dialogs, then each is opened in a run of its own and the program closed past it,
#             which ends the run
set -eu
program=$1 writer=$2 pictures=$3 route=$4
support=$(cd "$(dirname "$0")/../support" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$pictures" "$work/home"
"$writer" --structures "$work" > /dev/null
box=$work/box.q3d
out=$work/home/out.txt

# run <script> <last step> [<home>]: plays the script on the box (its output in <home>/out.txt, err.txt); fails
# on a hang, a crash or the last step not reached.
run() {
  home=${3:-$work/home}
  mkdir -p "$home"
  status=0
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    QVX_UI_SCRIPT="$1" LIBGL_ALWAYS_SOFTWARE=1 MALLOC_PERTURB_=${MALLOC_PERTURB_:-165} \
    timeout -k 10 240 "$support/xvfb-run-private" "$program" --AUTOMATED_TESTS_RUNNING "$box" > "$home/out.txt" \
    2> "$home/err.txt" || status=$?
  [ "$status" -ne 124 ] || { cat "$home/out.txt" "$home/err.txt"; echo "the program hung (ended by the time limit)"; exit 1; }
  [ "$status" -eq 0 ] || { cat "$home/out.txt" "$home/err.txt"; echo "the program ended with $status"; exit 1; }
  grep -qxF "Script: $2" "$home/out.txt" ||
    { cat "$home/out.txt" "$home/err.txt"; echo "the script did not reach: $2"; exit 1; }
}
# findings: what the walk printed that must not be.
findings() {
  if grep -E "^(Outlives its window|Belongs to no window|Route not offered):" "$out"; then
    echo "findings of the walk ($route)"
    exit 1
  fi
}
# walk <route>: the walk over the model view, then over a table of it.
walk() {
  cat > "$work/script.txt" <<SCRIPT
frame
walk $box | $1
menu Tools > Table
views-count 2
walk $box | $1 | Tools > Table
close TZirVstMainForm
SCRIPT
  run "$work/script.txt" "close TZirVstMainForm"
  findings
  dialogs=$(grep -c "^Dialog: " "$out" || true)
  # The walk reaches the dialogs of both windows (the table's "Find value" and "Filter" among them).
  [ "$dialogs" -ge 20 ] || { cat "$out"; echo "the walk met $dialogs dialogs"; exit 1; }
  grep -q '^Dialog: QDialog "Find value"' "$out" || { echo "the walk did not reach the table's Find value"; exit 1; }
  echo "dialogs-past-close $route: $dialogs dialogs met"
}

case $route in
project) walk "File > Close active project" ;;
all) walk "File > Close all projects" ;;
window) walk "Window > Close window" ;;
program)
  walk "-"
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
        if [ "$setup" != "-" ]; then printf '%s\n%s\n' "menu $setup" "views-count 2"; fi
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
