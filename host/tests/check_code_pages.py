"""Drawings of other programs with text outside ASCII, in the code page a
DXF before AC1021 names or escaped as \\U+XXXX, or a code page's bytes where
UTF-8 belongs (as a program wrote them, and as an earlier release of this
host saved them, in both formats): the host opens each, saying only what
was not as the file states, and saves it; a standard DXF reader (ezdxf)
reads the save without an error, with every name and text as the program
wrote it, each reference naming the one record it named; the save opens
without a word, and saved again is the same file."""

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


# Each file, what its save holds, and the code page OPEN says it read text
# in that the file does not state (None: OPEN says nothing).
LOST = "saved-with-lost-characters"
CASES = (
    ("layer-and-text-in-code-page-1250.dxf", layer_and_text, None),
    ("block-and-insert-in-code-page-1250.dxf", block_and_insert, None),
    ("drawing-in-code-page-1250.dxf", block_and_insert, None),
    ("layer-escaped-in-code-page-1252.dxf", escaped_layer, None),
    ("texts-in-code-page-1252-without-naming-it.dxf", texts_without_code_page, "ANSI_1252"),
    (f"layer-and-text-in-code-page-1250-{LOST}.dxf", layer_and_text, "ANSI_1250"),
    (f"layer-and-text-in-code-page-1250-{LOST}.sdwg", layer_and_text, "ANSI_1250"),
    (f"block-and-insert-in-code-page-1250-{LOST}.dxf", block_and_insert, "ANSI_1250"),
    (f"block-and-insert-in-code-page-1250-{LOST}.sdwg", block_and_insert, "ANSI_1250"),
)


def main():
    args = arguments()
    for name, expect, code_page in CASES:
        saved, again = (os.path.join(args.work, prefix + name + ".dxf") for prefix in ("saved-", "again-"))
        out = run_host(args.zchost, ["OPEN", os.path.join(args.data, name), "SAVE", saved,
                                     "OPEN", saved, "SAVE", again], args.work)
        notes = [line for line in out.splitlines() if line.startswith("Note:")]
        if code_page is None:
            check(not notes, f"{name}: OPEN said something:\n{out}")
        else:
            # Said once, of the file read; its save opens without a word.
            check(len(notes) == 1 and f"no UTF-8: read in the code page {code_page}" in notes[0],
                  f"{name}: OPEN did not say the code page {code_page} once:\n{out}")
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
        expect(doc, name)
        no_replacement(doc, name)
        # The standard reader's own reading, without repairs, agrees.
        try:
            expect(ezdxf.readfile(saved), name + " (read strictly)")
        except Exception as error:  # what the reader refuses, named
            check(False, f"{name}: ezdxf refuses the save: {error!r}")
    return told()


if __name__ == "__main__":
    sys.exit(main())
