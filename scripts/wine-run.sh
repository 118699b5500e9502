#!/usr/bin/env bash
# Runs one Windows program under wine for CTest (the cross build's test
# emulator), inside a session of scripts/wine-session.sh.
#
# Now and then wine ends at once, with a failing status and without a word,
# before the program has run at all (seen about once in a full run of the
# window's 700 tests). Every test program says something when it runs (a
# GoogleTest program prints its banner before its first test), so a failing
# status with no output at all means the program never started: it is
# started again, at most twice, with a note on standard error. A program
# that ran and failed is never run again.
set -uo pipefail

out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

for attempt in 1 2 3; do
  # Standard input passes straight through: a program that never started
  # has read none of it.
  wine "$@" >"$out" 2>"$err"
  status=$?
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ]; then
    break
  fi
  echo "wine-run: wine ended with status $status before $1 said anything (start $attempt of 3)" >&2
done
cat "$out"
cat "$err" >&2
exit "$status"
