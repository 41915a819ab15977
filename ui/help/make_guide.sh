#!/bin/sh
# Builds the user guide: guide.ms with a section per grid of methods.tsv
# (its measurements from the defaults file) set by groff's PDF output, then
# a page per grid with the host program's own SVG view of it (made into PDF
# by rsvg-convert), joined by pdfunite.
#   make_guide.sh ZCHOST RSVG_CONVERT GROFF PDFUNITE DEFAULTS_INI SOURCE_DIR WORK_DIR OUT_PDF
set -eu
zchost=$1 rsvg=$2 groff=$3 pdfunite=$4 defaults=$5 src=$6 work=$7 out=$8
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# One session that places each grid at the origin, views it and erases it.
grep -v '^#' "$src/methods.tsv" | while IFS='	' read -r stem how section title; do
  set -- $how
  if [ "$1" = DIALOG ]; then
    printf 'SelvarGrids\n1 = %s\n2 = %s\nclick 1\n0,0\ncancel\n' "$2" "$3"
  else
    printf '%s\n%s\n0,0\n' "$1" "$2"
  fi
  printf 'VIEW\n%s.svg\nERASE\nLast\n' "$stem"
done > pictures.scr
echo QUIT >> pictures.scr
ZCHOST_LANGUAGE=en "$zchost" pictures.scr > pictures.log 2>&1

{
  cat "$src/guide.ms"
  grep -v '^#' "$src/methods.tsv" | while IFS='	' read -r stem how section title; do
    set -- $how
    if [ "$1" = DIALOG ]; then place="the grid dialog"; else place="\\f(CW$1\\fP, keyword \\f(CW$2\\fP"; fi
    printf '.NH 2\n%s\n.LP\nPlaced with %s; defaults-file section \\f(CW%s\\fP; measurements (mm):\n' \
      "$title" "$place" "$section"
    printf '.TS\nl l l l l l.\n'
    awk -v want="[$section]" '
      /^\[/ { on = ($0 == want); next }
      on && !/^;/ && /=/ { gsub(/ /, ""); split($0, kv, "="); cells = cells (n % 6 ? "\t" : (n ? "\n" : "")) kv[1] " = " kv[2]; n++ }
      END { print cells }' "$defaults"
    printf '.TE\n'
  done
} > guide-full.ms
"$groff" -k -ms -t -Tpdf -dpaper=a4 -P-pa4 guide-full.ms > text.pdf

# One page per grid: its title over the host's view of it.
grep -v '^#' "$src/methods.tsv" | while IFS='	' read -r stem how section title; do
  [ -s "$stem.svg" ] || { echo "make_guide.sh: no view of $stem" >&2; exit 1; }
  cat > "page-$stem.svg" <<PAGE
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="210mm" height="297mm" viewBox="0 0 210 297">
<rect width="210" height="297" fill="white"/>
<text x="20" y="24" font-family="sans-serif" font-size="7">$title</text>
<image x="20" y="32" width="170" height="245" preserveAspectRatio="xMidYMin meet" xlink:href="$stem.svg"/>
</svg>
PAGE
done
"$rsvg" -f pdf -o pictures.pdf $(grep -v '^#' "$src/methods.tsv" | cut -f1 | sed 's/^/page-/; s/$/.svg/')
"$pdfunite" text.pdf pictures.pdf "$out.tmp"
mv "$out.tmp" "$out"
