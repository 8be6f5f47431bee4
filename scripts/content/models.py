"""Visual models: Templates/Models/*. Each vehicle model's root carries the body renderer, so a reskin
(which dresses the first mesh renderer of the model) repaints the body and leaves glass, wheels and
lights alone. Models stand on y = 0 and face +Z."""
from common import (box, capsule, cone, cylinder, extrusion, mix, obj, outward_strip, part, rbox, renderer,
                    material, shade, sphere, wedge, write, comp)

GLASS = "#25334D"
TYRE = "#24262B"
HUB = "#C9CED6"
TRIM = "#3A3E48"
HEAD = "#FFF4C4"
TAIL = "#FF2D2D"
CHROME = "#D7DCE3"


# Parts that sit inside a body's shadow (wheels, glass, bumpers) cast none of their own: the shadow
# map's cost is the triangles sent to it.
def wheels(positions, radius, width, x):
    out = []
    for i, z in enumerate(positions):
        for side in (1, -1):
            out.append(part("Wheel%d%s" % (i, "R" if side > 0 else "L"), cylinder(radius, width, 14), TYRE,
                            pos=(side * x, radius, z), rot=(0, 0, 90), shadows=False,
                            children=[part("Hub", cylinder(radius * 0.5, width + 0.012, 10), HUB, shadows=False)]))
    return out


def lights(front_z, rear_z, y_front, y_rear, x, size=(0.12, 0.06, 0.03)):
    out = []
    for side in (1, -1):
        out.append(part("Headlight", rbox(size, 0.012), HEAD, pos=(side * x, y_front, front_z), shader="Unlit",
                        shadows=False))
        out.append(part("Taillight", rbox(size, 0.012), TAIL, pos=(side * x, y_rear, rear_z), shader="Unlit",
                        shadows=False))
    return out


def car_model(name, outline, width, windshield, rear, side_windows, wheel_z, wheel_r, lamp, extras=(),
              bumpers=True, body_color="#E8343B", bevel=0.045):
    """A car: the body's side outline extruded, glass strips on the windshield and rear window, side
    windows as a slab a little wider than the body, wheels, lamps and bumpers."""
    length = max(p[0] for p in outline) - min(p[0] for p in outline)
    front = max(p[0] for p in outline)
    back = min(p[0] for p in outline)
    glass_w = width - 2 * bevel - 0.03
    children = [part("Windshield", extrusion(outward_strip(*windshield), glass_w), GLASS, gloss=0.9, shadows=False)]
    if rear:
        children.append(part("RearWindow", extrusion(outward_strip(*rear), glass_w), GLASS, gloss=0.9,
                             shadows=False))
    for i, w in enumerate(side_windows):
        children.append(part("SideWindows%d" % i, extrusion(w, width + 0.014), GLASS, gloss=0.9, shadows=False))
    children += wheels(wheel_z, wheel_r, 0.1, width / 2 - 0.05)
    children += lights(front - 0.005, back + 0.005, lamp[0], lamp[1], width / 2 - 0.13)
    if bumpers:
        for z, n in ((front, "FrontBumper"), (back, "RearBumper")):
            children.append(part(n, rbox((width + 0.02, 0.07, 0.07), 0.025), TRIM, pos=(0, 0.15, z), shadows=False))
    children += list(extras)
    root = obj(name, [renderer(extrusion(outline, width, bevel), material(body_color, gloss=0.55))], children)
    write("Templates/Models/" + name, {"root": root})
    return length


def make_player_models():
    lengths = {}
    lengths["Hatchback"] = car_model(
        "Hatchback",
        [(-0.55, 0.1), (0.55, 0.1), (0.56, 0.28), (0.5, 0.37), (0.24, 0.41), (0.06, 0.63), (-0.38, 0.64),
         (-0.53, 0.44)], 0.62, ((0.24, 0.41), (0.06, 0.63)), ((-0.38, 0.64), (-0.53, 0.44)),
        [[(0.19, 0.44), (0.06, 0.58), (-0.1, 0.58), (-0.1, 0.44)],
         [(-0.15, 0.44), (-0.15, 0.58), (-0.35, 0.58), (-0.46, 0.45)]],
        (0.35, -0.34), 0.14, (0.31, 0.36), body_color="#FF8A1C")
    sedan = [(-0.65, 0.1), (0.65, 0.1), (0.66, 0.27), (0.6, 0.36), (0.3, 0.4), (0.12, 0.6), (-0.28, 0.61),
             (-0.45, 0.43), (-0.64, 0.41)]
    sedan_sides = [[(0.25, 0.43), (0.11, 0.56), (-0.06, 0.56), (-0.06, 0.43)],
                   [(-0.11, 0.43), (-0.11, 0.56), (-0.26, 0.56), (-0.38, 0.44)]]
    lengths["Sedan"] = car_model("Sedan", sedan, 0.64, ((0.3, 0.4), (0.12, 0.6)), ((-0.28, 0.61), (-0.45, 0.43)),
                                 sedan_sides, (0.42, -0.42), 0.14, (0.3, 0.36), body_color="#2D78E6")
    lengths["Pickup"] = car_model(
        "Pickup",
        [(-0.67, 0.12), (0.67, 0.12), (0.68, 0.3), (0.62, 0.42), (0.3, 0.45), (0.18, 0.68), (-0.12, 0.68),
         (-0.16, 0.45), (-0.67, 0.45)], 0.66, ((0.3, 0.45), (0.18, 0.68)), ((-0.12, 0.68), (-0.16, 0.47)),
        [[(0.26, 0.48), (0.17, 0.63), (-0.1, 0.63), (-0.12, 0.48)]], (0.43, -0.43), 0.15, (0.33, 0.38),
        extras=[part("BedLiner", box((0.5, 0.02, 0.44)), "#2E3038", pos=(0, 0.455, -0.41)),
                part("RollBar", rbox((0.6, 0.05, 0.05), 0.02), CHROME, pos=(0, 0.56, -0.2)),
                part("RollBarL", box((0.04, 0.1, 0.04)), CHROME, pos=(0.28, 0.5, -0.2)),
                part("RollBarR", box((0.04, 0.1, 0.04)), CHROME, pos=(-0.28, 0.5, -0.2))],
        body_color="#36B85A")
    lengths["Van"] = car_model(
        "Van",
        [(-0.65, 0.1), (0.65, 0.1), (0.66, 0.3), (0.6, 0.4), (0.42, 0.46), (0.28, 0.78), (-0.64, 0.8),
         (-0.65, 0.4)], 0.66, ((0.42, 0.46), (0.28, 0.78)), ((-0.64, 0.77), (-0.65, 0.52)),
        [[(0.38, 0.49), (0.28, 0.73), (0.1, 0.73), (0.1, 0.49)],
         [(0.02, 0.56), (0.02, 0.73), (-0.56, 0.73), (-0.56, 0.56)]], (0.42, -0.42), 0.14, (0.32, 0.34),
        extras=[part("RoofRack", rbox((0.5, 0.04, 0.7), 0.015), TRIM, pos=(0, 0.82, -0.15))],
        body_color="#FFCF2E")
    lengths["Cab"] = car_model(
        "Cab", sedan, 0.64, ((0.3, 0.4), (0.12, 0.6)), ((-0.28, 0.61), (-0.45, 0.43)), sedan_sides,
        (0.42, -0.42), 0.14, (0.3, 0.36),
        extras=[part("RoofSign", rbox((0.3, 0.1, 0.13), 0.03), "#FFE14D", pos=(0, 0.66, -0.08), shader="Unlit"),
                part("SignBand", box((0.31, 0.03, 0.14)), "#2C2F36", pos=(0, 0.64, -0.08)),
                part("DoorStripe", box((0.655, 0.05, 0.7)), "#2C2F36", pos=(0, 0.3, 0.0))],
        body_color="#FFCF2E")
    lengths["Sports"] = car_model(
        "Sports",
        [(-0.65, 0.1), (0.65, 0.1), (0.67, 0.2), (0.55, 0.3), (0.18, 0.36), (-0.02, 0.52), (-0.3, 0.53),
         (-0.62, 0.38)], 0.68, ((0.18, 0.36), (-0.02, 0.52)), ((-0.3, 0.53), (-0.62, 0.38)),
        [[(0.12, 0.38), (-0.03, 0.49), (-0.27, 0.49), (-0.44, 0.4)]], (0.4, -0.42), 0.15, (0.24, 0.32),
        extras=[part("Spoiler", rbox((0.62, 0.03, 0.13), 0.012), TRIM, pos=(0, 0.47, -0.57)),
                part("SpoilerPostL", box((0.03, 0.08, 0.05)), TRIM, pos=(0.22, 0.42, -0.56)),
                part("SpoilerPostR", box((0.03, 0.08, 0.05)), TRIM, pos=(-0.22, 0.42, -0.56)),
                part("Stripe", box((0.12, 0.012, 0.3)), "#F5F5F0", pos=(0, 0.534, -0.16))],
        body_color="#E8343B")
    return lengths


def make_traffic_models():
    lengths = {}
    # Bus: a long rounded box with a band of windows.
    bus_w = 0.92
    windows = [[(z0, 0.6), (z0 + 0.36, 0.6), (z0 + 0.36, 0.92), (z0, 0.92)] for z0 in (-1.12, -0.7, -0.28, 0.14)]
    windows.append([(0.6, 0.45), (0.95, 0.45), (0.95, 0.92), (0.6, 0.92)])
    lengths["Bus"] = car_model(
        "Bus", [(-1.3, 0.14), (1.3, 0.14), (1.32, 0.95), (1.26, 1.06), (-1.26, 1.06), (-1.31, 0.95)], bus_w,
        ((1.318, 0.5), (1.3, 0.98)), ((-1.315, 0.62), (-1.31, 0.93)), windows, (0.82, -0.85), 0.18, (0.3, 0.3),
        extras=[part("RoofUnit", rbox((0.6, 0.1, 0.8), 0.04), "#E4E8EE", pos=(0, 1.1, -0.3)),
                part("Door", box((bus_w + 0.012, 0.5, 0.3)), "#2C3A52", pos=(0, 0.42, 1.1)),
                part("Stripe", box((bus_w + 0.01, 0.06, 2.56)), "#F5F5F0", pos=(0, 0.5, 0))],
        body_color="#FFCF2E", bevel=0.06)
    # Box truck: the cab is the body; the cargo box stays white.
    lengths["Truck"] = car_model(
        "Truck", [(0.3, 0.14), (1.0, 0.14), (1.01, 0.5), (0.95, 0.62), (0.8, 0.92), (0.3, 0.94)], 0.84,
        ((0.95, 0.62), (0.8, 0.92)), None, [[(0.76, 0.62), (0.78, 0.86), (0.52, 0.86), (0.52, 0.62)]],
        (0.66, -0.55), 0.17, (0.3, 0.45),
        extras=[part("Cargo", rbox((0.86, 1.02, 1.3), 0.05), "#EEF0F2", pos=(0, 0.68, -0.36)),
                part("CargoStripe", box((0.875, 0.12, 1.2)), "#2D78E6", pos=(0, 0.5, -0.36)),
                part("Chassis", box((0.6, 0.12, 1.9)), TRIM, pos=(0, 0.2, 0.05))],
        body_color="#E8343B", bumpers=False, bevel=0.05)
    # Lorry: a cab pulling a long trailer on three axles.
    lengths["Lorry"] = car_model(
        "Lorry", [(0.85, 0.16), (1.6, 0.16), (1.61, 0.55), (1.55, 0.7), (1.45, 1.05), (0.85, 1.08)], 0.88,
        ((1.55, 0.7), (1.45, 1.05)), None, [[(1.41, 0.7), (1.43, 1.0), (1.12, 1.0), (1.12, 0.7)]],
        (1.3, 0.35, -1.1, -1.4), 0.17, (0.33, 0.5),
        extras=[part("Trailer", rbox((0.9, 1.05, 2.35), 0.05), "#DDE5EE", pos=(0, 0.85, -0.42)),
                part("TrailerStripe", box((0.915, 0.1, 2.2)), "#FF8A1C", pos=(0, 0.62, -0.42)),
                part("Chassis", box((0.6, 0.14, 3.1)), TRIM, pos=(0, 0.24, 0.1)),
                part("Exhaust", cylinder(0.035, 0.5, 8), CHROME, pos=(0.38, 1.0, 0.86))],
        body_color="#36B85A", bumpers=False, bevel=0.05)
    # Patrol car: a sedan with a light bar.
    sedan = [(-0.65, 0.1), (0.65, 0.1), (0.66, 0.27), (0.6, 0.36), (0.3, 0.4), (0.12, 0.6), (-0.28, 0.61),
             (-0.45, 0.43), (-0.64, 0.41)]
    lengths["Patrol"] = car_model(
        "Patrol", sedan, 0.64, ((0.3, 0.4), (0.12, 0.6)), ((-0.28, 0.61), (-0.45, 0.43)),
        [[(0.25, 0.43), (0.11, 0.56), (-0.06, 0.56), (-0.06, 0.43)],
         [(-0.11, 0.43), (-0.11, 0.56), (-0.26, 0.56), (-0.38, 0.44)]], (0.42, -0.42), 0.14, (0.3, 0.36),
        extras=[part("BarBase", rbox((0.42, 0.04, 0.12), 0.015), TRIM, pos=(0, 0.63, -0.08)),
                part("LightRed", rbox((0.19, 0.07, 0.1), 0.025), "#FF2A3A", pos=(0.1, 0.67, -0.08),
                     shader="Unlit"),
                part("LightBlue", rbox((0.19, 0.07, 0.1), 0.025), "#2E7BFF", pos=(-0.1, 0.67, -0.08),
                     shader="Unlit"),
                part("Doors", box((0.655, 0.16, 0.62)), "#F5F5F0", pos=(0, 0.27, 0.0))],
        body_color="#2C2F36")
    # Ice-cream van: tall and round, a cone on the roof.
    lengths["IceCream"] = car_model(
        "IceCream",
        [(-0.75, 0.12), (0.75, 0.12), (0.76, 0.32), (0.68, 0.42), (0.5, 0.48), (0.38, 0.86), (-0.72, 0.9),
         (-0.75, 0.44)], 0.74, ((0.5, 0.48), (0.38, 0.86)), None,
        [[(0.46, 0.5), (0.37, 0.8), (0.18, 0.8), (0.18, 0.5)],
         [(0.08, 0.52), (0.08, 0.8), (-0.5, 0.8), (-0.5, 0.52)]], (0.48, -0.5), 0.15, (0.34, 0.36),
        extras=[part("Awning", wedge((0.8, 0.08, 0.2)), "#F5F5F0", pos=(0, 0.85, -0.21), rot=(0, 180, 0)),
                part("ConeBase", cone(0.11, 0.26, 8), "#E8B470", pos=(0, 1.04, -0.2), rot=(180, 0, 0)),
                part("Scoop", sphere(0.13, 8, 6), "#FF9FCB", pos=(0, 1.2, -0.2)),
                part("Cherry", sphere(0.04, 6, 4), "#E8343B", pos=(0, 1.33, -0.2)),
                part("Stripe", box((0.752, 0.05, 1.45)), "#FF62A8", pos=(0, 0.36, 0))],
        body_color="#FF9FCB")
    # Small city car: a round little bubble.
    lengths["Mini"] = car_model(
        "Mini", [(-0.45, 0.1), (0.45, 0.1), (0.46, 0.3), (0.35, 0.38), (0.2, 0.58), (-0.3, 0.6), (-0.44, 0.42)],
        0.58, ((0.35, 0.38), (0.2, 0.58)), ((-0.3, 0.6), (-0.44, 0.42)),
        [[(0.3, 0.41), (0.18, 0.55), (-0.05, 0.55), (-0.05, 0.41)],
         [(-0.1, 0.41), (-0.1, 0.55), (-0.28, 0.55), (-0.38, 0.43)]], (0.28, -0.28), 0.13, (0.3, 0.34),
        body_color="#3CC6EB", bevel=0.06)
    return lengths


def make_train_models():
    """The locomotive and a wagon; the train template strings them together."""
    w = 1.0
    loco = obj("Locomotive", [renderer(extrusion(
        [(-1.5, 0.3), (1.5, 0.3), (1.52, 0.75), (1.34, 0.92), (1.2, 1.3), (0.6, 1.34), (0.6, 1.5), (-1.5, 1.5)],
        w, 0.06), material("#E8343B", gloss=0.5))], [
        part("Chassis", box((0.9, 0.2, 3.0)), TRIM, pos=(0, 0.28, 0)),
        part("CabWindows", extrusion([(0.7, 1.05), (1.1, 1.05), (1.1, 1.3), (0.7, 1.3)], w + 0.014), GLASS,
             gloss=0.9),
        part("FrontWindow", extrusion(outward_strip((1.34, 0.92), (1.2, 1.3)), w - 0.2), GLASS, gloss=0.9),
        part("Roof", rbox((w + 0.06, 0.06, 2.2), 0.025), "#2C2F36", pos=(0, 1.53, -0.4)),
        part("Stripe", box((w + 0.012, 0.08, 2.9)), "#FFCF2E", pos=(0, 0.62, 0)),
        part("Headlamp", cylinder(0.07, 0.04, 10), HEAD, pos=(0, 0.72, 1.525), rot=(90, 0, 0), shader="Unlit"),
        part("Cowcatcher", wedge((0.9, 0.22, 0.2)), TRIM, pos=(0, 0.22, 1.58), rot=(0, 180, 0)),
    ] + wheels((1.0, 0.4, -0.4, -1.0), 0.16, 0.08, 0.43))
    write("Templates/Models/Locomotive", {"root": loco})
    wagon = obj("Wagon", [renderer(rbox((w, 1.05, 2.7), 0.06), material("#2D78E6", gloss=0.35))], [
        part("Chassis", box((0.9, 0.2, 2.7)), TRIM, pos=(0, -0.55, 0)),
        part("Roof", rbox((w + 0.06, 0.06, 2.76), 0.025), "#DCE5EE", pos=(0, 0.55, 0)),
        part("DoorL", box((w + 0.012, 0.7, 0.7)), "#22569F", pos=(0, -0.03, 0)),
        part("Coupler", box((0.12, 0.08, 0.3)), TRIM, pos=(0, -0.55, 1.45)),
    ] + [dict(w_, transform={"position": [w_["transform"]["position"][0], -0.77, w_["transform"]["position"][2]],
                             "rotation": [0, 0, 90]})
         for w_ in wheels((0.9, -0.9), 0.16, 0.08, 0.43)], pos=(0, 0.93, 0))
    write("Templates/Models/Wagon", {"root": obj("WagonRoot", children=[wagon])})
    return 3.0, 2.7


def make_props():
    """Sirens, barriers, coin and scenery pieces."""
    # Crossing siren: post, crossbuck, a head with two lamps. The lamps' glow lives under "Lights".
    write("Templates/Models/SirenPost", {"root": obj("SirenPost", children=[
        part("Post", cylinder(0.045, 1.5, 10), "#DCE1E8", pos=(0, 0.75, 0)),
        part("Base", cylinder(0.12, 0.08, 10), "#5A606C", pos=(0, 0.04, 0)),
        part("CrossA", box((0.62, 0.1, 0.025)), "#F5F5F0", pos=(0, 1.42, 0), rot=(0, 0, 35),
             children=[part("StripeA", box((0.2, 0.102, 0.027)), "#E8343B")]),
        part("CrossB", box((0.62, 0.1, 0.025)), "#F5F5F0", pos=(0, 1.42, 0), rot=(0, 0, -35),
             children=[part("StripeB", box((0.2, 0.102, 0.027)), "#E8343B")]),
    ])})
    # Barrier: a striped arm on a hinge ("boom", turned about its Z: 0 lies across the road, 80
    # stands up) beside a small cabinet, with a counterweight behind the hinge and a lamp at the tip.
    stripes = [part("Stripe%d" % i, box((0.16, 0.072, 0.072)), "#E8343B", pos=(0.25 + 0.32 * i, 0, 0))
               for i in range(4)]
    write("Templates/Models/Barrier", {"root": obj("Barrier", children=[
        part("Cabinet", rbox((0.22, 0.55, 0.22), 0.04), "#F5F5F0", pos=(0, 0.275, 0)),
        part("Cap", rbox((0.24, 0.05, 0.24), 0.02), "#E8343B", pos=(0, 0.57, 0)),
        obj("Boom", children=[
            part("Hub", cylinder(0.07, 0.1, 10), "#5A606C", rot=(90, 0, 0), pos=(0, 0, 0.13)),
            part("Weight", rbox((0.22, 0.12, 0.1), 0.02), "#5A606C", pos=(-0.16, 0, 0.16)),
            part("Arm", box((1.3, 0.07, 0.07)), "#F5F5F0", pos=(0.65, 0, 0.16), children=[
                obj("Stripes", children=stripes, pos=(-0.65, 0, 0))]),
            part("TipLamp", {"kind": "Sphere", "radius": 0.045, "segments": 8, "rings": 5}, "#FF3B3B",
                 pos=(1.3, 0.04, 0.16), shader="Unlit", shadows=False),
        ], pos=(0, 0.5, 0), rot=(0, 0, 80), ref="boom"),
    ])})
    # Trees and rocks. Canopies are the reskinned part of the two tree kinds.
    write("Templates/Models/Rock", {"root": obj("Rock", [renderer(sphere(0.45, 7, 4), material("#9AA1AD"))],
                                                 scale=(1.2, 0.7, 1.0), pos=(0, 0.12, 0))})


def make_all():
    player = make_player_models()
    traffic = make_traffic_models()
    train = make_train_models()
    make_props()
    return player, traffic, train
