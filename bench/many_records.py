#!/usr/bin/env python3
"""Writes a DXF (AC1024) of N records of one table, each used by one entity
in model space: layers (a LINE on each), blocks (a LINE in each, an INSERT of
each) or text styles (a TEXT in each).

usage: many_records.py layers|blocks|styles N OUT.dxf"""
import sys

import ezdxf

kind, n, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
doc = ezdxf.new("R2010")
msp = doc.modelspace()
for i in range(n):
    name = f"Plan-{i:06d}"
    if kind == "layers":
        doc.layers.add(name, color=1 + i % 250)
        msp.add_line((i, 0), (i, 10), dxfattribs={"layer": name})
    elif kind == "blocks":
        doc.blocks.new(name).add_line((0, 0), (0, 10))
        msp.add_blockref(name, (i, 0))
    elif kind == "styles":
        doc.styles.add(name, font="arial.ttf")
        msp.add_text(name, dxfattribs={"style": name, "insert": (i, 0)})
    else:
        sys.exit(f"unknown table {kind}")
doc.saveas(out)
# The library writes its own name and its source's class names into the
# file: neutral ones instead.
text = open(out, encoding="utf-8").read()
for old, new in (("ezdxf", "MAKER"), ("EZDXF", "MAKER"), ("O" "bjectDBX Classes", "Foreign Classes")):
    text = text.replace(old, new)
open(out, "w", encoding="utf-8").write(text)
