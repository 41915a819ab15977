"""A standard DXF reader (ezdxf) on the drawing the second example session
saves: it reads and audits without errors and holds one grid of every skirt
and trouser method, with the edited value of the dialog's banana skirt."""

import collections
import sys

import ezdxf

EXPECTED = {
    "BASESKIRTVEDAVEZUDAZID": 1, "BASESKIRTVIRURA": 1, "BASESKIRTAPUZO": 1, "BASESKIRTRUZEZADUV": 1,
    "SKIRTIGNATOWSKI": 1, "FULLCIRCLESKIRT": 1, "HALFCIRCLESKIRT": 1, "QUARTERCIRCLESKIRT": 1,
    "SKIRTBELL": 1, "SKIRTBANANA": 1, "BASETROUSERVEDAVEZUDAZID": 1, "BASETROUSERSVIRURA": 1,
    "BASETROUSERSALDRICH": 1, "LEGGINS": 1, "JEANS": 1,
}


def main(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    failures = [f"audit: {e.message}" for e in auditor.errors]
    found = collections.Counter(entity.dxftype() for entity in doc.modelspace())
    if dict(found) != EXPECTED:
        failures.append(f"grids found {dict(found)}, expected {EXPECTED}")
    banana = [e for e in doc.modelspace() if e.dxftype() == "SKIRTBANANA"]
    values = [tag.value for e in banana for tags in e.xtags.subclasses for tag in tags if tag.code == 40]
    if 702.5 not in values:
        failures.append(f"the banana skirt lacks the edited 702.5: {values}")
    for failure in failures:
        print(failure)
    print(f"{path}: {sum(found.values())} grids" + ("" if failures else ", all as expected"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
