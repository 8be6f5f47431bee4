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


# Traffic bands: speed range, gap weights (0 to 3 extra car lengths, scaled by each road's gap
# multiplier), train speed and interval. The first band leaves a usable gap almost every time; later
# ones bring the tight steps more often and run faster. docs/difficulty.md shows what the bots make of it.
BANDS = {
    "Band1": ((3.0, 3.6), [0.0, 0.05, 0.3, 0.65], 20, (7.0, 10.0)),
    "Band2": ((3.3, 4.0), [0.05, 0.15, 0.35, 0.45], 22, (6.5, 9.5)),
    "Band3": ((3.6, 4.4), [0.05, 0.2, 0.35, 0.4], 24, (6.0, 9.0)),
    "Band4": ((4.0, 4.8), [0.08, 0.22, 0.35, 0.35], 26, (5.5, 8.5)),
    "Band5": ((4.3, 5.2), [0.1, 0.25, 0.35, 0.3], 28, (5.0, 8.0)),
    "Band6": ((4.6, 5.6), [0.12, 0.28, 0.32, 0.28], 30, (4.5, 7.5)),
    "Band7": ((4.9, 6.0), [0.13, 0.29, 0.31, 0.27], 32, (4.5, 7.0)),
    "Breather": ((4.0, 4.8), [0.05, 0.2, 0.35, 0.4], 24, (6.0, 9.0)),
}


def spawn_configs():
    for name, (speed, entries, train_speed, interval) in BANDS.items():
        write("Configs/Spawn/" + name, {"type": "SpawnConfig", "fields": {
            "speed": {"a": speed[0], "b": speed[1]}, "distance": {"entries": entries}, "trainSpeed": train_speed,
            "trainInterval": {"a": interval[0], "b": interval[1]}}})


# The first levels teach one idea each; later ones mix crossings and grow the convoy.
FIXED_LEVELS = [
    (3, "Band1", ["Cross1", "Cross1Left"]),
    (3, "Band1", ["Cross1", "Cross2"]),
    (4, "Band1", ["Cross1Left", "Train", "Cross1"]),
    (4, "Band2", ["Cross2", "Cross1", "Cross2"]),
    (4, "Band1", ["Cross1", "CurveRight", "Train"]),
    (5, "Band2", ["Cross2", "Cross3", "Cross1Left"]),
    (5, "Band2", ["Train", "Cross2", "CurveLeft", "Cross1"]),
    (5, "Band2", ["Cross3", "FastLane", "Cross2"]),
    (5, "Band2", ["Cross2", "RoadRail", "Cross1", "Cross2"]),
    (6, "Band3", ["Cross1", "Diagonal", "Cross3", "Train"]),
]
# From level 10 on: where each stretch of the book starts, its band, convoy, stops and how many of
# those stops are the wide three- and four-lane roads. Only the wide roads make a careful player
# wait long for a gap (every car of the convoy needs one in all lanes at once), so their count sets
# the difficulty; the band's speed and the other pieces set the pace and the variety.
RAMP = [
    (10, "Band3", 5, 4, 1, 0),
    (14, "Band3", 5, 4, 2, 0),
    (18, "Band4", 6, 4, 2, 0),
    (22, "Band4", 6, 5, 3, 0),
    (26, "Band4", 7, 5, 1, 1),
    (30, "Band5", 7, 5, 2, 0),
    (34, "Band5", 8, 6, 3, 0),
    (42, "Band5", 8, 6, 4, 0),
    (48, "Band6", 8, 7, 1, 1),
    (54, "Band7", 8, 7, 2, 1),
]
# Every seventh level is a breather: a short level with a small convoy at an easier pace.
BREATHER = ("Breather", 5, 3)
# The rest of a level's stops come from its band's pool of narrow crossings, rails and bends.
MIX = {
    "Band3": ["Cross2", "Train", "CurveLeft", "CurveRight", "Cross1", "FastLane", "Diagonal"],
    "Band4": ["Cross2", "Train2", "RoadRail", "CurveRight", "FastLane", "Diagonal"],
    "Band5": ["Cross2", "Train2", "RoadRail", "Diagonal", "CurveLeft", "FastLane"],
    "Band6": ["Train2", "RoadRail", "Diagonal", "CurveRight", "FastLane", "Cross2"],
    "Band7": ["RoadRail", "Train2", "Diagonal", "CurveLeft", "FastLane", "Cross2"],
    "Breather": ["Cross1", "Cross2", "Train", "CurveLeft", "CurveRight", "Cross1Left"],
}
EXTRAS = ["ExtraPark", "ExtraTown"]


def ramp(index):
    """Convoy size, band and stops (map piece ids) of level index >= 10."""
    if index % 7 == 6:
        band, cars, count = BREATHER
        wide = ["Cross3", "Cross4"] if index >= 40 else ["Cross3"] if index >= 27 else []
    else:
        _, band, cars, count, three, four = [row for row in RAMP if row[0] <= index][-1]
        wide = ["Cross3"] * three + ["Cross4"] * four
    pool = MIX[band]
    # A fixed walk over the pool: neighbours differ and the walk varies by level.
    step = 3 if len(pool) % 3 else 5
    stops = [pool[(index * 5 + k * step) % len(pool)] for k in range(count)]
    # The wide roads spread out from the second stop to the last, the widest last: the convoy gets
    # going before the hard part, and where they stand decides whether the meter is full for them,
    # so it stays the same from level to level.
    spacing = max(1, len(wide) - 1)
    for k, piece in enumerate(reversed(wide)):
        stops[count - 1 - (k * (count - 2) + spacing // 2) // spacing] = piece
    return cars, band, stops


def levels():
    names = []
    for i in range(60):
        cars, band, pieces = FIXED_LEVELS[i] if i < len(FIXED_LEVELS) else ramp(i)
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
