#!/bin/sh
# Runs every example session twice in an empty folder laid out as the
# repository (examples/ beside it) and fails when a run fails or a file it
# writes is one git would take up in a clone.
#   examples_ignored.sh ZCHOST GIT SOURCE_DIR WORK_DIR
set -eu
zchost=$1 git=$2 src=$3 work=$4
status=0
for script in "$src"/examples/*.scr; do
  name=$(basename "$script" .scr)
  dir="$work/$name"
  rm -rf "$dir"
  mkdir -p "$dir/examples"
  cp "$src"/examples/* "$dir/examples/"
  # Twice: a second run finds the first one's files and must go through too,
  # keeping them: it ends with status 4, saying so on its last line.
  for run in 1 2; do
    code=0
    (cd "$dir" && "$zchost" "examples/$name.scr" > session.log 2>&1) || code=$?
    if [ "$run" = 2 ] && [ "$code" = 4 ] && tail -n 1 "$dir/session.log" | grep -q '^The drawing was not saved to '; then
      code=0
    fi
    [ "$code" = 0 ] || { echo "$name: run $run failed"; cat "$dir/session.log"; status=1; continue 2; }
  done
  written=$(cd "$dir" && find . -type f ! -path './examples/*' ! -name session.log | sed 's|^\./||')
  [ -n "$written" ] || { echo "$name: wrote nothing"; status=1; }
  for file in $written; do
    if "$git" -C "$src" check-ignore -q --no-index "$file"; then
      echo "$name: $file (ignored)"
    else
      echo "$name: $file is not ignored by git"; status=1
    fi
  done
done
exit $status
