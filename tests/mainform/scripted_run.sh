# Shared by the end-to-end scripts that play the program's user script over the samples with structures
# (sourced: `. "$(dirname "$0")/scripted_run.sh"` with the script's own arguments
# <ResultViewer3D> <write-sample-project> <pictures folder> <scenario>).
set -eu
program=$1 writer=$2 pictures=$3 scenario=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$pictures" "$work/home"
"$writer" --structures "$work" > /dev/null
out=$work/out.txt
err=$work/err.txt
xvfb_run="$(dirname "$0")/../support/xvfb-run-private"

# run <script> <program arguments...>: plays the script; fails on a hang, a crash or a step not done.
run() {
  script=$1
  shift
  status=0
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
    QVX_UI_SCRIPT="$script" LIBGL_ALWAYS_SOFTWARE=1 MALLOC_PERTURB_=${MALLOC_PERTURB_:-165} \
    timeout -k 10 240 "$xvfb_run" "$program" --AUTOMATED_TESTS_RUNNING -nosplash "$@" > "$out" 2> "$err" || status=$?
  cat "$out" "$err"
  [ "$status" -ne 124 ] || { echo "the program hung (ended by the time limit)"; exit 1; }
  [ "$status" -eq 0 ] || { echo "the program ended with $status"; exit 1; }
  grep -q "^Script: close TZirVstMainForm" "$out" || { echo "the script did not reach its end"; exit 1; }
}
# said <text>: the run printed a line holding the text.
said() {
  grep -qF -- "$1" "$out" || { echo "expected a line with: $1"; exit 1; }
}
picture() {
  [ -s "$pictures/$1.png" ] || { echo "no picture $1.png"; exit 1; }
}
