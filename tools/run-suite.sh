#!/bin/sh
# run-suite.sh BUILD JOBS
# Runs every suite the build's ctest knows (including the other variants'
# builds it names) and repeats ctest's summary line at the very end, after
# its timing and skip lists, so that the run's result is its last line.
set -u
build=$1
jobs=$2
log=$(mktemp)
status=$(mktemp)
trap 'rm -f "$log" "$status"' EXIT
{ ctest --test-dir "$build" -j "$jobs" --output-on-failure; echo $? >"$status"; } 2>&1 | tee "$log"
st=$(cat "$status")
summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1)
[ -n "$summary" ] && printf '\n%s\n' "$summary"
exit "${st:-1}"
