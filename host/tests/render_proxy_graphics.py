"""A standard DXF reader shows what a program without the modules sees: a
drawing with one grid of every grid class the database module registers
(written by the sample tool, then opened and saved again by zchost) is
rendered by ezdxf's drawing add-on from the grids' proxy graphics, within a
time limit. Each garment family's grid must show its placeholder: the 500
by 700 rectangle hanging from its base point and the label in it; a grid of
a base class, which draws nothing, has no proxy graphics."""

import os
import signal
import subprocess
import sys

import ezdxf
from check_dxf import arguments, resave
from host_check_support import check, told
from ezdxf.addons.drawing.debug_backend import BasicBackend
from ezdxf.addons.drawing.frontend import Frontend
from ezdxf.addons.drawing.properties import RenderContext

# The placeholder (framework/Proxy.h): its size, the label's place and text.
WIDTH, HEIGHT = 500.0, 700.0
LABEL_OFFSET = (10.0, -350.0)
LABEL_PREFIX = "Norvalith"
RENDER_SECONDS = 60
TOLERANCE = 1e-6

class GridBackend(BasicBackend):
    """Records what is drawn under the top-level entity it belongs to."""

    def __init__(self):
        super().__init__()
        self.by_handle = {}

    def _owner(self):
        return self.entity_stack[0][0].dxf.handle if self.entity_stack else None

    def draw_line(self, start, end, properties):
        self.by_handle.setdefault(self._owner(), []).append(("line", start, end))

    def draw_text(self, text, transform, properties, cap_height):
        origin = transform.transform((0, 0, 0))
        self.by_handle.setdefault(self._owner(), []).append(("text", text, origin))


class TimeLimit(Exception):
    pass


def on_alarm(signum, frame):
    raise TimeLimit()


def render(path):
    ezdxf.options.load_proxy_graphics = True
    doc = ezdxf.readfile(path)
    backend = GridBackend()
    signal.signal(signal.SIGALRM, on_alarm)
    signal.alarm(RENDER_SECONDS)
    try:
        Frontend(RenderContext(doc), backend).draw_layout(doc.modelspace(), finalize=True)
    except TimeLimit:
        check(False, f"{path}: rendering took longer than {RENDER_SECONDS} s")
    finally:
        signal.alarm(0)
    return doc, backend.by_handle


def close(a, b):
    return all(abs(x - y) <= TOLERANCE * max(1.0, abs(y)) for x, y in zip(a, b))


def check_placeholder(path, name, handle, base, drawn):
    x, y = base
    lines = [(tuple(s)[:2], tuple(e)[:2]) for kind, s, e in (d for d in drawn if d[0] == "line")]
    texts = [(t, tuple(o)[:2]) for kind, t, o in (d for d in drawn if d[0] == "text")]
    corners = [(x, y), (x + WIDTH, y), (x + WIDTH, y - HEIGHT), (x, y - HEIGHT)]
    edges = [(corners[i], corners[(i + 1) % 4]) for i in range(4)]
    for a, b in edges:
        found = any((close(s, a) and close(e, b)) or (close(s, b) and close(e, a)) for s, e in lines)
        check(found, f"{path}: {name} {handle}: no edge {a} - {b} in {lines}")
    label = (x + LABEL_OFFSET[0], y + LABEL_OFFSET[1])
    check(any(t.startswith(LABEL_PREFIX) and close(o, label) for t, o in texts),
          f"{path}: {name} {handle}: no label at {label} in {texts}")


def check_file(path, grids, as_written):
    """Every grid with proxy graphics shows the placeholder; a family's grid
    has them. `as_written`: the grids are as the sample tool made them, so a
    base class's grid has none (zchost reads a grid without measurements as
    one with zeros, which draws)."""
    doc, drawn = render(path)
    entities = {e.dxf.handle: e for e in doc.modelspace()}
    for name, handle, base, draws in grids:
        entity = entities.get(handle)
        check(entity is not None and entity.dxftype() == name, f"{path}: no {name} {handle}")
        if entity is None:
            continue
        if draws:
            check(entity.proxy_graphic is not None, f"{path}: {name} {handle} has no proxy graphics")
        if entity.proxy_graphic is not None:
            check_placeholder(path, name, handle, base, drawn.get(handle, []))
        if not draws and as_written:
            check(entity.proxy_graphic is None and handle not in drawn,
                  f"{path}: {name} {handle} draws nothing but has proxy graphics")


def read_manifest(path):
    grids = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            name, handle, x, y, draws = line.split()
            grids.append((name, handle, (float(x), float(y)), draws == "draws"))
    return grids


def main():
    args = arguments()
    subprocess.run([args.sample_program, args.work, "--families", args.dist], check=True)
    grids = read_manifest(os.path.join(args.work, "families.txt"))
    check(any(draws for _, _, _, draws in grids), "no grid class draws a placeholder")
    sample = os.path.join(args.work, "families.dxf")
    saved = os.path.join(args.work, "families-saved-by-zchost.dxf")
    resave(args.zchost, sample, saved)
    for path, as_written in ((sample, True), (saved, False)):
        if os.path.exists(path):
            check_file(path, grids, as_written)
    print(f"{len(grids)} grid classes, {sum(1 for g in grids if g[3])} with a placeholder")
    return told()


if __name__ == "__main__":
    sys.exit(main())
