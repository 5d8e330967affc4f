#!/usr/bin/env bash
# Usage: run_apart.sh JOBS LOGDIR LABEL NAME=COMMAND...
# Runs the commands side by side, at most JOBS at once, each in its own process with its output in
# LOGDIR/NAME.log. Then prints each log after "== NAME", in the order given (so the output reads
# as if they had run one after another), and closes with "LABEL: every program passed" or, when
# any failed, "LABEL failed: NAMES" and status 1.
set -uo pipefail
jobs=$1 logdir=$2 label=$3
shift 3
mkdir -p "$logdir"
names=()
for spec in "$@"; do
  name=${spec%%=*}
  names+=("$name")
  rm -f "$logdir/$name.status"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  ( bash -c "${spec#*=}" > "$logdir/$name.log" 2>&1; echo $? > "$logdir/$name.status" ) &
done
wait
failed=
for name in "${names[@]}"; do
  echo "== $name"
  cat "$logdir/$name.log"
  [ "$(cat "$logdir/$name.status" 2>/dev/null)" = 0 ] || failed="$failed $name"
done
if [ -n "$failed" ]; then
  echo "$label failed:$failed"
  exit 1
fi
echo "$label: every program passed"
