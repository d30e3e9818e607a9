#!/bin/sh
# The windows of the program's start as they come on an X server, from the
# program's window log (QVX_WINDOW_LOG): the splash shows painted and stays until
# the main window stands painted in its place; no window is shown before it
# paints (between a window's show and its first paint nothing else comes on the
# screen, no view and no other window); the main window's native window is made
# once; "-nosplash" starts without the splash. Three starts: on the sample box,
# without a project (the start page), and on the box with -nosplash.
#   start_windows_e2e.sh <ResultViewer3D> <write-sample-project>
set -eu
program=$1 writer=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"
"$writer" --only=box "$work" > /dev/null

# start <name> <script steps> <program arguments...>: one start, its window log in $work/<name>.log.
start() {
  name=$1 steps=$2
  shift 2
  printf '%s\nclose TZirVstMainForm\n' "$steps" > "$work/$name.txt"
  status=0
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
    QVX_UI_SCRIPT="$work/$name.txt" QVX_WINDOW_LOG="$work/$name.log" LIBGL_ALWAYS_SOFTWARE=1 \
    timeout -k 10 240 "$(dirname "$0")/../support/xvfb-run-private" "$program" --AUTOMATED_TESTS_RUNNING "$@" > "$work/out.txt" 2>&1 || status=$?
  echo "--- $name"
  cat "$work/out.txt" "$work/$name.log"
  [ "$status" -eq 0 ] || { echo "the program ended with $status"; exit 1; }
  grep -q "^Script: close TZirVstMainForm" "$work/out.txt" || { echo "$name: the script did not reach its end"; exit 1; }
}

# shown_painted <name>: each window shown paints before anything else of another window happens.
shown_painted() {
  awk -v start="$1" '
    $2 == "show" { if (waiting != "") { print start ": " waiting " was not painted before " $2 " of " $3 " " $4; bad = 1 }
                   waiting = $3 " " $4; next }
    $2 == "paint" && waiting == $3 " " $4 { waiting = ""; next }
    waiting != "" && $3 " " $4 != waiting { print start ": " waiting " was not painted before " $2 " of " $3 " " $4; bad = 1
                                            waiting = "" }
    END { if (waiting != "") { print start ": " waiting " never painted"; bad = 1 } exit bad }' "$work/$1.log"
}

# made_once <name>: the main window's native window is made once (not made anew when its first view comes).
made_once() {
  count=$(grep -c " native QMainWindow TZirVstMainForm " "$work/$1.log" || true)
  [ "$count" -eq 1 ] || { echo "$1: the main window's native window was made $count times"; exit 1; }
}

# splash_until_main <name>: the splash showed painted and went after the main window's first paint.
splash_until_main() {
  awk -v start="$1" '
    $2 == "paint" && $4 == "frmSplash" { splash = 1 }
    $2 == "paint" && $4 == "TZirVstMainForm" && !main { main = 1; if (!splash) { print start ": no splash painted before the main window"; bad = 1 } }
    $2 == "hide" && $4 == "frmSplash" && !main { print start ": the splash went before the main window painted"; bad = 1 }
    END { if (!splash) { print start ": no splash was shown"; bad = 1 } exit bad }' "$work/$1.log"
}

start box "frame" "$work/box.q3d"
shown_painted box
made_once box
splash_until_main box
grep -q " view QMdiSubWindow " "$work/box.log" || { echo "box: no view window was shown"; exit 1; }

start start-page "window frmQuickStart"
shown_painted start-page
made_once start-page
splash_until_main start-page

start no-splash "frame" -nosplash "$work/box.q3d"
shown_painted no-splash
made_once no-splash
if grep -q "frmSplash" "$work/no-splash.log"; then
  echo "no-splash: the splash was shown"
  exit 1
fi
echo "The start's windows came painted"
