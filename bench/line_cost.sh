#!/usr/bin/env bash
# Instructions the host spends on one line of a script, counted by
# callgrind (see PERFORMANCE.md, "A script's line"): a comment line of
# Polish text in UTF-8, and the same line in ANSI_1250 (not UTF-8: read in
# the code page of the Polish session), each read, echoed and passed over
# at the command prompt.
#
#   bash bench/line_cost.sh ZCHOST
#
# A line is (the run of 2200 lines - the run of 200) / 2000 of the whole
# process.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 ZCHOST" >&2
  exit 2
fi
host=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Instructions of a run of `lines` copies of the line `text`.
count() {  # name lines text
  for ((i = 0; i < $2; i++)); do printf '%s\n' "$3"; done > "$work/$1.scr"
  ZCHOST_LANGUAGE=pl valgrind --tool=callgrind --callgrind-out-file="$work/$1.out" "$host" --no-modules \
    "$work/$1.scr" > "$work/$1.txt" 2> "$work/$1.err"
  awk '/^summary:/ {print $2}' "$work/$1.out"
}

utf8='; spódnica z koła, długość 640, źle zszyta część'
cp1250=$(printf '%s' "$utf8" | iconv -f UTF-8 -t CP1250)
for kind in utf8 cp1250; do
  few=$(count "$kind-few" 200 "${!kind}")
  many=$(count "$kind-many" 2200 "${!kind}")
  echo "$kind line: $(((many - few) / 2000)) (200 lines $few, 2200 lines $many)"
done
