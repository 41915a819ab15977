"""Drawings made by another program (ezdxf) keep what the host does not use
through OPEN, a grid placed, SAVE in both formats and OPEN of the binary
file: header variables, tables, entities (type, handle, layer, geometry,
the layout they lie on), block attributes and extended data, on kept
entities and on a grid, a group's flags, extended data and extension
dictionary, and a preview picture, read back by ezdxf equal and auditing
clean, in several DXF versions; a saved file opened and saved again is the
same. The host's saves of files whose handles it renumbers, and of files
an earlier release saved with entities among a block reference's
attributes, and of files whose records share a handle, read in ezdxf
too."""

import os
import sys

import ezdxf

from host_check_support import arguments, check, run_host, told

# Variables the host states itself (its format version and handle seed).
HOST_VARIABLES = {"$ACADVER", "$ACADMAINTVER", "$HANDSEED"}
TABLES = ("layers", "linetypes", "styles", "dimstyles", "appids", "ucs", "views", "viewports", "block_records")
APP = "SELVARTEST"
THUMBNAIL = "  0\nSECTION\n  2\nTHUMBNAILIMAGE\n 90\n4\n310\n01020304\n  0\nENDSEC\n"


def make_drawing(version, path):
    doc = ezdxf.new(version, setup=True)
    doc.header["$INSUNITS"] = 6
    doc.appids.add(APP)
    doc.layers.add("GRAIN", color=3, linetype="DASHED")
    cut = doc.layers.add("CUT", color=1)
    cut.rgb = (10, 20, 30)
    doc.styles.add("Pattern", font="DejaVuSans.ttf")
    msp = doc.modelspace()
    line = msp.add_line((0, 0), (100, 50), dxfattribs={"layer": "GRAIN"})
    line.set_xdata(APP, [(1000, "grain line"), (1040, 2.5)])
    circle = msp.add_circle((10, 10), 5, dxfattribs={"layer": "CUT"})
    circle.new_extension_dict().add_xrecord("SEAM").reset([(1, "seam allowance"), (40, 1.5)])
    msp.add_arc((20, 20), 8, 0, 90)
    msp.add_text("FRONT", dxfattribs={"height": 3, "style": "Pattern"}).set_placement((5, 5))
    msp.add_mtext("Cut 2\\Pon fold", dxfattribs={"char_height": 2.5}).set_location((30, 30))
    msp.add_lwpolyline([(0, 0), (10, 0), (10, 10)], dxfattribs={"layer": "CUT"})
    msp.add_polyline2d([(0, 0), (5, 5), (10, 0)])
    label = doc.blocks.new("LABEL")
    label.add_attdef("SIZE", (0, 0), dxfattribs={"height": 2})
    label.add_attdef("NAME", (0, 3), dxfattribs={"height": 2})
    label.add_line((0, 0), (10, 0))
    insert = msp.add_blockref("LABEL", (50, 50))
    insert.add_attrib("SIZE", "38", (50, 50))
    insert.add_attrib("NAME", "skirt", (50, 53))
    # Two paper-space layouts: the active one has its entities among the
    # model's, the other in its own block.
    doc.layouts.get("Layout1").add_circle((100, 100), 20)
    doc.layouts.new("Arkusz A3").add_text("A3", dxfattribs={"height": 5}).set_placement((10, 10))
    # A group as another program makes it: not selectable, with extended
    # data and an extension dictionary.
    group = doc.groups.new("SEAMS", description="seam lines", selectable=False)
    group.extend([line, circle])
    group.set_xdata(APP, [(1000, "group note")])
    group.new_extension_dict().add_xrecord("GREC").reset([(1, "group record")])
    doc.saveas(path)
    # A preview picture, which DXF puts after the objects.
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    end = "  0\nEOF\n"
    check(text.endswith(end), f"{path}: does not end as expected")
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text[: -len(end)] + THUMBNAIL + end)


def attribs(entity):
    values = entity.dxf.all_existing_dxf_attribs()
    values.pop("owner", None)  # checked by the audit
    return values


def xdata_of(entity):
    if not entity.xdata:
        return {}
    return {app: list(entity.get_xdata(app)) for app in entity.xdata.data.keys()}


def extension_dict_of(entity):
    # Its entries, an xrecord by its tags: what another program keeps there.
    if not entity.has_extension_dict:
        return None
    return [(key, value.dxftype(), [tuple(t) for t in value.tags] if value.dxftype() == "XRECORD" else None)
            for key, value in entity.get_extension_dict().dictionary.items()]


def entities(doc):
    found = {}
    for layout in doc.layouts_and_blocks():
        for entity in layout:
            found[entity.dxf.handle] = entity
            if entity.dxftype() == "INSERT":
                for attrib in entity.attribs:
                    found[attrib.dxf.handle] = attrib
            if entity.dxftype() == "POLYLINE":
                for vertex in entity.vertices:
                    found[vertex.dxf.handle] = vertex
    return found


def layouts_of(doc):
    """The layout each entity of a layout lies on, by handle."""
    return {entity.dxf.handle: name for name in doc.layouts.names() for entity in doc.layouts.get(name)}


def groups_of(doc):
    # Sorted: the reader hands a group's members back in an order that
    # follows the process's string hashing, not the file's.
    return {name: (group.dxf.description, group.dxf.selectable, group.dxf.unnamed,
                   sorted(entity.dxf.handle for entity in group), xdata_of(group), extension_dict_of(group))
            for name, group in doc.groups}


def sections_of(path):
    """The names of a DXF file's sections in their order."""
    with open(path, encoding="utf-8", newline="\n") as f:
        lines = f.read().split("\n")
    groups = [(lines[i].strip(), lines[i + 1].rstrip("\r")) for i in range(0, len(lines) - 1, 2)]
    return [groups[i + 1][1] for i in range(len(groups) - 1) if groups[i] == ("0", "SECTION")]


def header_of(path):
    """The header variables of a DXF file as its groups have them."""
    with open(path, encoding="utf-8", newline="\n") as f:
        lines = f.read().split("\n")
    groups = [(lines[i].strip(), lines[i + 1].rstrip("\r")) for i in range(0, len(lines) - 1, 2)]
    variables, name, inside = {}, None, False
    for code, value in groups:
        if code == "2" and value == "HEADER":
            inside = True
        elif code == "0" and value == "ENDSEC" and inside:
            break
        elif inside and code == "9":
            name = value
            variables[name] = []
        elif inside and name:
            variables[name].append((code, value))
    return variables


def audit_clean(doc, path):
    auditor = doc.audit()
    check(not auditor.has_errors and not auditor.has_fixes,
          f"{path}: audit {[e.message for e in auditor.errors + auditor.fixes]}")


def compare(original_path, saved_path):
    """What the saved file has of the original's; the handles of the
    entities only the saved file has."""
    a, b = ezdxf.readfile(original_path), ezdxf.readfile(saved_path)
    audit_clean(b, saved_path)
    where = os.path.basename(saved_path)
    # As the files have them: a reader updates some (time stamps) on loading.
    header_a, header_b = header_of(original_path), header_of(saved_path)
    for name, values in header_a.items():
        if name in HOST_VARIABLES:
            continue
        check(header_b.get(name) == values, f"{where}: header {name} {values} became {header_b.get(name)}")
    # A class's instance count is the drawing's.
    classes_a = {c.dxf.name: dict(attribs(c), instance_count=None) for c in a.classes}
    classes_b = {c.dxf.name: dict(attribs(c), instance_count=None) for c in b.classes}
    for name, values in classes_a.items():
        check(classes_b.get(name) == values, f"{where}: class {name} {values} became {classes_b.get(name)}")
    for table in TABLES:
        ta, tb = getattr(a, table), getattr(b, table)
        names_a = sorted(r.dxf.name.lower() for r in ta)
        names_b = sorted(r.dxf.name.lower() for r in tb)
        check(names_a == names_b, f"{where}: {table} {names_a} became {names_b}")
        for record in ta:
            if not tb.has_entry(record.dxf.name):
                continue
            saved = tb.get(record.dxf.name)
            if isinstance(saved, list):
                saved = saved[0]
            check(attribs(record) == attribs(saved),
                  f"{where}: {table} {record.dxf.name}: {attribs(record)} became {attribs(saved)}")
            check(xdata_of(record) == xdata_of(saved), f"{where}: {table} {record.dxf.name} extended data")
    check(groups_of(a) == groups_of(b), f"{where}: groups {groups_of(a)} became {groups_of(b)}")
    if "THUMBNAILIMAGE" in sections_of(original_path):
        check(sections_of(saved_path)[-1:] == ["THUMBNAILIMAGE"],
              f"{where}: the preview picture is not the last section: {sections_of(saved_path)}")
    la, lb = layouts_of(a), layouts_of(b)
    for handle, name in la.items():
        check(lb.get(handle) == name, f"{where}: {handle} on layout {name!r} went to {lb.get(handle)!r}")
    ea, eb = entities(a), entities(b)
    for handle, entity in ea.items():
        saved = eb.get(handle)
        check(saved is not None, f"{where}: {entity.dxftype()} {handle} is gone")
        if saved is None:
            continue
        check(saved.dxftype() == entity.dxftype(), f"{where}: {handle} {entity.dxftype()} became {saved.dxftype()}")
        check(attribs(entity) == attribs(saved), f"{where}: {handle}: {attribs(entity)} became {attribs(saved)}")
        check(xdata_of(entity) == xdata_of(saved),
              f"{where}: {handle} extended data {xdata_of(entity)} became {xdata_of(saved)}")
        check(extension_dict_of(entity) == extension_dict_of(saved),
              f"{where}: {handle} extension dictionary {extension_dict_of(entity)} became {extension_dict_of(saved)}")
        if entity.dxftype() == "INSERT":
            want = [(t.dxf.tag, t.dxf.text) for t in entity.attribs]
            got = [(t.dxf.tag, t.dxf.text) for t in saved.attribs]
            check(want == got, f"{where}: {handle} attributes {want} became {got}")
    return [h for h in eb if h not in ea]


def same_bytes(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def round_trip(zchost, work, version):
    source = os.path.join(work, f"made-{version}.dxf")
    make_drawing(version, source)
    # The host's first SAVE has a grid the other program's drawing lacked.
    placed = os.path.join(work, f"placed-{version}.dxf")
    out = run_host(zchost, ["OPEN", source, "SKIRT", "wgViruraa", "0,0", "SAVE", placed], work)
    check(os.path.exists(placed), f"{version}: not saved:\n{out}")
    if not os.path.exists(placed):
        return
    added = compare(source, placed)
    check(len(added) == 1, f"{version}: the saved file has {added} beside the drawing's entities")
    # Extended data on the grid, as another program adds it.
    doc = ezdxf.readfile(placed)
    grid = doc.entitydb[added[0]] if added else None
    if grid is None:
        return
    grid.set_xdata(APP, [(1000, "grid note"), (1070, 7)])
    reference = os.path.join(work, f"reference-{version}.dxf")
    doc.saveas(reference)
    saved, binary, again = (os.path.join(work, f"{n}-{version}.{e}")
                            for n, e in (("saved", "dxf"), ("saved", "sdwg"), ("again", "dxf")))
    out = run_host(zchost, ["OPEN", reference, "SAVE", saved, "SAVE", binary, "OPEN", binary, "SAVE", again], work)
    for path in (saved, again):
        check(os.path.exists(path), f"{version}: {path} not saved:\n{out}")
        if os.path.exists(path):
            check(compare(reference, path) == [], f"{version}: {path} has entities the drawing had not")
    # The saved file opens again and saves the same, as the binary one does.
    resaved = os.path.join(work, f"resaved-{version}.dxf")
    out = run_host(zchost, ["OPEN", saved, "SAVE", resaved], work)
    for path in (resaved, again):
        check(os.path.exists(path) and os.path.exists(saved) and same_bytes(saved, path),
              f"{version}: {path} differs from {saved}:\n{out}")


def saved_and_read(zchost, work, source, saved):
    """The host opens `source` and saves it as `saved`; ezdxf reads the save.
    Returns the host's output and the document, None where either failed (said)."""
    name = os.path.basename(source)
    out = run_host(zchost, ["OPEN", source, "SAVE", saved], work)
    if not os.path.exists(saved):
        check(False, f"{name}: not saved:\n{out}")
        return out, None
    try:
        return out, ezdxf.readfile(saved)
    except Exception as error:  # what the reader refuses, named
        check(False, f"{name}: ezdxf refuses the save: {error!r}")
        return out, None


def saves_of_odd_files(zchost, work, data):
    """Files whose handles the host renumbers: the save reads in ezdxf, each
    entity in the layout it had, a layout's block record where it names it."""
    for name, layouts in (("paper-space-circle-sharing-a-seqends-handle.dxf", {"CIRCLE": "Layout1"}),
                          ("circle-sharing-the-handle-of-a-seqend.dxf", {"CIRCLE": "Model"}),
                          ("layout-of-a-renumbered-block.dxf", {}),
                          ("blocks-and-a-handle-twice.dxf", {"CIRCLE": "Layout1", "LINE": "Model"})):
        out, doc = saved_and_read(zchost, work, os.path.join(data, name), os.path.join(work, "saved-" + name))
        if doc is None:
            continue
        for layout in doc.layouts:
            for entity in layout:
                want = layouts.get(entity.dxftype())
                check(want in (None, layout.name), f"{name}: {entity.dxftype()} on {layout.name!r}, not {want!r}")


def saves_of_earlier_releases(zchost, work, data):
    """Files an earlier release saved, DXF and binary, whose block reference
    had other entities among its attributes: OPEN puts the run right, and
    the DXF saved of it reads in ezdxf (its recovering reader: the entities'
    own data stays as the file had it) without an error, each attribute
    with its block reference, and opens again in the host."""
    from ezdxf import recover

    for name in ("saved-grid-among-attributes.dxf", "saved-grid-among-attributes.v2.sdwg",
                 "saved-entities-inside-a-block-reference.dxf", "saved-entities-inside-a-block-reference.v2.sdwg"):
        saved = os.path.join(work, "resaved-" + name + ".dxf")
        out = run_host(zchost, ["OPEN", os.path.join(data, name), "SAVE", saved, "OPEN", saved], work)
        check("moved after its SEQEND" in out, f"{name}: OPEN said nothing of the run it put right:\n{out}")
        check("Cannot open" not in out and os.path.exists(saved), f"{name}: not saved or not opened again:\n{out}")
        if not os.path.exists(saved):
            continue
        try:
            doc, auditor = recover.readfile(saved)
        except Exception as error:  # what the reader refuses, named
            check(False, f"{name}: ezdxf refuses the save: {error!r}")
            continue
        check(not auditor.has_errors, f"{name}: ezdxf finds {[e.message for e in auditor.errors]}")
        attributes = 0
        for layout in doc.layouts_and_blocks():
            for entity in layout:
                check(entity.dxftype() not in ("ATTRIB", "SEQEND"), f"{name}: a lone {entity.dxftype()} in {layout.name}")
                if entity.dxftype() == "INSERT":
                    attributes += len(entity.attribs)
        with open(saved, encoding="utf-8") as f:
            written = f.read().count("\n  0\nATTRIB\n")
        check(attributes == written, f"{name}: {written} attributes written, {attributes} read with their block reference")


def saves_of_spaces_under_one_handle(zchost, work, corpus):
    """Files an earlier release saved of drawings whose model and paper
    space records shared one handle: OPEN gives paper space's record the
    handle its layout names, and the DXF saved of them reads in ezdxf with
    the grid in the layout it had."""
    for name, layout in (("dxf/earlier-save-of-spaces-under-one-handle-grid-in-paper-space.dxf", "Layout1"),
                         ("binary/earlier-save-of-spaces-under-one-handle-grid-in-paper-space.sdwg", "Layout1"),
                         ("dxf/earlier-save-of-spaces-under-one-handle-grid-in-model-space.dxf", "Model"),
                         ("binary/earlier-save-of-spaces-under-one-handle-grid-in-model-space.sdwg", "Model")):
        out, doc = saved_and_read(zchost, work, os.path.join(corpus, name),
                                  os.path.join(work, "resaved-" + os.path.basename(name) + ".dxf"))
        check("*Paper_Space had the handle of block record *Model_Space, 4: it has a new one, 5" in out,
              f"{name}: OPEN did not say what it gave paper space:\n{out}")
        if doc is None:
            continue
        records = {record.dxf.name: record.dxf.handle for record in doc.block_records}
        check(records.get("*Model_Space") == "4" and records.get("*Paper_Space") == "5", f"{name}: {records}")
        grids = [entity_layout.name for entity_layout in doc.layouts for entity in entity_layout
                 if entity.dxftype() == "BASESKIRTVIRURA"]
        check(grids == [layout], f"{name}: the grid in {grids}, not in {layout!r}")


def record_handles(path):
    """Each record of a DXF file with a handle (its first 5 or 105 group):
    its type and handle, in order."""
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    records, record = [], None
    for code, value in zip(lines[0::2], lines[1::2]):
        code = code.strip()
        if code == "0":
            record = value
        elif code in ("5", "105") and record is not None:
            records.append((record, value.strip()))
            record = None
    return records


def handle_given_twice(path, types=None):
    """The first handle two records of a DXF file have, one of them of
    `types` where given; None where none."""
    records = record_handles(path)
    for i, (kind, handle) in enumerate(records):
        if (types is None or kind in types) and any(h == handle for k, h in records[:i] + records[i + 1:]):
            return handle
    return None


def block_records(doc):
    return {record.dxf.name: record.dxf.handle for record in doc.block_records}


def entity_types(layout):
    return [entity.dxftype() for entity in layout]


def saves_of_records_sharing_a_handle(zchost, work, corpus):
    """Files whose records share a handle, or name one record for another:
    OPEN mends them and says so, and the save holds each handle once, reads
    in ezdxf auditing clean with what the file held, and opens again."""
    def groups_apart(doc, name):
        groups = doc.rootdict.get("ACAD_GROUP")
        check(groups is not None and groups.dxftype() == "DICTIONARY", f"{name}: the groups' dictionary {groups}")
        check(entity_types(doc.modelspace()) == ["LINE"], f"{name}: model space {entity_types(doc.modelspace())}")

    def spaces_kept(doc, name):
        groups_apart(doc, name)
        records = block_records(doc)
        check(records.get("*Model_Space") == "20" and records.get("*Paper_Space") == "21", f"{name}: {records}")

    def blocks_by_their_first_handles(doc, name):
        records = block_records(doc)
        check(records.get("A") == "30" and records.get("B") == "31", f"{name}: {records}")
        shown = {insert.dxf.name: entity_types(doc.blocks.get(insert.dxf.name)) for insert in doc.modelspace()}
        check(shown == {"A": ["LINE"], "B": ["CIRCLE"]}, f"{name}: the block references show {shown}")

    def each_record_its_handle(doc, name):
        records = block_records(doc)
        check(len(set(records.values())) == len(records), f"{name}: {records}")

    for file, said, holds in (
            ("dxf/root-dictionary-naming-a-line-for-groups.dxf",
             "ACAD_GROUP entry names record 60 (LINE), which is no dictionary", groups_apart),
            ("dxf/root-dictionary-naming-the-paper-space-record-for-groups.dxf",
             "ACAD_GROUP entry names record 21 (BLOCK_RECORD), which is no dictionary", spaces_kept),
            ("dxf/two-block-record-tables-under-one-handle.dxf",
             "had the handle of block record Teilé, 20: it has a new one", each_record_its_handle),
            ("binary/kept-block-record-under-the-model-space-handle.sdwg",
             "record BLOCK had handle 11, which layer 0 has: it has a new one", each_record_its_handle),
            ("dxf/kept-records-under-taken-handles.dxf",
             "record ENDBLK had handle 40, which the record BLOCK before it has: it has a new one", groups_apart),
            ("dxf/block-record-with-two-handle-groups.dxf",
             "block record A states more than one handle (30, 33)", blocks_by_their_first_handles)):
        name = os.path.basename(file)
        saved, again = (os.path.join(work, prefix + name + ".dxf") for prefix in ("resaved-", "again-"))
        out = run_host(zchost, ["OPEN", os.path.join(corpus, file), "SAVE", saved], work)
        check(said in out and os.path.exists(saved), f"{name}: OPEN did not say '{said}', or SAVE failed:\n{out}")
        if not os.path.exists(saved):
            continue
        twice = handle_given_twice(saved)
        check(twice is None, f"{name}: the save holds handle {twice} twice")
        try:
            doc = ezdxf.readfile(saved)
            auditor = doc.audit()
            check(not auditor.has_errors, f"{name}: ezdxf finds {[e.message for e in auditor.errors]}")
            holds(doc, name)
        except Exception as error:  # what the reader refuses, named
            check(False, f"{name}: ezdxf refuses the save: {error!r}")
        # Mended once: the save opens without a word of it, and saves alike.
        out = run_host(zchost, ["OPEN", saved, "SAVE", again], work)
        check(said not in out and "had the handle of" not in out and same_bytes(saved, again),
              f"{name}: the save does not open as it is:\n{out}")


def main():
    args = arguments()
    for version in ("R2000", "R2010", "R2018"):
        round_trip(args.zchost, args.work, version)
    # Blocks of R12 have no block records: refused, not moved to model space.
    old = os.path.join(args.work, "made-R12.dxf")
    doc = ezdxf.new("R12")
    doc.blocks.new("LABEL").add_line((0, 0), (1, 0))
    doc.modelspace().add_blockref("LABEL", (0, 0))
    doc.saveas(old)
    out = run_host(args.zchost, ["OPEN", old], args.work)
    check("has no block record" in out, f"R12: not refused as it should be:\n{out}")
    saves_of_odd_files(args.zchost, args.work, args.data)
    saves_of_earlier_releases(args.zchost, args.work, args.data)
    saves_of_spaces_under_one_handle(args.zchost, args.work, args.corpus)
    saves_of_records_sharing_a_handle(args.zchost, args.work, args.corpus)
    return told()


if __name__ == "__main__":
    sys.exit(main())
