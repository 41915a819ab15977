"""Drawings of other programs with text outside ASCII, in the code page a
DXF before AC1021 names or escaped as \\U+XXXX, or a code page's bytes where
UTF-8 belongs (as a program wrote them, and as an earlier release of this
host saved them, in both formats, its own names with U+FFFD): the host opens
each, saying only what was not as the file states, and saves it; a standard
DXF reader (ezdxf) reads the save without an error, with every name and text
as the program wrote it, each reference naming the one record it named; the
save opens without a word, and saved again is the same file. A name read
back from U+FFFD changes with every reference to it, or not at all; no two
records become one and no text is rewritten."""

import os
import sys

import ezdxf
from ezdxf import recover

from host_check_support import arguments, check, run_host, told


def blocks_of(doc):
    """The drawing's blocks that are no layout, by name."""
    return {block.name: block for block in doc.blocks if not block.is_any_layout}


def layer_and_text(doc, where):
    check("Wykrój" in [layer.dxf.name for layer in doc.layers], f"{where}: layers {[l.dxf.name for l in doc.layers]}")
    texts = [(t.dxf.text, t.dxf.layer) for t in doc.modelspace().query("TEXT")]
    check(texts == [("Spódnica łączona", "Wykrój")], f"{where}: texts {texts}")


def block_and_insert(doc, where):
    check("Tył" in [layer.dxf.name for layer in doc.layers], f"{where}: layers {[l.dxf.name for l in doc.layers]}")
    blocks = blocks_of(doc)
    check(list(blocks) == ["Przód"], f"{where}: blocks {list(blocks)}")
    if "Przód" in blocks:
        check([e.dxftype() for e in blocks["Przód"]] == ["CIRCLE"], f"{where}: Przód holds {list(blocks['Przód'])}")
    inserts = [(i.dxf.name, i.dxf.layer) for i in doc.modelspace().query("INSERT")]
    check(inserts == [("Przód", "Tył")], f"{where}: block references {inserts}")


def escaped_layer(doc, where):
    check("Tył" in [layer.dxf.name for layer in doc.layers], f"{where}: layers {[l.dxf.name for l in doc.layers]}")
    on = [e.dxf.layer for e in doc.modelspace()]
    check("Tył" in on and all("\\U+" not in layer for layer in on), f"{where}: entities on {on}")


def texts_without_code_page(doc, where):
    check("Rückenteil" in [layer.dxf.name for layer in doc.layers], f"{where}: layers {[l.dxf.name for l in doc.layers]}")
    texts = [(t.dxf.text, t.dxf.layer) for t in doc.modelspace().query("TEXT")]
    check(texts == [("Größe 38", "Rückenteil"), ("Côté", "Rückenteil")], f"{where}: texts {texts}")


def no_replacement(doc, where):
    """No name or text of the drawing became U+FFFD."""
    names = [r.dxf.name for r in doc.layers] + [b.name for b in doc.blocks]
    for layout in doc.layouts_and_blocks():
        for entity in layout:
            names.append(entity.dxf.layer)
            for name in ("text", "name"):
                if entity.dxf.hasattr(name):
                    names.append(entity.dxf.get(name))
    check(all("\ufffd" not in n for n in names), f"{where}: {[n for n in names if chr(0xFFFD) in n]}")


def layer_colors(doc):
    return {layer.dxf.name: layer.dxf.color for layer in doc.layers if layer.dxf.name not in ("0", "Defpoints")}


def entities(doc, kind):
    return [entity for entity in doc.modelspace() if entity.dxftype() == kind]


def named_in(name, names):
    """Whether `name` is among `names` as DXF compares names: in any case."""
    return name.lower() in [n.lower() for n in names]


def references_name_their_records(doc, where):
    """Each block reference shows its block, each entity's layer and line
    type are the file's records."""
    blocks = blocks_of(doc)
    for insert in entities(doc, "INSERT"):
        check(named_in(insert.dxf.name, blocks), f"{where}: a reference to block {insert.dxf.name}, not in {list(blocks)}")
    for entity in doc.modelspace():
        check(named_in(entity.dxf.layer, [layer.dxf.name for layer in doc.layers]),
              f"{where}: {entity.dxftype()} on layer {entity.dxf.layer}, not in the layer table")
        if entity.dxf.hasattr("linetype"):
            check(named_in(entity.dxf.linetype, [lt.dxf.name for lt in doc.linetypes]),
                  f"{where}: {entity.dxftype()} of line type {entity.dxf.linetype}, not in the table")


def one_record_each(doc, where):
    """No table holds two records of one name."""
    for table in (doc.layers, doc.linetypes, doc.styles, doc.appids, doc.dimstyles, doc.block_records):
        names = [record.dxf.name.lower() for record in table]
        check(len(names) == len(set(names)), f"{where}: a name twice in {names}")


def insert_beside_a_block_of_its_text(doc, where):
    blocks = blocks_of(doc)
    check(sorted(blocks) == ["X\ufffd", "xä"], f"{where}: blocks {list(blocks)}")
    inserts = entities(doc, "INSERT")
    shown = [[e.dxftype() for e in doc.blocks.get(i.dxf.name)] for i in inserts if doc.blocks.get(i.dxf.name)]
    check(shown == [["CIRCLE"]], f"{where}: the block reference shows {shown}")


def read_back_with_references(doc, where):
    """The block, its reference in another case, the red layer and the line on
    it in another case, all read back."""
    check(layer_colors(doc) == {"Teilé": 1}, f"{where}: layers {layer_colors(doc)}")
    check(list(blocks_of(doc)) == ["Blokö"], f"{where}: blocks {list(blocks_of(doc))}")
    lines = [line.dxf.layer.lower() for line in entities(doc, "LINE")]
    check(lines == ["teilé"], f"{where}: lines on {lines}")


def block_read_back_with_reference(doc, where):
    check(list(blocks_of(doc)) == ["Blokö"], f"{where}: blocks {list(blocks_of(doc))}")
    check([i.dxf.name for i in entities(doc, "INSERT")] == ["BLOKö"], f"{where}: references")


def layer_read_back_with_reference(doc, where):
    check(layer_colors(doc) == {"Teilé": 1}, f"{where}: layers {layer_colors(doc)}")
    lines = [line.dxf.layer.lower() for line in entities(doc, "LINE")]
    check(lines == ["teilé"], f"{where}: lines on {lines}")


def line_type_read_back_with_reference(doc, where):
    types = [lt.dxf.name for lt in doc.linetypes if lt.dxf.name.lower() not in ("bylayer", "byblock", "continuous")]
    check(types == ["Ltä"], f"{where}: line types {types}")
    check([line.dxf.linetype for line in entities(doc, "LINE")] == ["LTä"], f"{where}: the line's line type")


def styles_and_applications_kept(doc, where):
    fonts = {style.dxf.name: style.dxf.font for style in doc.styles if style.dxf.name != "Standard"}
    check(fonts == {"St\ufffd": "arial.ttf", "Stä": "times.ttf"}, f"{where}: styles {fonts}")
    of_text = {t.dxf.text: t.dxf.style for t in entities(doc, "TEXT")}
    check(of_text.get("x") == "St\ufffd" and of_text.get("y") == "Stä", f"{where}: the texts' styles {of_text}")
    applications = [app.dxf.name for app in doc.appids if app.dxf.name.startswith("APP")]
    check(applications == ["APP\ufffd", "APPä"], f"{where}: applications {applications}")


def groups_kept(doc, where):
    names = {name for name, group in doc.groups}
    check(names == {"GR\ufffd", "GRä"}, f"{where}: groups {names}")


def no_control_character(doc, where):
    names = [layer.dxf.name for layer in doc.layers] + [e.dxf.layer for e in doc.modelspace()]
    check(all(ord(c) >= 0x20 and not 0x7F <= ord(c) <= 0x9F for n in names for c in n), f"{where}: names {names}")
    check(layer_colors(doc) == {"Teil\ufffd": 1}, f"{where}: layers {layer_colors(doc)}")


def texts_kept(doc, where):
    texts = [t.dxf.text for t in entities(doc, "TEXT")]
    check(texts == ["Preis 5\ufffd", "Preis 5€"], f"{where}: texts {texts}")


def two_layers_kept(doc, where):
    check(layer_colors(doc) == {"Teil\ufffd": 1, "Teilé": 5}, f"{where}: layers {layer_colors(doc)}")
    on = [(e.dxftype(), e.dxf.layer) for e in doc.modelspace() if e.dxftype() != "TEXT"]
    check(on == [("LINE", "Teil\ufffd"), ("CIRCLE", "Teilé")], f"{where}: entities on {on}")


def two_blocks_kept(doc, where):
    check(set(blocks_of(doc)) == {"Blok\ufffd", "Blokö"}, f"{where}: blocks {list(blocks_of(doc))}")
    check({i.dxf.name for i in entities(doc, "INSERT")} == {"Blok\ufffd", "Blokö"}, f"{where}: references")


def layers_alike_in_utf8(doc, where):
    check(layer_colors(doc) == {"CafÃ©": 1, "Café": 5}, f"{where}: layers {layer_colors(doc)}")
    on = [(e.dxftype(), e.dxf.layer) for e in doc.modelspace()]
    check(on == [("LINE", "CafÃ©"), ("CIRCLE", "Café")], f"{where}: entities on {on}")


def polish_drawing(doc, where):
    layers = list(layer_colors(doc))
    check(layers == ["Wykrój", "Tył", "Przód", "łączona", "Źdźbło_ŻÓŁĆ"], f"{where}: layers {layers}")
    check(list(blocks_of(doc)) == ["Wykrój_Tył"], f"{where}: blocks {list(blocks_of(doc))}")
    texts = [t.dxf.text for t in entities(doc, "TEXT")]
    check(texts == ["Wykrój tyłu", "Przód łączona", "Szew boczny: łączona", "ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ"],
          f"{where}: texts {texts}")
    check([m.text for m in entities(doc, "MTEXT")] == ["Wykrój tyłu\\Pżółć"], f"{where}: the MTEXT")
    attributes = [a.dxf.text for i in entities(doc, "INSERT") for a in i.attribs]
    check(attributes == ["Przód łączona"], f"{where}: attributes {attributes}")


def layer_named_in_extended_data_kept(doc, where):
    """The layer whose name an earlier release saved with U+FFFD stays so:
    extended data names it where it is not read back."""
    check(layer_colors(doc) == {"Teil\ufffd": 1}, f"{where}: layers {layer_colors(doc)}")
    circles = entities(doc, "CIRCLE")
    xdata = circles[0].get_xdata("SELTEST") if circles else None
    check(xdata == [(1003, "Teil\ufffd")], f"{where}: the circle's extended data {xdata}")
    check([t.dxf.text for t in entities(doc, "TEXT")] == ["Teilé"], f"{where}: the text")


def style_named_in_the_header_kept(doc, where):
    """The text style whose name an earlier release saved with U+FFFD stays
    so: a header variable names it where it is not read back."""
    styles = [s.dxf.name for s in doc.styles]
    check("St\ufffd" in styles and "Stä" not in styles, f"{where}: styles {styles}")
    check(doc.header.get("$DIMTXSTY") == "St\ufffd", f"{where}: $DIMTXSTY {doc.header.get('$DIMTXSTY')!r}")
    texts = [(t.dxf.text, t.dxf.style) for t in entities(doc, "TEXT")]
    check(texts == [("abc", "St\ufffd"), ("Stä", "Standard")], f"{where}: texts {texts}")


# Each file, what its save holds, a part of the one note OPEN gives (None:
# it says nothing), the session's language, and whether names the file
# holds with U+FFFD stay so.
class Case:
    def __init__(self, file, expect, note=None, language=None, fffd_kept=False):
        self.file, self.expect, self.note, self.language, self.fffd_kept = file, expect, note, language, fffd_kept


def read_in(code_page):
    return f"no UTF-8: read in the code page {code_page}"


READ_BACK = "read as the text the file holds of it elsewhere"
LOST = "saved-with-lost-characters"
CASES = (
    Case("layer-and-text-in-code-page-1250.dxf", layer_and_text),
    Case("block-and-insert-in-code-page-1250.dxf", block_and_insert),
    Case("drawing-in-code-page-1250.dxf", block_and_insert),
    Case("layer-escaped-in-code-page-1252.dxf", escaped_layer),
    Case("texts-in-code-page-1252-without-naming-it.dxf", texts_without_code_page, read_in("ANSI_1252"), "en"),
    Case(f"layer-and-text-in-code-page-1250-{LOST}.dxf", layer_and_text, read_in("ANSI_1250")),
    Case(f"layer-and-text-in-code-page-1250-{LOST}.sdwg", layer_and_text, read_in("ANSI_1250")),
    Case(f"block-and-insert-in-code-page-1250-{LOST}.dxf", block_and_insert, read_in("ANSI_1250")),
    Case(f"block-and-insert-in-code-page-1250-{LOST}.sdwg", block_and_insert, read_in("ANSI_1250")),
    # Names an earlier release saved with U+FFFD beside the text they stand
    # for: read back with every reference, in any case, or kept as written.
    Case("lost-name-block-beside-a-block-of-its-text.dxf", insert_beside_a_block_of_its_text,
         'stays as written: the file has block "xä" already', fffd_kept=True),
    Case("lost-name-block-beside-a-block-of-its-text.sdwg", insert_beside_a_block_of_its_text,
         'stays as written: the file has block "xä" already', fffd_kept=True),
    Case("lost-names-referenced-in-other-case.dxf", read_back_with_references, "2 names holding U+FFFD"),
    Case("lost-name-block-referenced-in-other-case.sdwg", block_read_back_with_reference, READ_BACK),
    Case("lost-name-layer-referenced-in-other-case.sdwg", layer_read_back_with_reference, READ_BACK),
    Case("lost-name-line-type-referenced-in-other-case.dxf", line_type_read_back_with_reference, READ_BACK),
    Case("lost-name-layer-escaped-referenced-raw.dxf", layer_read_back_with_reference, READ_BACK),
    Case("lost-names-beside-styles-and-applications-of-their-text.dxf", styles_and_applications_kept,
         "2 names holding U+FFFD", fffd_kept=True),
    Case("lost-name-group-beside-a-group-of-its-text.dxf", groups_kept, 'the file has group "GRä" already',
         fffd_kept=True),
    Case("lost-name-standing-for-a-control-character.dxf", no_control_character, "holds U+0085, which no name takes",
         fffd_kept=True),
    Case("text-holding-u-fffd-beside-its-read-text.dxf", texts_kept, read_in("ANSI_1252"), fffd_kept=True),
    Case("lost-name-layer-beside-a-layer-of-its-text.dxf", two_layers_kept, 'the file has layer "Teilé" already',
         fffd_kept=True),
    Case("lost-name-block-beside-a-block-of-its-text-referenced.sdwg", two_blocks_kept,
         'the file has block "Blokö" already', fffd_kept=True),
    # A name that a group the rule does not know may be stays too.
    Case(f"extended-data-naming-a-layer-{LOST}.dxf", layer_named_in_extended_data_kept,
         'stays as written: group 1003 on line 384 may name it too', fffd_kept=True),
    Case(f"header-naming-a-text-style-{LOST}.dxf", style_named_in_the_header_kept,
         'stays as written: group 7 on line 20 may name it too', fffd_kept=True),
    # A file before AC1021 that names no code page is in the session's.
    Case("layers-alike-in-utf-8-without-naming-a-code-page.dxf", layers_alike_in_utf8, read_in("ANSI_1252"), "en"),
    Case("polish-drawing-without-naming-its-code-page.dxf", polish_drawing, read_in("ANSI_1250"), "pl"),
)

# Files OPEN refuses, and what it says of each.
REFUSED = (
    ("layer-named-twice-in-two-encodings.dxf",
     'layer "Lageé" is twice: on line 56 in UTF-8, on line 72 in the code page ANSI_1252'),
    ("text-style-named-twice-in-two-encodings.dxf",
     'text style "Café" is twice: on line 148 in UTF-8, on line 122 in the code page ANSI_1252'),
    ("line-type-named-twice-in-two-encodings.dxf",
     'line type "Café" is twice: on line 88 in UTF-8, on line 60 in the code page ANSI_1252'),
    ("group-named-twice-in-two-encodings.dxf",
     'group "Café" is twice: on line 2162 in UTF-8, on line 2158 in the code page ANSI_1252'),
)


def main():
    args = arguments()
    for case in CASES:
        name = case.file
        saved, again = (os.path.join(args.work, prefix + name + ".dxf") for prefix in ("saved-", "again-"))
        out = run_host(args.zchost, ["OPEN", os.path.join(args.data, name), "SAVE", saved,
                                     "OPEN", saved, "SAVE", again], args.work, case.language)
        notes = [line for line in out.splitlines() if line.startswith("Note:")]
        if case.note is None:
            check(not notes, f"{name}: OPEN said something:\n{out}")
        else:
            # Said once, of the file read; its save opens without a word.
            check(len(notes) == 1 and case.note in notes[0], f"{name}: OPEN did not say '{case.note}' once:\n{out}")
            check(not notes or "kept as the character U+FFFD" not in notes[0], f"{name}: a byte became U+FFFD:\n{out}")
        check(os.path.exists(saved) and os.path.exists(again), f"{name}: not saved:\n{out}")
        if not os.path.exists(saved):
            continue
        with open(saved, "rb") as f:
            text = f.read()
        try:
            text.decode("utf-8")
        except UnicodeDecodeError as error:
            check(False, f"{name}: the save is no UTF-8: {error}")
        if os.path.exists(again):
            with open(again, "rb") as f:
                check(f.read() == text, f"{name}: the save saved again differs")
        doc, auditor = recover.readfile(saved)
        check(not auditor.has_errors, f"{name}: {[e.message for e in auditor.errors]}")
        audit = doc.audit()
        check(not audit.has_errors, f"{name}: audit {[e.message for e in audit.errors]}")
        case.expect(doc, name)
        references_name_their_records(doc, name)
        one_record_each(doc, name)
        if not case.fffd_kept:
            no_replacement(doc, name)
        # The standard reader's own reading, without repairs, agrees.
        try:
            case.expect(ezdxf.readfile(saved), name + " (read strictly)")
        except Exception as error:  # what the reader refuses, named
            check(False, f"{name}: ezdxf refuses the save: {error!r}")
    for name, reason in REFUSED:
        out = run_host(args.zchost, ["OPEN", os.path.join(args.data, name)], args.work)
        check(f"Cannot open" in out and reason in out, f"{name}: not refused naming '{reason}':\n{out}")
    return told()


if __name__ == "__main__":
    sys.exit(main())
