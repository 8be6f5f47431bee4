"""Shared helpers of the content generator: template objects, meshes, materials, the palette."""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "resources"))

OBSTACLES = 8
PLAYER = 9


def write(name, data):
    """Writes resources/<name>.json (name without the extension)."""
    path = os.path.join(ROOT, name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def r(v, digits=4):
    """Rounds numbers (and lists of them) so the files stay readable."""
    if isinstance(v, (list, tuple)):
        return [r(x, digits) for x in v]
    if isinstance(v, float):
        v = round(v, digits)
        return 0.0 if v == 0 else v
    return v


def transform(pos=None, rot=None, scale=None):
    t = {}
    if pos is not None:
        t["position"] = r(list(pos))
    if rot is not None:
        t["rotation"] = r(list(rot))
    if scale is not None:
        t["scale"] = r(list(scale))
    return t


def obj(name, components=None, children=None, pos=None, rot=None, scale=None, ref=None, layer=None,
        active=None):
    o = {"name": name}
    if ref:
        o["ref"] = ref
    if active is not None:
        o["active"] = active
    if layer is not None:
        o["layer"] = layer
    t = transform(pos, rot, scale)
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def nested(template, name=None, pos=None, rot=None, scale=None, ref=None, layer=None, active=None):
    """An instance of another template."""
    o = {"template": template}
    if name:
        o["name"] = name
    if ref:
        o["ref"] = ref
    if active is not None:
        o["active"] = active
    if layer is not None:
        o["layer"] = layer
    t = transform(pos, rot, scale)
    if t:
        o["transform"] = t
    return o


def comp(type_name, fields=None, ref=None, enabled=None):
    c = {"type": type_name}
    if ref:
        c["ref"] = ref
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def ref(name):
    return {"ref": name}


def material(color, shader="Lit", gloss=None):
    m = {"shader": shader, "color": color}
    if gloss is not None:
        m["floats"] = [{"name": "_Glossiness", "value": gloss}]
    return m


def renderer(mesh, mat, shadows=True, receive=True):
    fields = {"Mesh": mesh, "Material": mat}
    if not shadows:
        fields["CastShadows"] = False
    if not receive:
        fields["ReceiveShadows"] = False
    return comp("MeshRenderer", fields)


# Mesh shapes, in the engine's descriptions.
def box(size):
    return {"kind": "Box", "size": r(list(size))}


def rbox(size, bevel=0.05, steps=1):
    return {"kind": "RoundedBox", "size": r(list(size)), "bevel": r(bevel), "steps": steps}


def wedge(size):
    return {"kind": "Wedge", "size": r(list(size))}


def extrusion(points, width, bevel=0.0):
    return {"kind": "Extrusion", "points": [r(list(p)) for p in points], "size": [r(width), 1, 1], "bevel": r(bevel)}


def cylinder(radius, height, segments=16, flat=True):
    m = {"kind": "Cylinder", "radius": r(radius), "height": r(height), "segments": segments}
    if flat:
        m["flat"] = True
    return m


def cone(radius, height, segments=8, flat=True):
    m = {"kind": "Cone", "radius": r(radius), "height": r(height), "segments": segments}
    if flat:
        m["flat"] = True
    return m


def sphere(radius, segments=8, rings=5, flat=True):
    m = {"kind": "Sphere", "radius": r(radius), "segments": segments, "rings": rings}
    if flat:
        m["flat"] = True
    return m


def capsule(radius, height, segments=10, rings=6, flat=True):
    m = {"kind": "Capsule", "radius": r(radius), "height": r(height), "segments": segments, "rings": rings}
    if flat:
        m["flat"] = True
    return m


def part(name, mesh, color, pos=None, rot=None, scale=None, shader="Lit", gloss=None, shadows=True, children=None,
         ref=None, extra=None):
    comps = [renderer(mesh, material(color, shader, gloss), shadows)]
    if extra:
        comps += extra
    return obj(name, comps, children, pos, rot, scale, ref=ref)


# The eighteen colour tags and the look of each: bright, saturated toy colours.
COLOR_TAGS = ["White", "Black", "Yellow", "Green", "Blue", "Red", "Purple", "Pink", "Orange", "White2", "Black2",
              "Yellow2", "Green2", "Blue2", "Red2", "Purple2", "Pink2", "Orange2"]
PALETTE = {
    "White": "#F5F5F0", "Black": "#2C2F36", "Yellow": "#FFCF2E", "Green": "#36B85A", "Blue": "#2D78E6",
    "Red": "#E8343B", "Purple": "#8A45D8", "Pink": "#FF62A8", "Orange": "#FF8A1C", "White2": "#DCE5EE",
    "Black2": "#4C5263", "Yellow2": "#FFE66B", "Green2": "#8FD444", "Blue2": "#3CC6EB", "Red2": "#B8222F",
    "Purple2": "#B27EF2", "Pink2": "#FF9FCB", "Orange2": "#FF6A3F",
}


def hex_to_rgb(h):
    return [int(h[i:i + 2], 16) / 255.0 for i in (1, 3, 5)]


def rgb_to_hex(c):
    return "#" + "".join("%02X" % max(0, min(255, int(round(v * 255)))) for v in c)


def mix(h, other, t):
    a, b = hex_to_rgb(h), hex_to_rgb(other)
    return rgb_to_hex([x + (y - x) * t for x, y in zip(a, b)])


def luminance(h):
    """Relative luminance of an sRGB colour, 0 (black) to 1 (white)."""
    def linear(v):
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = hex_to_rgb(h)
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def shade(h, f):
    return rgb_to_hex([v * f for v in hex_to_rgb(h)])


def outward_strip(p0, p1, inset0=0.03, inset1=0.03, out=0.012, depth=0.03):
    """A thin glass strip lying on the outline edge p0 -> p1 (outline counter-clockwise in (z, y))."""
    dz, dy = p1[0] - p0[0], p1[1] - p0[1]
    length = math.hypot(dz, dy)
    d = (dz / length, dy / length)
    n = (d[1], -d[0])  # right of a counter-clockwise edge: outwards
    a = (p0[0] + d[0] * inset0, p0[1] + d[1] * inset0)
    b = (p1[0] - d[0] * inset1, p1[1] - d[1] * inset1)
    return [(a[0] + n[0] * out, a[1] + n[1] * out), (b[0] + n[0] * out, b[1] + n[1] * out),
            (b[0] - n[0] * depth, b[1] - n[1] * depth), (a[0] - n[0] * depth, a[1] - n[1] * depth)]
