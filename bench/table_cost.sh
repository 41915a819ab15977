#!/usr/bin/env bash
# Instructions of OPEN per record of a DXF whose one table holds many
# records (layers, blocks, text styles; each used by one entity), through
# the host program, counted by callgrind (see PERFORMANCE.md, "Drawings of
# many records").
#
#   bash bench/table_cost.sh ZCHOST [COUNT...]
#   bash bench/table_cost.sh build/dist/zchost 1000 4000 10000
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 ZCHOST [COUNT...]" >&2
  exit 2
fi
host=$1
shift
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(1000 4000 10000)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-8s %8s %15s %12s\n' table records instructions per-record
for table in layers blocks styles; do
  for n in "${counts[@]}"; do
    file="$work/$table-$n.dxf"
    # The Debian package's interpreter, which has the DXF library.
    /usr/bin/python3 "$here/many_records.py" "$table" "$n" "$file"
    printf 'OPEN\n%s\nQUIT\n' "$file" > "$work/open.scr"
    valgrind --tool=callgrind --toggle-collect='host::openDrawing*' --callgrind-out-file="$work/open.out" \
      "$host" "$work/open.scr" > "$work/open.txt" 2> "$work/open.err"
    if ! grep -q "^Opened " "$work/open.txt"; then
      echo "$table $n: the host did not open it; see its output:" >&2
      cat "$work/open.txt" >&2
      exit 1
    fi
    instructions=$(awk '/^summary:/ {print $2}' "$work/open.out")
    printf '%-8s %8d %15d %12d\n' "$table" "$n" "$instructions" $((instructions / n))
  done
done
