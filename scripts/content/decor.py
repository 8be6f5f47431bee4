"""Scenery templates: Templates/Decor/*. Zones and the two tree kinds take the level's colour combo."""
from common import box, comp, cone, cylinder, extrusion, material, obj, part, rbox, ref, renderer, sphere, write

HOUSES = [  # walls, roof, door
    ("HouseRed", "#FFF3DC", "#E8343B", "#8A5A3C"), ("HouseBlue", "#F4F8FF", "#2D78E6", "#2C3A52"),
    ("HouseYellow", "#FFE9A8", "#FF8A1C", "#8A5A3C"), ("HouseMint", "#D8F5E6", "#36A86A", "#4C5263"),
]
SHOPS = [("ShopPink", "#FFFFFF", "#FF62A8"), ("ShopTeal", "#F5F0E6", "#1FB5B0")]
TOWERS = [("TowerBlue", "#CFE3F7", 3.2), ("TowerSand", "#F2DDB8", 4.2)]
WINDOW = "#3D5A80"


def windows_row(y, zs, x, size=(0.02, 0.26, 0.22)):
    out = []
    for z in zs:
        for side in (1, -1):
            out.append(part("Window", box(size), WINDOW, pos=(side * x, y, z), gloss=0.8))
    return out


def reskinned(name, guid, children, rend_ref, collider_size, collider_center):
    return obj(name, [
        comp("BoxCollider", {"Center": collider_center, "Size": collider_size}, ref="col"),
        comp("Decor", {"rend": ref(rend_ref), "col": ref("col")}),
        comp("ReskinBase", {"guid": guid}),
    ], children)


def make_all():
    for name, walls, roof, door in HOUSES:
        write("Templates/Decor/" + name, {"root": obj(name, [comp("BoxCollider", {"Center": [0, 0.6, 0],
                                                                                  "Size": [1.4, 1.2, 1.4]})], [
            part("Walls", rbox((1.3, 1.0, 1.3), 0.04), walls, pos=(0, 0.5, 0)),
            part("Roof", extrusion([(-0.78, 0), (0.78, 0), (0, 0.62)], 1.44, 0.03), roof, pos=(0, 1.0, 0),
                 rot=(0, 90, 0)),
            part("Chimney", box((0.16, 0.4, 0.16)), "#B8B2A8", pos=(0.35, 1.35, 0.3)),
            part("Door", box((0.3, 0.5, 0.03)), door, pos=(0, 0.25, 0.66)),
        ] + windows_row(0.62, (-0.32, 0.32), 0.66) + [
            part("FrontWindow", box((0.26, 0.22, 0.02)), WINDOW, pos=(0.38, 0.65, 0.66), gloss=0.8),
            part("FrontWindow2", box((0.26, 0.22, 0.02)), WINDOW, pos=(-0.38, 0.65, 0.66), gloss=0.8)])})
    for name, walls, awning in SHOPS:
        stripes = [part("Stripe%d" % i, box((0.2, 0.09, 0.42)), "#FFFFFF" if i % 2 else awning,
                        pos=(-0.6 + 0.2 * i, 0, 0)) for i in range(7)]
        write("Templates/Decor/" + name, {"root": obj(name, [comp("BoxCollider", {"Center": [0, 0.55, 0],
                                                                                  "Size": [1.6, 1.1, 1.2]})], [
            part("Walls", rbox((1.5, 1.05, 1.1), 0.04), walls, pos=(0, 0.525, 0)),
            part("Roof", rbox((1.6, 0.1, 1.2), 0.03), "#8A8F99", pos=(0, 1.08, 0)),
            part("Sign", rbox((1.1, 0.22, 0.06), 0.03), awning, pos=(0, 0.92, 0.58), shader="Unlit"),
            part("Shopfront", box((1.2, 0.45, 0.02)), WINDOW, pos=(0, 0.35, 0.56), gloss=0.9),
            obj("Awning", children=stripes, pos=(0, 0.68, 0.7), rot=(25, 0, 0)),
        ])})
    for name, walls, height in TOWERS:
        bands = [part("Band%d" % i, box((1.22, 0.16, 1.22)), WINDOW, pos=(0, 0.5 + i * 0.42, 0), gloss=0.8)
                 for i in range(int((height - 0.6) / 0.42))]
        write("Templates/Decor/" + name, {"root": obj(name, [comp("BoxCollider", {"Center": [0, height / 2, 0],
                                                                                  "Size": [1.3, height, 1.3]})], [
            part("Walls", rbox((1.2, height, 1.2), 0.05), walls, pos=(0, height / 2, 0)),
            part("Top", rbox((1.3, 0.12, 1.3), 0.04), "#8A8F99", pos=(0, height + 0.06, 0)),
            part("RoofBox", box((0.4, 0.25, 0.4)), "#B8BDC7", pos=(0.2, height + 0.25, -0.2)),
        ] + bands)})
    write("Templates/Decor/Lamp", {"root": obj("Lamp", children=[
        part("Pole", cylinder(0.035, 1.3, 8), "#4C5263", pos=(0, 0.65, 0)),
        part("Arm", box((0.04, 0.04, 0.3)), "#4C5263", pos=(0, 1.3, 0.13)),
        part("Bulb", sphere(0.08, 8, 4), "#FFF4C4", pos=(0, 1.25, 0.27), shader="Unlit"),
    ])})
    write("Templates/Decor/Bench", {"root": obj("Bench", children=[
        part("Seat", rbox((0.6, 0.05, 0.2), 0.015), "#B5763E", pos=(0, 0.22, 0)),
        part("Back", rbox((0.6, 0.16, 0.04), 0.015), "#B5763E", pos=(0, 0.36, -0.09)),
        part("Legs", box((0.5, 0.2, 0.16)), "#4C5263", pos=(0, 0.1, 0)),
    ])})
    # The reskinned scenery: two kinds of zone (flat patches) and two kinds of tree.
    for zone, color in (("Zone1", "#7CCB5A"), ("Zone2", "#F2C94C")):
        data = {"root": reskinned(zone, zone.lower(), [], "zone", [3, 0.05, 3], [0, 0.01, 0])}
        data["root"]["ref"] = "zone"
        data["root"]["components"].insert(0, renderer(rbox((3, 0.05, 3), 0.2), material(color), shadows=False))
        write("Templates/Decor/" + zone, data)
    write("Templates/Decor/Tree1", {"root": reskinned("Tree1", "tree1", [
        part("Trunk", cylinder(0.08, 0.6, 7), "#8A5A3C", pos=(0, 0.3, 0)),
        part("Canopy", sphere(0.5, 8, 5), "#36B85A", pos=(0, 0.95, 0), scale=(1, 1.1, 1), ref="canopy"),
    ], "canopy", [0.3, 1.4, 0.3], [0, 0.7, 0])})
    write("Templates/Decor/Tree2", {"root": reskinned("Tree2", "tree2", [
        part("Trunk", cylinder(0.07, 0.5, 6), "#7A4E32", pos=(0, 0.25, 0)),
        part("Canopy", cone(0.48, 1.5, 7), "#1F8F4E", pos=(0, 1.15, 0), ref="canopy"),
    ], "canopy", [0.3, 1.8, 0.3], [0, 0.9, 0])})
    write("Templates/Decor/Stump", {"root": obj("Stump", children=[
        part("Wood", cylinder(0.16, 0.2, 9), "#9A6A45", pos=(0, 0.1, 0)),
        part("Top", cylinder(0.13, 0.01, 9), "#E8C79A", pos=(0, 0.205, 0))])})
    write("Templates/Decor/Mushroom", {"root": obj("Mushroom", children=[
        part("Stem", cylinder(0.04, 0.16, 6), "#F5F0E6", pos=(0, 0.08, 0)),
        part("Cap", sphere(0.1, 8, 4), "#E8343B", pos=(0, 0.17, 0), scale=(1, 0.6, 1))])})
