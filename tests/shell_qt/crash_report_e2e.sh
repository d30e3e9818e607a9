#!/bin/sh
# A fatal signal ends the program's window run with its call stack on the error
# output and in the dump file of the user's data folder; the next start reports
# that the last run ended on it, and the dump is gone after that.
#   crash_report_e2e.sh <ResultViewer3D> <write-sample-project>
set -eu
program=$1 writer=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"
"$writer" --only=box "$work" > /dev/null
run() {
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" LIBGL_ALWAYS_SOFTWARE=1 \
    "$(dirname "$0")/../support/xvfb-run-private" "$@"
}
dump="$work/home/data/ResultViewer3D/crash-stack.dump"
# The program with its window up; the script's "list" step tells when the window is shown.
printf 'frame\nlist\npause 60000\n' > "$work/script.txt"
( QVX_UI_SCRIPT="$work/script.txt" run "$program" "$work/box.q3d" --AUTOMATED_TESTS_RUNNING > "$work/out1.txt" 2> "$work/err1.txt" ) &
waited=0
until grep -q '^Script: list' "$work/out1.txt" 2> /dev/null; do
  sleep 0.2; waited=$((waited + 1))
  [ "$waited" -lt 600 ] || { cat "$work/out1.txt" "$work/err1.txt"; echo "the window did not come up"; exit 1; }
done
pid=$(pgrep -n -f "^$program $work/box.q3d") || { echo "the program's process is not found"; exit 1; }
kill -SEGV "$pid"
wait || true
grep -q '^Fatal signal: SIGSEGV' "$work/err1.txt" || { cat "$work/err1.txt"; echo "no report of the signal"; exit 1; }
[ -s "$dump" ] || { echo "no call stack was kept in $dump"; exit 1; }
run "$program" --exit-when-shown --AUTOMATED_TESTS_RUNNING "$work/box.q3d" > "$work/out2.txt" 2> "$work/err2.txt" || true
grep -q 'the last run ended on a fatal signal' "$work/err2.txt" || { cat "$work/err2.txt"; echo "the next start said nothing"; exit 1; }
[ ! -s "$dump" ] || { echo "the dump outlived the start that reported it"; exit 1; }
echo "crash report: the signal's call stack reported and kept for the next start"
