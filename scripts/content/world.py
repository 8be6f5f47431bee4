"""The level root, floor, finish line and the configuration assets: catalogues, colours, traffic
bands and the level book."""
import uuid

from common import (COLOR_TAGS, PALETTE, box, comp, contrast, hex_to_rgb, material, mix, nested, obj, part, rbox, ref, renderer, shade,
                    write, cylinder)
from pieces import ASPHALT, ASPHALT_X
from vehicles import PLAYER_CARS, TRAFFIC


def level_root():
    root = obj("LevelRoot", [
        comp("LevelRoot", {"mapPieceParent": ref("pieces"), "extraMapPieceParent": ref("extras"),
                           "decorParent": ref("decor"), "carParent": ref("cars"), "enemyParent": ref("enemies"),
                           "reskinHolder": ref("holder"), "startAndEndExtraMap": "Templates/Pieces/StartEnd"}),
        comp("ReskinHolder", ref="holder"),
    ], [obj("MapPieces", ref="pieces"), obj("ExtraMapPieces", ref="extras"), obj("Decor", ref="decor"),
        obj("Cars", ref="cars"), obj("Enemies", ref="enemies")])
    write("Templates/LevelRoot", {"root": root})


def floor():
    root = obj("Floor", [
        renderer(box((1, 0.56, 1)), material(mix(PALETTE["Green"], "#FFFFFF", 0.4)), shadows=False),
        comp("BoxCollider", {"Size": [1, 0.56, 1]}, ref="bc"),
        comp("Floor", {"mr": ref("floor"), "bc": ref("bc"), "yOffset": -0.3, "padding": [9, 9]}),
        comp("ReskinBase", {"guid": "floor"}),
    ], ref="floor")
    write("Templates/Floor", {"root": root})


CONFETTI_COLORS = ("#FF62A8", "#FFCF2E", "#3EC8FF", "#6BE37A")


def confetti():
    """Cannons on top of both poles that shoot into the middle; the level root fires them once when
    the level is won. One system per colour, so the paper comes in several; the paper peaks a metre
    or two over the banner and rains back onto the line."""
    cannons = []
    for side in (-1, 1):
        for i, color in enumerate(CONFETTI_COLORS):
            cannons.append(obj("Cannon%s%d" % ("L" if side < 0 else "R", i), [comp("ParticleSystem", {
                "PlayOnAwake": False, "Emitting": False, "EmissionRate": 0, "StartLifetime": 2.2,
                "StartSpeed": 4.6 + i * 0.4, "StartSize": 0.14, "EndSizeScale": 0.8, "StartColor": color,
                "EndColor": color + "00", "ConeAngle": 40, "GravityModifier": 0.55, "MaxParticles": 30,
                "Sprite": {"kind": "RoundedRect", "size": 32, "radius": 4}})],
                pos=(side * 1.35, 2.15, 0), rot=(-62, -90 * side, 0)))
    return cannons


def score_visual():
    """The score that floats up from a car in the world; the number turns to face the camera and
    carries its subtitle along."""
    subtitle = obj("Subtitle", [comp("TextMesh", {"Text": "", "Color": "#FFE14D", "FontSize": 48, "Bold": True,
                                                  "CharacterSize": 0.3})], pos=(0, -0.42, 0), ref="subtitle")
    label = obj("Label", [comp("TextMesh", {"Text": "+0", "Color": "#FFFFFF", "FontSize": 96, "Bold": True,
                                            "CharacterSize": 0.6})], [subtitle], ref="label")
    write("Templates/ScoreVisual", {"root": obj("ScoreVisual", [comp("ScoreVisual", {
        "text": ref("label"), "subtitle": ref("subtitle"), "life": 0.8, "offset": [0, 1, 0]})], [label])})


def finish_line():
    tiles = []
    for row in range(2):
        for col in range(8):
            dark = (row + col) % 2 == 0
            tiles.append(part("Tile%d_%d" % (row, col), box((0.21, 0.012, 0.21)), "#2C2F36" if dark else "#F5F5F0",
                              pos=(-0.735 + col * 0.21, 0.008, -0.105 + row * 0.21), shadows=False))
    banner = []
    for row in range(2):
        for col in range(12):
            dark = (row + col) % 2 == 0
            banner.append(part("Flag%d_%d" % (row, col), box((0.2, 0.2, 0.04)), "#2C2F36" if dark else "#F5F5F0",
                               pos=(-1.1 + col * 0.2, 1.75 + row * 0.2, 0)))
    root = obj("FinishLine", children=[
        obj("Checks", children=tiles),
        part("PoleL", cylinder(0.06, 2.1, 10), "#E8343B", pos=(-1.35, 1.05, 0)),
        part("PoleR", cylinder(0.06, 2.1, 10), "#E8343B", pos=(1.35, 1.05, 0)),
        obj("Banner", children=banner),
        obj("Confetti", children=confetti()),
    ])
    write("Templates/FinishLine", {"root": root})


def convoy_palette(tag):
    """The player's cars in a colour that stands out on the asphalt (`--validate` checks 2.0 in
    relative luminance; 2.2 leaves room): the dark and deep tags are lifted towards white in small
    steps, which keeps their hue (a black car turns gunmetal, a deep red turns cherry)."""
    color = PALETTE[tag]
    step = 0
    while min(contrast(color, road) for road in (ASPHALT, ASPHALT_X)) < 2.2 and step < 40:
        step += 1
        color = mix(PALETTE[tag], "#FFFFFF", step * 0.025)
    return color


def scenery_palette(kind, tag):
    base = PALETTE[tag]
    if kind == "floor":
        # Blue grounds lean to periwinkle and sea-green stone: a light sky-blue or cyan sheet reads
        # as water the convoy would drive into.
        if tag == "Blue":
            return "#8A8FC6"
        if tag == "Blue2":
            return "#8DB5A8"
        # A ground whose every channel is high burns out to white in the sun, and only its shadows
        # keep the colour (pink shadows on a white ground): such pale tags are toned down until
        # their weakest channel leaves the sun some room.
        color = mix(base, "#FFFFFF", 0.3)
        while min(hex_to_rgb(color)) > 0.55:
            color = shade(color, 0.97)
        return color
    if kind == "zone":
        return mix(base, "#FFFFFF", 0.18)
    return shade(base, 0.92)


TRAFFIC_COLORS = {
    "Mini": COLOR_TAGS, "Bus": ["Yellow", "Orange", "Red", "Blue2", "Green2", "White", "Yellow2", "Red2"],
    "Truck": ["Red", "Blue", "Green", "Orange", "White", "Black", "Purple", "Yellow"],
    "Lorry": ["Green", "Blue", "Red", "Orange", "Black2", "White2", "Purple2"],
    "Patrol": ["Black", "Blue", "White", "Black2", "Blue2"],
    "IceCream": ["Pink2", "Blue2", "Yellow2", "White", "Purple2", "Green2"],
}

MANUAL_COMBOS = [  # floor, zone1, tree1, zone2, tree2
    ("Green", "Green2", "Green", "Yellow", "Orange"),
    ("Yellow", "Green", "Green", "Orange", "Red"),
    ("Purple", "Pink", "Pink2", "Blue2", "Blue"),
    ("Blue", "Blue2", "Green", "White", "Pink"),
    ("Pink", "Pink2", "Purple", "Yellow", "Orange"),
    ("Orange", "Yellow", "Green2", "Red", "Red2"),
    ("Green2", "Green", "Green", "Yellow2", "Orange2"),
    ("Green", "Yellow2", "Green2", "Blue2", "Green"),
    ("Blue2", "Green2", "Green", "Yellow", "Orange"),
    ("Yellow2", "Green2", "Green", "Pink", "Red"),
    ("Purple2", "Purple", "Pink", "Blue2", "Blue"),
    ("Pink2", "White", "Pink", "Yellow2", "Green2"),
    ("Orange2", "Yellow", "Green2", "Pink2", "Purple"),
    ("Blue", "Green", "Green2", "Yellow2", "Orange"),
]


def reskin():
    items = []

    def item(name, prefab, kind, entries):
        write("Reskin/" + name, {"type": "ReskinItem", "fields": {"prefab": prefab, "type": kind, "entries": [
            {"tag": tag, "obj": {"material": color}} for tag, color in entries]}})
        items.append("Reskin/" + name)
        return "Reskin/" + name

    for name in PLAYER_CARS:
        item("Cars/" + name, "Templates/Cars/" + name, "Car",
             [(t, material(convoy_palette(t), gloss=0.55)) for t in COLOR_TAGS])
    for name in TRAFFIC:
        item("Traffic/" + name, "Templates/Traffic/" + name, "Enemy",
             [(t, material(PALETTE[t], gloss=0.45)) for t in TRAFFIC_COLORS[name]])
    links = {}
    for key, prefab, kind in (("floorItem", "Templates/Floor", "floor"), ("zone1Item", "Templates/Decor/Zone1", "zone"),
                              ("tree1Item", "Templates/Decor/Tree1", "tree"),
                              ("zone2Item", "Templates/Decor/Zone2", "zone"),
                              ("tree2Item", "Templates/Decor/Tree2", "tree")):
        links[key] = item("Scenery/" + prefab.split("/")[-1], prefab, "Decor",
                          [(t, material(scenery_palette(kind, t))) for t in COLOR_TAGS])
    write("ReskinResources", {"type": "ReskinResources", "fields": {
        "reskinItems": items,
        "combos": [{"items": [links["zone1Item"], links["tree1Item"]]},
                   {"items": [links["zone2Item"], links["tree2Item"]]}],
        "manualCombos": [{"floorColor": f, "zone1Color": z1, "tree1Color": t1, "zone2Color": z2, "tree2Color": t2}
                         for f, z1, t1, z2, t2 in MANUAL_COMBOS],
        "manualComboLink": links}})


# Traffic bands: speed range, gap weights (0 to 7 extra car lengths, scaled by each road's gap
# multiplier), train speed and interval. The convoy rolls up to the first stop at the first piece's
# speed over a fixed lead-in, so every band runs at 7 units a second or more: a tap counts within 2 s
# of a start. Eight gap sizes keep the gaps as long in time as four did at half the speed. The first
# level has a band of its own: one long gap, a car about every 3 s. From the first band to the last
# the short gaps come more often (the weights blend linearly) and the traffic a little faster.
# docs/difficulty.md shows what the bots make of it.
BANDS = {
    "Intro": ((7.0, 7.3), [0.0] * 11 + [1.0], 20, (7.0, 10.0)),
    "Band1": ((7.0, 7.6), [0.15, 0.1, 0.15, 0.15, 0.15, 0.15, 0.08, 0.07], 20, (7.0, 10.0)),
    "Band2": ((7.1, 7.767), [0.172, 0.115, 0.148, 0.143, 0.14, 0.137, 0.077, 0.068], 22, (6.5, 9.5)),
    "Band3": ((7.2, 7.933), [0.193, 0.13, 0.147, 0.137, 0.13, 0.123, 0.073, 0.067], 24, (6.0, 9.0)),
    "Band4": ((7.3, 8.1), [0.215, 0.145, 0.145, 0.13, 0.12, 0.11, 0.07, 0.065], 26, (5.5, 8.5)),
    "Band5": ((7.4, 8.267), [0.237, 0.16, 0.143, 0.123, 0.11, 0.097, 0.067, 0.063], 28, (5.0, 8.0)),
    "Band6": ((7.5, 8.433), [0.258, 0.175, 0.142, 0.117, 0.1, 0.083, 0.063, 0.062], 30, (4.5, 7.5)),
    "Band7": ((7.6, 8.6), [0.28, 0.19, 0.14, 0.11, 0.09, 0.07, 0.06, 0.06], 32, (4.5, 7.0)),
    "Breather": ((7.2, 7.933), [0.193, 0.13, 0.147, 0.137, 0.13, 0.123, 0.073, 0.067], 24, (6.0, 9.0)),
}


def spawn_configs():
    for name, (speed, entries, train_speed, interval) in BANDS.items():
        write("Configs/Spawn/" + name, {"type": "SpawnConfig", "fields": {
            "speed": {"a": speed[0], "b": speed[1]}, "distance": {"entries": entries}, "trainSpeed": train_speed,
            "trainInterval": {"a": interval[0], "b": interval[1]}}})


# The book: convoy, band and stops of each level. The first level teaches (four single-lane
# crossings on the Intro band); the first ten add one idea each; from level 10 on the three- and
# four-lane crossings (where every car needs a gap in all lanes at once) stand from the second stop
# to the last, widest last, and every seventh level is a breather. No level opens on a curve (its
# stop line lies further in, so the roll-in would pass 2 s). Convoys and stops were then grown with
# the bots' table until a level takes the careful bot about 8 s at first and 45-60 s at the end,
# with early convoys held to 4 + index / 2 cars.
LEVELS = [
    (3, "Intro", ["Cross1", "Cross1Left", "Cross1", "Cross1Left"]),  # 0
    (4, "Band1", ["Cross1", "Cross2", "Cross1Left"]),
    (5, "Band1", ["Cross1Left", "Train", "Cross1"]),
    (4, "Band2", ["Cross2", "Cross1", "Cross2"]),
    (7, "Band1", ["Cross1", "CurveRight", "Train"]),
    (7, "Band2", ["Cross2", "Cross3", "Cross1Left"]),  # 5
    (5, "Band2", ["Train", "Cross2", "CurveLeft", "Cross1"]),
    (6, "Band2", ["Cross3", "FastLane", "Cross2"]),
    (6, "Band2", ["Cross2", "RoadRail", "Cross1", "Cross2"]),
    (6, "Band3", ["Cross1", "Diagonal", "Cross3", "Diagonal", "Train"]),
    (8, "Band3", ["Train", "Cross1", "Cross2", "Cross1", "Cross3"]),  # 10
    (5, "Band3", ["Diagonal", "CurveLeft", "FastLane", "Cross3"]),
    (7, "Band3", ["Cross1", "Cross2", "CurveRight", "Cross3"]),
    (5, "Breather", ["Cross1Left", "CurveRight", "CurveLeft"]),
    (8, "Band3", ["Cross2", "Cross3", "Diagonal", "Cross3"]),
    (8, "Band3", ["FastLane", "Cross3", "Cross1", "Cross3", "Cross3", "Cross3"]),  # 15
    (7, "Band3", ["Cross3", "CurveRight", "CurveLeft", "Cross3"]),
    (8, "Band3", ["Train", "Cross3", "Cross2", "Cross3", "Cross3", "Cross3", "Cross3"]),
    (8, "Band4", ["Cross2", "Cross3", "FastLane", "Cross3", "Cross3"]),
    (8, "Band4", ["Diagonal", "Cross3", "CurveRight", "Cross3", "Cross3"]),
    (7, "Breather", ["Train", "CurveLeft", "CurveLeft", "CurveRight"]),  # 20
    (8, "Band4", ["Cross3", "CurveRight", "Train2", "CurveRight", "Cross3"]),
    (6, "Band4", ["RoadRail", "Cross3", "Cross3", "Diagonal", "Cross3"]),
    (8, "Band4", ["Train2", "Cross3", "Cross3", "FastLane", "Cross3", "Cross3", "Cross3"]),
    (8, "Band4", ["Cross2", "Cross3", "Cross3", "CurveRight", "Cross3", "Cross3"]),
    (8, "Band4", ["Diagonal", "Cross3", "Cross3", "RoadRail", "Cross3"]),  # 25
    (8, "Band4", ["FastLane", "Cross3", "RoadRail", "Train2", "Cross3", "Cross3", "Cross4"]),
    (7, "Breather", ["Train", "CurveLeft", "CurveLeft", "CurveLeft", "Cross3"]),
    (8, "Band4", ["RoadRail", "Cross3", "Cross2", "Diagonal", "Cross4"]),
    (8, "Band4", ["Train2", "Cross3", "Diagonal", "FastLane", "Cross3", "Cross3", "Cross4"]),
    (8, "Band5", ["Cross2", "Cross3", "CurveLeft", "Diagonal", "Cross3", "Cross3"]),  # 30
    (8, "Band5", ["FastLane", "Cross3", "Diagonal", "RoadRail", "Cross3", "Cross3", "Cross3"]),
    (8, "Band5", ["Cross3", "CurveLeft", "RoadRail", "Train2", "CurveLeft", "CurveLeft", "Cross3"]),
    (8, "Band5", ["Diagonal", "Cross3", "Train2", "Cross2", "Cross3", "Cross3", "Cross3"]),
    (8, "Breather", ["Train", "Cross2", "Cross2", "Cross2", "Cross3"]),
    (10, "Band5", ["Train2", "Cross3", "FastLane", "Cross3", "Diagonal", "Cross3", "Cross3"]),  # 35
    (8, "Band5", ["Cross2", "Cross3", "CurveLeft", "Cross3", "RoadRail", "Cross3", "Cross3"]),
    (10, "Band5", ["FastLane", "Cross3", "Diagonal", "Cross3", "Train2", "Cross3", "Cross3"]),
    (8, "Band5", ["Cross3", "CurveLeft", "RoadRail", "Cross3", "Cross2", "CurveLeft", "Cross3"]),
    (10, "Band5", ["Diagonal", "Cross3", "Train2", "Cross3", "FastLane", "Cross3", "Cross3"]),
    (9, "Band5", ["RoadRail", "Cross3", "Cross2", "Cross3", "CurveLeft", "Cross3", "Cross3"]),  # 40
    (8, "Breather", ["Cross2", "Cross3", "Cross3", "Cross3", "Cross3", "Cross3", "Cross4"]),
    (9, "Band5", ["Cross2", "Cross3", "Cross3", "Diagonal", "Cross3", "Cross3", "Cross3"]),
    (9, "Band5", ["FastLane", "Cross3", "Cross3", "RoadRail", "Cross3", "Cross3", "Cross3"]),
    (10, "Band5", ["Cross3", "CurveLeft", "Cross3", "Train2", "Cross3", "CurveLeft", "Cross3"]),
    (9, "Band5", ["Diagonal", "Cross3", "Cross3", "Cross2", "Cross3", "Cross3", "Cross3"]),  # 45
    (9, "Band5", ["RoadRail", "Cross3", "Cross3", "FastLane", "Cross3", "Cross3", "Cross3"]),
    (10, "Band5", ["Train2", "Cross3", "Cross3", "CurveLeft", "Cross3", "Cross3", "Cross3"]),
    (9, "Breather", ["Cross1", "Cross3", "Cross3", "Cross3", "Cross3", "Cross3", "Cross4"]),
    (10, "Band6", ["Cross2", "Cross3", "CurveRight", "Diagonal", "RoadRail", "Train2", "Cross4"]),
    (10, "Band6", ["FastLane", "Cross3", "Diagonal", "RoadRail", "Train2", "Cross2", "Cross4"]),  # 50
    (10, "Band6", ["Cross3", "CurveRight", "RoadRail", "Train2", "Cross2", "FastLane", "Cross4"]),
    (10, "Band6", ["Diagonal", "Cross3", "Train2", "Cross2", "FastLane", "CurveRight", "Cross4"]),
    (8, "Band6", ["RoadRail", "Cross3", "Cross2", "FastLane", "CurveRight", "Diagonal", "Cross4"]),
    (10, "Band7", ["RoadRail", "Cross3", "FastLane", "Cross3", "Diagonal", "Train2", "Cross4"]),
    (10, "Breather", ["Cross1Left", "Cross3", "Cross3", "Cross3", "Cross3", "Cross3", "Cross4"]),  # 55
    (10, "Band7", ["FastLane", "Cross3", "Diagonal", "Cross3", "RoadRail", "Cross2", "Cross4"]),
    (10, "Band7", ["Cross3", "CurveLeft", "Train2", "Cross3", "Cross2", "FastLane", "Cross4"]),
    (10, "Band7", ["Diagonal", "Cross3", "RoadRail", "Cross3", "FastLane", "CurveLeft", "Cross4"]),
    (10, "Band7", ["Train2", "Cross3", "Cross2", "Cross3", "CurveLeft", "Diagonal", "Cross4"]),
]
EXTRAS = ["ExtraPark", "ExtraTown"]


def levels():
    names = []
    for i in range(len(LEVELS)):
        cars, band, pieces = LEVELS[i]
        extras = []
        if i >= 4 and i % 3 == 1:
            extras.append({"mpID": EXTRAS[i % 2], "extraPieceData": {"isValid": True, "connectIndex": 0,
                                                                       "connectEndIndex": -2}})
        if i >= 4 and i % 4 == 2:
            extras.append({"mpID": EXTRAS[(i + 1) % 2], "extraPieceData": {
                "isValid": True, "connectIndex": len(pieces) - 1, "connectEndIndex": -1}})
        name = "Levels/Level%02d" % (i + 1)
        write(name, {"type": "Level", "fields": {
            "guid": str(uuid.uuid5(uuid.NAMESPACE_URL, "lanedash-level-%d" % (i + 1))), "carCount": cars,
            "coinInterval": 3.0 if i < 20 else 4.0, "spawnConfig": "Configs/Spawn/" + band,
            "mapPieces": [{"mpID": p, "extraPieceData": {"isValid": False, "connectIndex": 0, "connectEndIndex": 0}}
                          for p in pieces],
            "extraMapPieces": extras}})
        names.append(name)
    write("GameBook", {"type": "GameBook", "fields": {"levels": names}})


def catalogues(piece_ids):
    write("MapResources", {"type": "MapResources", "fields": {
        "mapPieces": ["Templates/Pieces/" + p for p in piece_ids + ["StartEnd", "ExtraPark", "ExtraTown"]]}})
    write("PrefabResources", {"type": "PrefabResources", "fields": {
        "levelRootPrefab": "Templates/LevelRoot", "floorPrefab": "Templates/Floor",
        "scoreVisualPrefab": "Templates/ScoreVisual", "scoreVisualOnUIPrefab": "Templates/UI/ScorePopup",
        "coinPrefab": "Templates/Coin", "coinFXPrefab": "Templates/CoinFX", "finishLinePrefab": "Templates/FinishLine",
        "emojiBubblePrefab": "Templates/UI/EmojiBubble"}})
    write("CarResources", {"type": "CarResources", "fields": {
        "cars": ["Templates/Cars/" + c for c in PLAYER_CARS], "enemyCars": ["Templates/Traffic/" + c for c in TRAFFIC],
        "train": "Templates/Traffic/Train"}})
    write("CarPhysxConfig", {"type": "CarPhysxConfig", "fields": {
        "baseForce": 30, "pressForce": 50, "stickToRoad": 3, "crashImpulse": 4, "flipSensitivity": 0.75}})
    # Every helper the game needs lives in its scenes, so nothing is made ahead of the game scene.
    write("PreloadObjects", {"type": "PreloadObjectsResource", "fields": {"preloadObjects": []}})


def make_all(piece_ids):
    level_root()
    floor()
    finish_line()
    score_visual()
    reskin()
    spawn_configs()
    levels()
    catalogues(piece_ids)
