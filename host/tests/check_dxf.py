"""A standard DXF reader (ezdxf) on DXF files of the host: the sample
drawing written by the host's DXF writer, and the file zchost saves after
opening it. Each must read and audit without errors, state its custom
classes, and carry the test grids with their group values."""

import argparse
import math
import os
import subprocess
import sys

import ezdxf

from host_check_support import check, told

APP_NAME = "SelvarDB|Product: Norvalith |Company: Tremko |Website: www.tremko.pl"
# The sample's test grids (see HostTestSupport.h): base point, w, h, layer.
GRIDS = [
    ((1.0 / 3.0, 2e-300, -5.0), 0.1 + 0.2, -7.25, "Konstrukcja"),
    ((100.0, 200.0, 0.0), 80.0, 120.0, "0"),
]
BARE_GRID_BASE = (10.0, 20.0, 0.0)
CURRENT_RGB = 0x0A64C8



def subclass(entity, name):
    for tags in entity.xtags.subclasses:
        if tags and tags[0].code == 100 and tags[0].value == name:
            return tags
    return None


def check_file(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    check(not auditor.has_errors, f"{path}: audit errors {[e.message for e in auditor.errors]}")
    check(doc.dxfversion == "AC1024", f"{path}: version {doc.dxfversion}")

    classes = {c.dxf.name: c for c in doc.classes}
    for dxf_name, cpp_name, count in (("HOSTTESTGRID", "HostTestGrid", 2), ("DYNAMICGRID", "DynamicGridEnt", 1)):
        c = classes.get(dxf_name)
        check(c is not None, f"{path}: no class record {dxf_name}")
        if c is None:
            continue
        check(c.dxf.cpp_class_name == cpp_name, f"{path}: {dxf_name} class {c.dxf.cpp_class_name}")
        check(c.dxf.app_name == APP_NAME, f"{path}: {dxf_name} application {c.dxf.app_name!r}")
        check(c.dxf.flags == 14, f"{path}: {dxf_name} proxy flags {c.dxf.flags}")
        check(c.dxf.instance_count == count, f"{path}: {dxf_name} instances {c.dxf.instance_count}")
        check(c.dxf.is_an_entity == 1, f"{path}: {dxf_name} is no entity")

    msp = doc.modelspace()
    grids = [e for e in msp if e.dxftype() == "HOSTTESTGRID"]
    check(len(grids) == 2, f"{path}: {len(grids)} test grids")
    for entity, (base, w, h, layer) in zip(grids, GRIDS):
        common = subclass(entity, "AcDbEntity")
        entity_layer = next((t.value for t in common if t.code == 8), None) if common else None
        check(entity_layer == layer, f"{path}: grid layer {entity_layer}")
        graphic = entity.proxy_graphic
        check(graphic is not None and int.from_bytes(graphic[:4], "little") == len(graphic),
              f"{path}: grid {entity.dxf.handle} has no proxy graphics in the standard layout")
        data = subclass(entity, "HostTestGridType")
        check(data is not None, f"{path}: grid {entity.dxf.handle} has no data")
        if data is None:
            continue
        values = [(t.code, t.value) for t in data[1:]]
        # The base part (version, base point), then the measurements.
        expected = [(40, 1.0), (10, base), (40, w), (40, h)]
        check(len(values) == len(expected), f"{path}: grid data {values}")
        for (code, value), (want_code, want) in zip(values, expected):
            check(code == want_code, f"{path}: group {code} where {want_code} belongs")
            got = tuple(value) if isinstance(value, (tuple, list)) or hasattr(value, "x") else (value,)
            want_t = want if isinstance(want, tuple) else (want,)
            check(len(got) == len(want_t) and all(a == b for a, b in zip(got, want_t)),
                  f"{path}: group {code} is {got}, not exactly {want_t}")

    bare = [e for e in msp if e.dxftype() == "DYNAMICGRID"]
    check(len(bare) == 1, f"{path}: {len(bare)} bare grids")
    if bare:
        data = subclass(bare[0], "DynamicGridEnt")
        check(data is not None and tuple(data[2].value) == BARE_GRID_BASE, f"{path}: bare grid data {data}")

    check(doc.layers.get("Konstrukcja").dxf.color == 3, f"{path}: layer colour")
    # The sample's current colour: its nearest index and its RGB value.
    check(0 < doc.header.get("$CECOLOR", 0) < 256 and doc.header.get("$ZCHOST_CECOLOR_RGB") == CURRENT_RGB,
          f"{path}: current colour {doc.header.get('$CECOLOR')} {doc.header.get('$ZCHOST_CECOLOR_RGB')}")
    groups = list(doc.groups)
    check(len(groups) == 1 and groups[0][0] == "GRIDS" and len(groups[0][1]) == 2
          and groups[0][1].dxf.description == "both grids" and not groups[0][1].dxf.unnamed,
          f"{path}: groups {groups}")


def check_skirt_file(path):
    """A real grid of the database module: its class record and its data
    (the base point the sample tool gave it, then its measurements)."""
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    check(not auditor.has_errors, f"{path}: audit errors {[e.message for e in auditor.errors]}")
    classes = {c.dxf.name: c for c in doc.classes}
    check("BASESKIRTVIRURA" in classes and classes["BASESKIRTVIRURA"].dxf.cpp_class_name == "BaseSkirt_Virura",
          f"{path}: no class record BASESKIRTVIRURA")
    skirts = [e for e in doc.modelspace() if e.dxftype() == "BASESKIRTVIRURA"]
    check(len(skirts) == 1, f"{path}: {len(skirts)} skirt grids")
    if skirts:
        # Its own subclass follows the common data; the family names it.
        own = [t for t in skirts[0].xtags.subclasses[1:] if t and t[0].code == 100 and t[0].value != "AcDbEntity"]
        data = own[0] if own else None
        check(data is not None, f"{path}: the skirt has no data")
        if data is not None:
            check(data[1].code == 40 and data[1].value == 1.0, f"{path}: skirt version {data[1]}")
            check(data[2].code == 10 and tuple(data[2].value) == (1.0 / 3.0, 250.0, 0.0), f"{path}: skirt base {data[2]}")
            measurements = [t for t in data[3:] if t.code == 40]
            check(len(measurements) > 0 and all(math.isfinite(t.value) for t in measurements),
                  f"{path}: skirt measurements {measurements}")


def resave(zchost, source, target):
    if os.path.exists(target):
        os.remove(target)
    script = f"OPEN\n{source}\nSAVE\n{target}\nQUIT\n"
    run = subprocess.run([zchost, "-"], input=script.encode(), capture_output=True, timeout=120)
    output = run.stdout.decode("utf-8", "replace")
    check(run.returncode == 0 and os.path.exists(target), f"zchost did not save {target}:\n{output}")


def arguments():
    """The programs and folders the CTest command line names; the work
    folder is made."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--zchost", required=True)
    parser.add_argument("--sample-program", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--dist", required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    return args


def main():
    args = arguments()
    subprocess.run([args.sample_program, args.work], check=True)
    sample = os.path.join(args.work, "sample.dxf")
    saved = os.path.join(args.work, "saved-by-zchost.dxf")
    resave(args.zchost, sample, saved)
    for path in (sample, saved):
        if os.path.exists(path):
            check_file(path)
    # A real skirt grid of the database module: a module that does not load
    # fails the check.
    skirt = subprocess.run([args.sample_program, args.work, "--skirt", args.dist])
    check(skirt.returncode == 0, "the sample tool did not write the skirt drawing")
    if skirt.returncode == 0:
        skirt_saved = os.path.join(args.work, "skirt-saved-by-zchost.dxf")
        resave(args.zchost, os.path.join(args.work, "skirt.dxf"), skirt_saved)
        for path in (os.path.join(args.work, "skirt.dxf"), skirt_saved):
            if os.path.exists(path):
                check_skirt_file(path)
    return told()


if __name__ == "__main__":
    sys.exit(main())
