# Runs one command over many names side by side, as the benchmark smoke stage of
# scripts/test and the fuzz smoke run of scripts/fuzz do. Sourced, not run.
#
#   side_by_side <jobs> <folder> <command> <name...>
#       runs `<command> <name>` for every name, at most <jobs> at once, in the
#       order given (the slow ones first, as the caller orders them); each run
#       writes what it prints into <folder>/<name>.report and its exit status
#       into <folder>/<name>.rc. Returns once all have ended.
#   side_by_side_report <folder> <name>
#       prints the report of one run; fails when the run failed (or left no
#       status).
side_by_side() {
  local jobs=$1 folder=$2 command=$3 name running=0
  shift 3
  mkdir -p "$folder"
  for name in "$@"; do
    if [ "$running" -ge "$jobs" ]; then
      wait -n
      running=$((running - 1))
    fi
    (
      "$command" "$name" >"$folder/$name.report" 2>&1
      echo $? >"$folder/$name.rc"
    ) &
    running=$((running + 1))
  done
  wait
}

side_by_side_report() {
  cat "$1/$2.report"
  [ "$(cat "$1/$2.rc" 2>/dev/null)" = 0 ]
}
