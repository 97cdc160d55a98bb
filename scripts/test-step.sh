#!/usr/bin/env bash
# Runs one step of ./scripts/test.sh: test-step.sh NAME COMMAND [ARGUMENT...]. What the command
# prints goes to build-logs/NAME.log; the step's line says whether it passed and how long it
# took, and a failed step shows the end of its log. Exits with the command's exit code.
set -uo pipefail
cd "$(dirname "$0")/.."
name=$1
shift
mkdir -p build-logs
log=build-logs/$name.log
start=$SECONDS
"$@" >"$log" 2>&1
status=$?
if [[ $status -eq 0 ]]; then
  echo "== $name: ok ($((SECONDS - start)) s)"
else
  echo "== $name: FAILED (exit code $status after $((SECONDS - start)) s); the end of $log:"
  tail -n 40 "$log" | sed 's/^/   /'
fi
exit "$status"
