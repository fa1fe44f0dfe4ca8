#!/usr/bin/python3
"""Cross-check of tessary against ezdxf.

Drawings made with ezdxf (every converted entity kind, extrusions (0,0,1),
(0,0,-1) and tilted ones, rotated, scaled and mirrored INSERTs) are converted
with tessary; a small ZSC reader turns every written point, axis and
transform back into world geometry, which must match what ezdxf computes for
the same entities (OCS to WCS, insert matrices and virtual entities) to the
precision of %g.

Drawings in R12 and R2018 with the entities of later writers (LWPOLYLINE,
bulges, ELLIPSE, SPLINE, solid HATCH, nested and arrayed INSERTs, dimensions)
are compared as shapes against ezdxf's expansion and curve flattening.

usage: ezdxf_crosscheck.py TESSARY
"""

import math
import os
import re
import subprocess
import sys
import tempfile

import ezdxf
from ezdxf import disassemble
import ezdxf.math
from ezdxf.math import Vec3

Z = (0, 0, 1)
MIRRORED = (0, 0, -1)
TILTED = (0.6, -1.0, 1.6)  # not unit: the converter must normalise it
EXTRUSIONS = [Z, MIRRORED, TILTED]


# ---- the drawing ---------------------------------------------------------

def add_block_content(layout):
    layout.add_line((0, 0, 0), (3, 1, 0.5))
    layout.add_circle((1, 2, 0.5), 1.5, dxfattribs={"extrusion": MIRRORED})
    layout.add_arc((2, -1, 1), 2, 20, 250, dxfattribs={"extrusion": TILTED})
    layout.add_circle((0, 1, 2), 0.5, dxfattribs={"extrusion": TILTED, "thickness": 2})
    layout.add_solid([(0, 0), (2, 0), (0, 1), (2, 1.5)], dxfattribs={"extrusion": MIRRORED, "thickness": 0.5})
    layout.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 0.5)])
    layout.add_polyline2d([(0, 0), (2, 0), (2, 1), (0, 1.5)], close=True,
                          dxfattribs={"extrusion": TILTED, "elevation": (0, 0, 0.75)})


def make_drawing(path):
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    msp.add_line((1, 2, 3), (4, -5, 6))
    for n in EXTRUSIONS:
        msp.add_circle((1, 2, 3), 2, dxfattribs={"extrusion": n})
        msp.add_circle((-1, 4, 0.5), 1.25, dxfattribs={"extrusion": n, "thickness": 1.5})
        msp.add_arc((1, 2, 3), 2, 30, 200, dxfattribs={"extrusion": n})
        msp.add_arc((3, -2, 1), 0.5, 300, 45, dxfattribs={"extrusion": n, "thickness": -2})
        msp.add_solid([(0, 0), (1, 0), (0, 1), (1.5, 2)], dxfattribs={"extrusion": n, "elevation": 0.5})
        msp.add_solid([(1, 1), (3, 1), (2, 4)], dxfattribs={"extrusion": n, "thickness": 3})
        msp.add_polyline2d([(0, 0), (4, 0), (4, 3), (1, 2)], close=True,
                           dxfattribs={"extrusion": n, "elevation": (0, 0, 2)})
        msp.add_polyline2d([(1, 1), (2, 1), (2, 2)], close=True,
                           dxfattribs={"extrusion": n, "thickness": 1.25})
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
    msp.add_3dface([(0, 0, 0), (2, 0, 1), (2, 2, 0), (0, 2, 1)])
    msp.add_polyline3d([(0, 0, 0), (1, 0, 1), (1, 1, 2), (0, 1, 3)], close=True)
    mesh = msp.add_polymesh((3, 4))
    for m in range(3):
        for k in range(4):
            mesh.set_mesh_vertex((m, k), (m, k, math.sin(m + k)))
    face = msp.add_polyface()
    cube = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)]
    for f in [(0, 1, 2, 3), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]:
        face.append_face([cube[i] for i in f])
    face.append_face([cube[0], cube[2], cube[6]])

    block = doc.blocks.new("PART", base_point=(1, 2, 0.5))
    add_block_content(block)
    inserts = [
        {},
        {"rotation": 30, "xscale": 2, "yscale": 3, "zscale": 1},
        {"xscale": -1},  # mirrored
        {"rotation": 45, "extrusion": MIRRORED},
        {"rotation": 60, "xscale": 1, "yscale": 2, "zscale": 0.5, "extrusion": TILTED},
        {"rotation": -120, "xscale": -1.5, "yscale": 1.5, "zscale": -1, "extrusion": (0.01, 0, 1)},
    ]
    for i, attribs in enumerate(inserts):
        msp.add_blockref("PART", (10 + i, -3 * i, 0.25 * i), dxfattribs=attribs)
    doc.saveas(path)
    return doc


# ---- the ZSC reader ------------------------------------------------------

LABELLED = re.compile(r"^(.*?)\s*\(\s*(.*?)\s*\)\s*$")


class Primitive:
    def __init__(self, kind):
        self.kind = kind
        self.fields = {}  # label -> list of values (the first occurrence)
        self.points = []
        self.faces = []
        self.transforms = []
        self.awaits_transform = False


def read_zsc(text):
    lines = text.split("\n")
    primitives, current, transform = [], Primitive(None), None
    after_point_count = False
    for index, raw in enumerate(lines):
        line = raw.strip()
        if line in ("", "DROP", '"CEND"', "0 SWAP", "M_MOVE"):
            continue
        if line == "DUP":
            transform = {}
            continue
        if line == "M_ROTATE":
            target = next(p for p in primitives if p.awaits_transform)
            target.awaits_transform = False
            target.transforms.append(transform)
            transform = None
            continue
        if line.startswith("C_"):
            current.kind = line
            following = next((l.strip() for l in lines[index + 1:] if l.strip()), "")
            current.awaits_transform = following != "DROP"  # a block primitive
            primitives.append(current)
            current, after_point_count = Primitive(None), False
            continue
        match = LABELLED.match(line)
        if match:
            values, label = match.group(1), match.group(2)
            numbers = [float(v) for v in values.split()] if values and not values.startswith('"') else []
            if transform is not None:
                key = "third" if label == "center" and "center" in transform else label
                transform[key] = numbers
            else:
                current.fields.setdefault(label, numbers)
                if label == "point count":
                    after_point_count = True
            continue
        numbers = [float(v) for v in line.split()]
        (current.faces if after_point_count else current.points).append(numbers)
    return primitives


def apply_transform(t, point):
    """World position of a block point: move by delta, then turn about center."""
    if t is None:
        return Vec3(point)
    p = Vec3(point) + Vec3(t["delta"]) - Vec3(t["center"])
    return Vec3(t["center"]) + Vec3(t["hor"]) * p.x + Vec3(t["vert"]) * p.y + Vec3(t["third"]) * p.z


def apply_direction(t, v):
    if t is None:
        return Vec3(v)
    v = Vec3(v)
    return Vec3(t["hor"]) * v.x + Vec3(t["vert"]) * v.y + Vec3(t["third"]) * v.z


# ---- comparison ----------------------------------------------------------

class Checker:
    def __init__(self, scale):
        self.scale = scale
        self.failures = []
        self.checked = 0

    def close(self, what, ours, theirs, transformed, magnitude=0.0):
        """magnitude: the largest written value that a derived value came from."""
        ours, theirs = Vec3(ours), Vec3(theirs)
        for a, b in zip(ours, theirs):
            # %g keeps six significant digits; a transform adds its own rounding.
            size = max(abs(b), magnitude)
            tol = (6e-6 * size + 1e-9) if not transformed else 3e-5 * (1 + size)
            if abs(a - b) > tol:
                self.failures.append(f"{what}: ours {tuple(ours)} ezdxf {tuple(theirs)}")
                return
        self.checked += 1

    def point(self, what, ours, theirs, t, magnitude=0.0):
        self.close(what, apply_transform(t, ours), Vec3(theirs) * self.scale, t is not None, magnitude)

    def direction(self, what, ours, theirs, t, length=True):
        factor = self.scale if length else 1
        self.close(what, apply_direction(t, ours), Vec3(theirs) * factor, t is not None)


def matrix_point(m, p):
    return m.transform(Vec3(p)) if m is not None else Vec3(p)


def matrix_direction(m, v):
    return m.transform_direction(Vec3(v)) if m is not None else Vec3(v)


def check_line(c, prim, e, m, t):
    c.point("line p0", prim.fields["p0"], matrix_point(m, e.dxf.start), t)
    c.point("line p1", prim.fields["p1"], matrix_point(m, e.dxf.end), t)


def check_round(c, prim, e, m, t):
    """Circles, arcs, cylinders and sectors: points of the curve at the same
    angles, the plane's axes and the extrusion."""
    ocs = e.ocs()
    center = Vec3(prim.fields["center"])
    a, b = Vec3(prim.fields["a"]), Vec3(prim.fields["b"])
    r = e.dxf.radius
    if "start, end" in prim.fields:
        start, end = prim.fields["start, end"]
        c.close("arc start", [start, 0, 0], [math.radians(e.dxf.start_angle), 0, 0], False)
        c.close("arc end", [end, 0, 0], [math.radians(e.dxf.end_angle), 0, 0], False)
    angles = [0, 90, 37, 211]
    if e.dxftype() == "ARC":
        angles += [e.dxf.start_angle, e.dxf.end_angle]
    expected = list(e.vertices(angles))
    magnitude = max(max(map(abs, center)), max(map(abs, a)) + max(map(abs, b)))
    for deg, theirs in zip(angles, expected):
        t_rad = math.radians(deg)
        ours = center + a * math.cos(t_rad) + b * math.sin(t_rad)
        c.point(f"{e.dxftype()} at {deg}", ours, matrix_point(m, theirs), t, magnitude)
    c.direction("a", a, matrix_direction(m, ocs.ux * r), t)
    c.direction("b", b, matrix_direction(m, ocs.uy * r), t)
    if e.dxf.thickness == 0:
        c.direction("dvect", prim.fields["dvect"], matrix_direction(m, ocs.uz), t, False)
        return
    c.direction("axis", prim.fields["axis"], matrix_direction(m, ocs.uz), t, False)
    c.direction("n1", prim.fields["n1"], matrix_direction(m, ocs.ux), t, False)
    c.direction("m1", prim.fields["m1"], matrix_direction(m, ocs.uy), t, False)
    c.point("p1", prim.fields["p1"], matrix_point(m, ocs.to_wcs(e.dxf.center)), t)
    top = ocs.to_wcs(e.dxf.center) + ocs.uz * e.dxf.thickness
    c.point("p2", prim.fields["p2"], matrix_point(m, top), t)


def solid_outline(e):
    ocs = e.ocs()
    corners = [ocs.to_wcs(e.dxf.get(f"vtx{i}")) for i in range(4)]
    return [corners[0], corners[1], corners[3], corners[2]], ocs.uz * e.dxf.thickness


def check_solid(c, prim, e, m, t):
    outline, dvect = solid_outline(e)
    assert len(prim.points) == 4, prim.points
    for i, (ours, theirs) in enumerate(zip(prim.points, outline)):
        c.point(f"solid corner {i}", ours, matrix_point(m, theirs), t)
    if e.dxf.thickness != 0:
        c.direction("solid dvect", prim.fields["dvect"], matrix_direction(m, dvect), t)


def check_polygon_points(c, what, prim, points, m, t):
    if len(prim.points) != len(points):
        c.failures.append(f"{what}: {len(prim.points)} points, ezdxf has {len(points)}")
        return
    for i, (ours, theirs) in enumerate(zip(prim.points, points)):
        c.point(f"{what} point {i}", ours, matrix_point(m, theirs), t)


def polyline_points(e):
    if e.is_2d_polyline:
        ocs = e.ocs()
        z = e.dxf.elevation.z
        return [ocs.to_wcs((v.dxf.location.x, v.dxf.location.y, z)) for v in e.vertices]
    return [v.dxf.location for v in e.vertices]


def expected_primitives(doc):
    """(kind, entity, matrix, check) for each primitive tessary must write, in order."""
    out = []

    def add(e, m):
        kind = e.dxftype()
        if kind == "LINE":
            out.append(("C_LINE", e, m, check_line))
        elif kind in ("CIRCLE", "ARC"):
            word = "C_ELLIPSE" if e.dxf.thickness == 0 else "C_CYLINDER"
            out.append((word, e, m, check_round))
        elif kind == "SOLID":
            out.append(("C_POLYGON" if e.dxf.thickness == 0 else "C_POLYHEDRON", e, m, check_solid))
        elif kind == "3DFACE":
            v = [e.dxf.get(f"vtx{i}") for i in range(4)]
            triangles = [v[:3]] if v[3] == v[2] else [[v[0], v[1], v[3]], [v[1], v[2], v[3]]]
            for tri in triangles:
                out.append(("C_POLYGON", tri, m, lambda c, p, pts, m, t: check_polygon_points(c, "3dface", p, pts, m, t)))
        elif kind == "POLYLINE":
            if e.is_poly_face_mesh:
                out.append(("C_TRISET", e, m, check_polyface))
            elif e.is_polygon_mesh:
                out.append(("C_MESH", e, m, check_mesh))
            elif e.is_closed:
                word = "C_POLYGON" if e.dxf.thickness == 0 else "C_POLYHEDRON"
                out.append((word, e, m, check_polyline))
        elif kind == "INSERT":
            matrix = e.matrix44()
            for child in doc.blocks.get(e.dxf.name):
                add(child, matrix)
            check_virtual_entities(e, matrix)

    for entity in doc.modelspace():
        add(entity, None)
    return out


def check_virtual_entities(insert, matrix):
    """ezdxf's own expansion of the insert agrees with its matrix, so the
    matrix is a fair reference for every block primitive."""
    originals = [e for e in insert.doc.blocks.get(insert.dxf.name) if e.dxftype() == "LINE"]
    virtual = [e for e in insert.virtual_entities() if e.dxftype() == "LINE"]
    for o, v in zip(originals, virtual):
        assert (matrix.transform(o.dxf.start) - v.dxf.start).magnitude < 1e-9
        assert (matrix.transform(o.dxf.end) - v.dxf.end).magnitude < 1e-9


def check_polyline(c, prim, e, m, t):
    check_polygon_points(c, "polyline", prim, polyline_points(e), m, t)
    if e.dxf.thickness != 0:
        c.direction("polyline dvect", prim.fields["dvect"], matrix_direction(m, e.ocs().uz * e.dxf.thickness), t)


def check_mesh(c, prim, e, m, t):
    m_count, n_count = e.dxf.m_count, e.dxf.n_count
    points = [e.get_mesh_vertex((i, k)).dxf.location for i in range(m_count) for k in range(n_count)]
    check_polygon_points(c, "mesh", prim, points, m, t)


def check_polyface(c, prim, e, m, t):
    vertices = [v for v in e.vertices if v.dxf.flags & 64 or not v.dxf.flags & 128]
    faces = [v for v in e.vertices if v.dxf.flags & 128 and not v.dxf.flags & 64]
    check_polygon_points(c, "polyface", prim, [v.dxf.location for v in vertices], m, t)
    expected = []
    for f in faces:
        i = [abs(f.dxf.get(f"vtx{k}", 0)) - 1 for k in range(4)]
        expected += [[i[0], i[1], i[3]], [i[1], i[2], i[3]]] if f.dxf.get("vtx3", 0) else [i[:3]]
    if prim.faces != expected:
        c.failures.append(f"polyface faces {prim.faces} != {expected}")


def run(tessary, directory, doc, source, scale):
    output = os.path.join(directory, f"out-{scale}.zsc")
    done = subprocess.run([tessary, "--batch", source, output, str(scale)], capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"tessary failed: {done.returncode} {done.stderr}")
    with open(output) as f:
        primitives = read_zsc(f.read())
    expected = expected_primitives(doc)
    checker = Checker(scale)
    if [p.kind for p in primitives] != [e[0] for e in expected]:
        sys.exit(f"primitive kinds differ:\n ours  {[p.kind for p in primitives]}\n ezdxf {[e[0] for e in expected]}")
    for prim, (kind, entity, matrix, check) in zip(primitives, expected):
        if (matrix is None) != (not prim.transforms) or len(prim.transforms) > 1:
            checker.failures.append(f"{kind}: {len(prim.transforms)} transforms")
            continue
        check(checker, prim, entity, matrix, prim.transforms[0] if prim.transforms else None)
    return checker, len(primitives)


# ---- drawings since R2000: shapes compared as point sets ---------------------
#
# The entities these drawings add (LWPOLYLINE, bulges, ELLIPSE, SPLINE, solid
# HATCH, nested and arrayed INSERTs, dimensions) are written as primitives that
# need not match ezdxf's entities one to one, so the check is geometric: every
# point written (and the middle of every written segment) lies on ezdxf's
# finely flattened geometry within the curve rule (0.1 % of the size of the
# shape it belongs to), and every point of ezdxf's geometry lies on what was
# written.

SHOWN = {"LINE", "CIRCLE", "ARC", "ELLIPSE", "LWPOLYLINE", "POLYLINE", "SPLINE", "HATCH", "SOLID", "3DFACE"}


def add_modern_content(layout, r12):
    if r12:
        layout.add_polyline2d([(0, 0, 0.5), (4, 0, 0), (4, 3, -1), (1, 2, 0)], format="xyb", close=True)
        layout.add_polyline2d([(0, 5, 0.3), (3, 6, -0.7), (5, 5, 0)], format="xyb")
    else:
        layout.add_lwpolyline([(0, 0, 0, 0, 0.5), (4, 0, 0, 0, 0), (4, 3, 0, 0, -1), (1, 2, 0, 0, 0)],
                              format="xyseb", close=True)
        layout.add_lwpolyline([(0, 5, 0, 0, 0.3), (3, 6, 0, 0, -0.7), (5, 5, 0, 0, 0)], format="xyseb",
                              dxfattribs={"extrusion": MIRRORED, "elevation": 1.5})
        layout.add_ellipse((10, 1, 0), major_axis=(3, 1, 0), ratio=0.4)
        layout.add_ellipse((10, 6, 1), major_axis=(0, 2, 0), ratio=0.5, start_param=0.5, end_param=4.0,
                           dxfattribs={"extrusion": (0, 0, -1)})
        layout.add_spline(fit_points=None).apply_construction_tool(
            ezdxf.math.BSpline([(0, 10, 0), (2, 14, 0), (5, 9, 1), (8, 13, 0), (9, 10, 0)], order=4))
        layout.add_rational_spline([(12, 10), (14, 12), (16, 10)], weights=[1, 0.5, 1], degree=2)
        hatch = layout.add_hatch()
        hatch.paths.add_polyline_path([(20, 0, 0), (24, 0, 0.4), (24, 4, 0), (20, 4, 0)], is_closed=True)
        edges = hatch.paths.add_edge_path()
        edges.add_line((30, 0), (34, 0))
        edges.add_arc((34, 2), radius=2, start_angle=270, end_angle=90)
        edges.add_ellipse((32, 4), major_axis=(2, 0), ratio=0.5, start_angle=0, end_angle=180)
        edges.add_line((30, 4), (30, 0))


def make_modern_drawing(path, version):
    r12 = version == "R12"
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    add_modern_content(msp, r12)
    part = doc.blocks.new("MPART", base_point=(1, 1, 0))
    add_modern_content(part, r12)
    part.add_circle((2, 2), 1)
    nest = doc.blocks.new("NEST", base_point=(0, 2, 0))
    nest.add_line((0, 0), (1, 1))
    nest.add_blockref("MPART", (5, 0), dxfattribs={"rotation": 30, "xscale": 0.5, "yscale": -0.5})
    top = doc.blocks.new("TOP")
    top.add_blockref("NEST", (0, 0), dxfattribs={"rotation": -45, "xscale": 2, "yscale": 2, "zscale": 2})
    msp.add_blockref("TOP", (100, 0), dxfattribs={"rotation": 10})
    msp.add_blockref("NEST", (0, 100), dxfattribs={"extrusion": MIRRORED, "rotation": 20})
    grid = msp.add_blockref("MPART", (200, 0), dxfattribs={"rotation": 15, "xscale": 0.5})
    grid.grid(size=(2, 3), spacing=(40, 60))
    msp.add_linear_dim(base=(0, -20), p1=(0, -10), p2=(30, -10)).render()
    msp.add_aligned_dim(p1=(40, -10), p2=(60, -30), distance=5).render()
    doc.saveas(path)
    return ezdxf.readfile(path)


def shown_entities(entities):
    """ezdxf's own expansion: INSERT copies (arrays included) and dimension blocks."""
    for e in entities:
        kind = e.dxftype()
        if kind == "INSERT":
            for copy in (e.multi_insert() if e.mcount > 1 else [e]):
                yield from shown_entities(copy.virtual_entities())
        elif kind in ("DIMENSION", "ARC_DIMENSION"):
            yield from shown_entities(e.virtual_entities())
        elif kind in SHOWN:
            yield e


def reference_shapes(doc, scale):
    """(points, closed, tolerance) of ezdxf's geometry, finely flattened."""
    shapes = []
    for e in shown_entities(doc.modelspace()):
        primitive = disassemble.make_primitive(e, max_flattening_distance=1e-3)
        paths = list(primitive.paths) if hasattr(primitive, "paths") and primitive.paths else []
        if not paths and primitive.path is not None:
            paths = [primitive.path]
        polylines = [list(p.flattening(1e-3)) for p in paths] if paths else [list(primitive.vertices())]
        for points in polylines:
            points = [Vec3(p) * scale for p in points]
            if not points:
                continue
            xs, ys = [p.x for p in points], [p.y for p in points]
            size = math.hypot(max(xs) - min(xs), max(ys) - min(ys)) / 2
            closed = e.dxftype() in ("HATCH", "SOLID", "3DFACE") or (points[0] - points[-1]).magnitude < 1e-9
            shapes.append((points, closed, 0.0012 * size + 2e-5 * (1 + scale * 300)))
    return shapes


def written_shapes(primitives):
    """(points, closed) of what tessary wrote, in world coordinates."""
    shapes = []
    for prim in primitives:
        t = prim.transforms[0] if prim.transforms else None
        if prim.kind == "C_LINE":
            shapes.append(([apply_transform(t, prim.fields["p0"]), apply_transform(t, prim.fields["p1"])], False))
        elif prim.kind in ("C_POLYGON", "C_POLYHEDRON"):
            shapes.append(([apply_transform(t, p) for p in prim.points], True))
        elif prim.kind == "C_ELLIPSE":
            c, a, b = Vec3(prim.fields["center"]), Vec3(prim.fields["a"]), Vec3(prim.fields["b"])
            start, end = prim.fields.get("start, end", [0, 2 * math.pi])
            n = 120
            points = [c + a * math.cos(start + (end - start) * k / n) + b * math.sin(start + (end - start) * k / n)
                      for k in range(n + 1)]
            shapes.append(([apply_transform(t, p) for p in points], "start, end" not in prim.fields))
    return shapes


class SegmentGrid:
    """Segments by the grid cells they cross, for nearest-distance queries."""

    def __init__(self, shapes, cell):
        self.cell, self.cells = cell, {}
        for index, shape in enumerate(shapes):
            points, closed = shape[0], shape[1]
            pairs = list(zip(points, points[1:])) + ([(points[-1], points[0])] if closed else [])
            if len(points) == 1:
                pairs = [(points[0], points[0])]
            for a, b in pairs:
                for key in self.keys(a, b):
                    self.cells.setdefault(key, []).append((a, b, index))

    def keys(self, a, b):
        x0, x1 = sorted((a.x, b.x))
        y0, y1 = sorted((a.y, b.y))
        for i in range(int(math.floor(x0 / self.cell)) - 1, int(math.floor(x1 / self.cell)) + 2):
            for j in range(int(math.floor(y0 / self.cell)) - 1, int(math.floor(y1 / self.cell)) + 2):
                yield i, j

    def nearest(self, p):
        """(distance, shape index) of the nearest segment."""
        best = (math.inf, -1)
        for a, b, index in self.cells.get((int(math.floor(p.x / self.cell)), int(math.floor(p.y / self.cell))), []):
            d = b - a
            length = d.magnitude_square
            t = 0 if length == 0 else max(0.0, min(1.0, (p - a).dot(d) / length))
            best = min(best, ((a + d * t - p).magnitude, index))
        return best


def check_modern(tessary, directory):
    failures = 0
    for version in ("R12", "R2018"):
        source = os.path.join(directory, f"modern-{version}.dxf")
        doc = make_modern_drawing(source, version)
        for scale in (1, 0.5):
            output = os.path.join(directory, f"modern-{version}-{scale}.zsc")
            done = subprocess.run([tessary, "--batch", source, output, str(scale)], capture_output=True, text=True)
            if done.returncode != 0:
                sys.exit(f"tessary failed on {version}: {done.returncode} {done.stderr}")
            with open(output) as f:
                ours = written_shapes(read_zsc(f.read()))
            theirs = reference_shapes(doc, scale)
            cell = 0.5 * scale
            their_grid, our_grid = SegmentGrid(theirs, cell), SegmentGrid(ours, cell)
            problems = []
            # Every written point and segment middle lies on ezdxf's geometry.
            for points, closed in ours:
                probes = points + [(a + b) * 0.5 for a, b in zip(points, points[1:])]
                for p in probes:
                    d, index = their_grid.nearest(p)
                    if index < 0 or d > theirs[index][2]:
                        problems.append(f"written point {tuple(round(v, 4) for v in p)} is {d:.3g} off ezdxf's geometry")
                        break
            # Every point of ezdxf's geometry lies on what was written.
            for points, closed, tolerance in theirs:
                for p in points:
                    d, index = our_grid.nearest(p)
                    if d > tolerance:
                        problems.append(f"ezdxf point {tuple(round(v, 4) for v in p)} is {d:.3g} off the written geometry")
                        break
            for line in problems[:10]:
                print(f"{version} scale {scale}: {line}")
            print(f"{version} scale {scale}: {len(ours)} primitives against {len(theirs)} ezdxf shapes, "
                  f"{len(problems)} mismatches")
            failures += len(problems)
    return failures


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    tessary = sys.argv[1]
    with tempfile.TemporaryDirectory() as directory:
        source = os.path.join(directory, "drawing.dxf")
        doc = make_drawing(source)
        doc = ezdxf.readfile(source)  # compare with what the file holds
        failures = 0
        for scale in (1, 0.5):
            checker, count = run(tessary, directory, doc, source, scale)
            for f in checker.failures[:20]:
                print(f"scale {scale}: {f}")
            failures += len(checker.failures)
            print(f"scale {scale}: {count} primitives, {checker.checked} values checked, "
                  f"{len(checker.failures)} mismatches")
        failures += check_modern(tessary, directory)
    if failures:
        sys.exit(1)


if __name__ == "__main__":
    main()
