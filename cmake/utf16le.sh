#!/bin/sh
# Writes a UTF-8 text file as UTF-16LE with byte-order mark and CR LF line ends,
# the encoding the defaults file ships in.
set -e
printf '\377\376' > "$2.tmp"
sed 's/\r*$/\r/' "$1" | iconv -f UTF-8 -t UTF-16LE >> "$2.tmp"
mv "$2.tmp" "$2"
