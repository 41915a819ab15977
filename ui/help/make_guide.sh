#!/bin/sh
# Builds the user guide: guide.ms followed by the section of every garment
# (selvar_guide_sections: its measurement tables from the dialog's and the
# palette's data rows, where its base point lies, its picture as the host
# draws it) set by groff's PDF output, then the picture pages made into PDF
# by rsvg-convert, joined by pdfunite.
#   make_guide.sh SECTIONS_TOOL DIST RSVG_CONVERT GROFF PDFUNITE SOURCE_DIR WORK_DIR OUT_PDF
set -eu
tool=$1 dist=$2 rsvg=$3 groff=$4 pdfunite=$5 src=$6 work=$7 out=$8
rm -rf "$work"
mkdir -p "$work"
"$tool" "$dist" "$work"
cd "$work"
cat "$src/guide.ms" sections.ms > guide-full.ms
"$groff" -k -ms -t -Tpdf -dpaper=a4 -P-pa4 guide-full.ms > text.pdf
"$rsvg" -f pdf -o pictures.pdf $(cat pages.txt)
"$pdfunite" text.pdf pictures.pdf "$out.tmp"
mv "$out.tmp" "$out"
