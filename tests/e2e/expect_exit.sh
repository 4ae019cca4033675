#!/bin/sh
# expect_exit.sh CODE TEXT COMMAND...: runs the command and passes when it
# exits with CODE and its output holds TEXT on exactly one line.
code=$1
text=$2
shift 2
out=$("$@" 2>&1)
got=$?
lines=$(printf '%s\n' "$out" | grep -cF -- "$text")
if [ "$got" -ne "$code" ] || [ "$lines" -ne 1 ]; then
  printf '%s\n' "$out"
  echo "expect_exit: exit $got (wanted $code), \"$text\" on $lines lines (wanted 1)"
  exit 1
fi
