#!/usr/bin/env bash
# Instructions of one palette edit and one placement of a grid through the
# host program, counted by callgrind (see PERFORMANCE.md, "A palette edit
# and a placement of every garment").
#
#   bash bench/grid_cost.sh ZCHOST GROUP GARMENT KEY VALUE
#   bash bench/grid_cost.sh build/dist/zchost 2 2 ot 780
#
# GROUP and GARMENT are the grid dialog's options by number, the grid is
# placed at 0,0 with the shipped values, then KEY is edited in the palette
# to VALUE + 1, VALUE, VALUE + 1, ... An edit is (the run of 20 edits - the
# run of 2) / 18 of the whole process; a placement is (three placements -
# one) / 2 of the host's command loop.
set -euo pipefail
if [ $# -ne 5 ]; then
  echo "usage: $0 ZCHOST GROUP GARMENT KEY VALUE" >&2
  exit 2
fi
host=$1 group=$2 garment=$3 key=$4 value=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

script() {  # placements edits
  printf 'SelvarGrids\n1 = %s\n2 = %s\n' "$group" "$garment"
  for ((i = 0; i < $1; i++)); do printf 'click 1\n0,0\n'; done
  printf 'cancel\n'
  if (($2 > 0)); then
    printf 'PROPERTIES\nLast\n'
    for ((i = 0; i < $2; i++)); do printf '%s\n%s\n' "$key" $((value + (i % 2 == 0 ? 1 : 0))); done
    printf '\n'
  fi
  printf 'QUIT\n'
}

# Instructions of one run: the whole process, or the calls of one function.
count() {  # name placements edits [function]
  script "$2" "$3" > "$work/$1.scr"
  local toggle=()
  [ $# -ge 4 ] && toggle=("--toggle-collect=$4")
  valgrind --tool=callgrind "${toggle[@]}" --callgrind-out-file="$work/$1.out" "$host" "$work/$1.scr" \
    > "$work/$1.txt" 2> "$work/$1.err"
  if grep -q "not changed" "$work/$1.txt"; then
    echo "$1: the host refused a step; see its output:" >&2
    cat "$work/$1.txt" >&2
    exit 1
  fi
  awk '/^summary:/ {print $2}' "$work/$1.out"
}

edits2=$(count edits2 1 2)
edits20=$(count edits20 1 20)
loop='host::runCommandLoop()'
placed1=$(count placed1 1 0 "$loop")
placed3=$(count placed3 3 0 "$loop")
echo "edit: $(((edits20 - edits2) / 18)) (2 edits $edits2, 20 edits $edits20)"
echo "placement: $(((placed3 - placed1) / 2)) (1 placement $placed1, 3 placements $placed3)"
