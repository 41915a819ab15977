#!/bin/sh
# Builds the user guide: guide.ms followed by the section of every garment
# (selvar_guide_sections: its measurement tables from the dialog's and the
# palette's data rows, where its base point lies, its picture as the host
# draws it) set by groff's PDF output, then the picture pages made into PDF
# by rsvg-convert, joined by pdfunite.
# groff's own PDF fonts have no Polish letters: the text is set in Type 1
# fonts that have them (Debian's URW fonts), described for groff by
# afmtodit and embedded, so that the PDF's text reads, searches and copies
# as the letters themselves.
#   make_guide.sh SECTIONS_TOOL DIST RSVG_CONVERT GROFF PDFUNITE SOURCE_DIR WORK_DIR OUT_PDF AFMTODIT FONT_DIR GROFF_FONT_DIR
set -eu
tool=$1 dist=$2 rsvg=$3 groff=$4 pdfunite=$5 src=$6 work=$7 out=$8 afmtodit=$9
shift 9
fonts=$1 groff_fonts=$2
rm -rf "$work"
mkdir -p "$work/font/devpdf"
"$tool" "$dist" "$work"
cd "$work"

# groff's name of each font the guide sets (ms: Times; \f(CW: Courier),
# the URW font in its place, and afmtodit's italic correction.
: > font/devpdf/download
while read -r name urw flags; do
  "$afmtodit" $flags -e "$groff_fonts/devpdf/enc/text.enc" "$fonts/$urw.afm" "$groff_fonts/devpdf/map/textmap" \
    "font/devpdf/$name" 2> afmtodit.log || { cat afmtodit.log >&2; exit 1; }
  printf '\t%s\t%s\n' "$urw" "$fonts/$urw.t1" >> font/devpdf/download
done <<FONTS
TR NimbusRoman-Regular -i0 -m
TB NimbusRoman-Bold -i0 -m
TI NimbusRoman-Italic -i50
TBI NimbusRoman-BoldItalic -i50
CR NimbusMonoPS-Regular -i0 -m -n
CB NimbusMonoPS-Bold -i0 -m -n
CI NimbusMonoPS-Italic -i50 -n
CBI NimbusMonoPS-BoldItalic -i50 -n
FONTS

cat "$src/guide.ms" sections.ms > guide-full.ms
"$groff" -k -ms -t -Tpdf -F "$work/font" -dpaper=a4 -P-pa4 guide-full.ms > text.pdf
"$rsvg" -f pdf -o pictures.pdf $(cat pages.txt)
"$pdfunite" text.pdf pictures.pdf "$out.tmp"
mv "$out.tmp" "$out"
