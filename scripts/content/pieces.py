"""Map pieces: Templates/Pieces/*. A piece's road runs from local (0, 0, 0) along its path; its
crossings cut the road past the stop line. Stop points are fractional indexes of the road's points
(one point per unit of length, so an index reads as a distance)."""
import math
import random

from common import OBSTACLES, box, comp, material, nested, obj, part, r, ref, write

LANE = 1.3
TRACK = 1.8
ROAD_W = 1.7
CROSS_HALF = 15.0  # crossing paths reach this far to each side, beyond the screen
# Gaps between crossing cars, in average car lengths per step of a traffic band. A car crossing one
# lane at the traffic's own speed needs about three car lengths of clear road, so at this scale a
# band's second step is a tight gap and its third a comfortable one; the bands choose how often each comes.
GAP = 1.4
ASPHALT = "#4A4F5C"
ASPHALT_X = "#555A68"
PAVEMENT = "#C4C8D0"
KERB = "#B5B9C2"
LINE = "#F5F5F0"
YELLOW = "#FFCF2E"


def v_add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def v_mul(a, s):
    return (a[0] * s, a[1] * s)


def yaw_of(d):
    """Degrees about Y turning +Z onto the (x, z) direction d."""
    return math.degrees(math.atan2(d[0], d[1]))


def norm(d):
    length = math.hypot(*d)
    return (d[0] / length, d[1] / length)


class Path:
    """The road's centre line as (x, z) points about one unit apart."""

    def __init__(self, points):
        self.points = points
        self.dist = [0.0]
        for a, b in zip(points, points[1:]):
            self.dist.append(self.dist[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))

    @property
    def length(self):
        return self.dist[-1]

    def at(self, d):
        """(position, direction) at distance d."""
        d = max(0.0, min(d, self.length))
        for i in range(len(self.points) - 1):
            if self.dist[i + 1] >= d:
                t = (d - self.dist[i]) / max(self.dist[i + 1] - self.dist[i], 1e-9)
                a, b = self.points[i], self.points[i + 1]
                return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t), norm((b[0] - a[0], b[1] - a[1]))
        return self.points[-1], norm((self.points[-1][0] - self.points[-2][0], self.points[-1][1] - self.points[-2][1]))

    def index(self, d):
        """The fractional point index at distance d."""
        for i in range(len(self.points) - 1):
            if self.dist[i + 1] >= d:
                return i + (d - self.dist[i]) / max(self.dist[i + 1] - self.dist[i], 1e-9)
        return len(self.points) - 1.0


def make_path(straight_before, turn_deg, radius, straight_after):
    """Straight, an optional arc turning by turn_deg (positive turns right), straight again."""
    pts = [(0.0, 0.0)]
    heading = 0.0
    pos = (0.0, 0.0)

    def step(p, h, length):
        return (p[0] + math.sin(h) * length, p[1] + math.cos(h) * length)

    for _ in range(int(round(straight_before))):
        pos = step(pos, heading, 1.0)
        pts.append(pos)
    if turn_deg:
        arc = abs(math.radians(turn_deg)) * radius
        n = max(2, int(round(arc)))
        dh = math.radians(turn_deg) / n
        chord = 2 * radius * math.sin(abs(dh) / 2)
        for _ in range(n):
            heading += dh / 2
            pos = step(pos, heading, chord)
            heading += dh / 2
            pts.append(pos)
    for _ in range(int(round(straight_after))):
        pos = step(pos, heading, 1.0)
        pts.append(pos)
    return Path(pts), (math.sin(heading), math.cos(heading))


def flat(name, size, color, pos2, y, yaw, shadows=False):
    return part(name, box(size), color, pos=(pos2[0], y, pos2[1]), rot=(0, yaw, 0), shadows=shadows)


def road_visuals(path, bands):
    """Asphalt, edge lines, kerbs and pavements along the road, with gaps where crossings cut it.
    Collinear runs share one box."""
    out, colliders = [], []
    n = len(path.points) - 1
    runs = []
    for i in range(n):
        a, b = path.points[i], path.points[i + 1]
        d = norm((b[0] - a[0], b[1] - a[1]))
        mid = (path.dist[i] + path.dist[i + 1]) / 2
        inside = any(lo - 0.5 <= mid <= hi + 0.5 for lo, hi in bands)
        if runs and abs(yaw_of(d) - runs[-1][2]) < 0.5 and runs[-1][3] == inside:
            runs[-1][1] = i + 1
        else:
            runs.append([i, i + 1, yaw_of(d), inside])
    for k, (i0, i1, yaw, inside) in enumerate(runs):
        a, b = path.points[i0], path.points[i1]
        d = norm((b[0] - a[0], b[1] - a[1]))
        length = path.dist[i1] - path.dist[i0]
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        side = (d[1], -d[0])
        over = 0.12  # covers the seams of curves
        out.append(flat("Asphalt%d" % k, (ROAD_W, 0.04, length + over), ASPHALT, mid, -0.02, yaw))
        colliders.append(obj("Surface%d" % k, [comp("BoxCollider", {"Size": r([ROAD_W + 2.4, 0.2, length + over])})],
                             pos=(mid[0], -0.1, mid[1]), rot=(0, yaw, 0)))
        if inside:
            continue
        for s in (1, -1):
            edge = v_add(mid, v_mul(side, s * (ROAD_W / 2 - 0.1)))
            out.append(flat("Edge%d" % k, (0.05, 0.01, length), LINE, edge, 0.006, yaw))
            kerb = v_add(mid, v_mul(side, s * (ROAD_W / 2 + 0.06)))
            out.append(flat("Kerb%d" % k, (0.12, 0.09, length + over), KERB, kerb, 0.045, yaw, True))
            walk = v_add(mid, v_mul(side, s * (ROAD_W / 2 + 0.62)))
            out.append(flat("Pavement%d" % k, (1.0, 0.07, length + over), PAVEMENT, walk, 0.035, yaw))
    return out, colliders


def stop_marks(path, stop_d):
    """The stop line and a zebra crossing just behind it."""
    out = []
    p, d = path.at(stop_d)
    yaw = yaw_of(d)
    out.append(flat("StopLine", (ROAD_W - 0.2, 0.012, 0.14), LINE, p, 0.008, yaw))
    for i in range(6):
        q = path.at(stop_d - 0.35 - 0.0)[0]
        lateral = -0.62 + i * 0.25
        side = (d[1], -d[0])
        out.append(flat("Zebra%d" % i, (0.14, 0.011, 0.55), LINE, v_add(v_add(q, v_mul(d, 0.0)), v_mul(side, lateral)),
                        0.007, yaw))
    return out


def lane_road(name, center, c_dir, direction, dist_mult, approach, index):
    """One crossing lane with its traffic: an EnemyRoadCar whose path runs along its local X, from
    `approach` units before the convoy's way (off screen) to the far side. A road's first car is due
    as play starts, so the approach also decides when it meets the convoy: shorter than the convoy's
    own roll-in (14 units at the same speed), it passes just before the convoy arrives and leaves
    the way open."""
    yaw = math.degrees(math.atan2(-c_dir[1], c_dir[0]))
    pts = [[-approach, 0, 0], [CROSS_HALF, 0, 0]] if direction > 0 else [[approach, 0, 0], [-CROSS_HALF, 0, 0]]
    return obj(name, [comp("EnemyRoadCar", {"pathGroup": {"paths": [{"points": pts}]}, "distanceMult": dist_mult},
                           ref="enemy%d" % index)], pos=(center[0], 0, center[1]), rot=(0, yaw, 0))


def crossing_visuals(k, center, c_dir, lanes, dirs):
    """Asphalt band, lane marks and pavements of a road crossing with `lanes` lanes."""
    out = []
    width = lanes * LANE
    yaw = math.degrees(math.atan2(c_dir[0], c_dir[1]))
    out.append(flat("Cross%dAsphalt" % k, (width + 0.2, 0.04, 2 * CROSS_HALF), ASPHALT_X, center, -0.016, yaw))
    n_dir = (-c_dir[1], c_dir[0])  # across the crossing
    for s in (1, -1):
        edge = v_add(center, v_mul(n_dir, s * (width / 2 - 0.06)))
        out.append(flat("Cross%dEdge" % k, (0.05, 0.012, 2 * CROSS_HALF), LINE, edge, 0.009, yaw))
        for half in (1, -1):
            walk = v_add(v_add(center, v_mul(n_dir, s * (width / 2 + 0.6))), v_mul(c_dir, half * (CROSS_HALF + 1.4) / 2))
            out.append(flat("Cross%dWalk" % k, (1.0, 0.07, CROSS_HALF - 1.4), PAVEMENT, walk, 0.035, yaw))
    for i in range(1, lanes):
        offset = -width / 2 + i * LANE
        line = v_add(center, v_mul(n_dir, offset))
        if dirs[i - 1] != dirs[i]:
            for s in (0.07, -0.07):
                out.append(flat("Cross%dMedian" % k, (0.05, 0.012, 2 * CROSS_HALF), YELLOW,
                                v_add(line, v_mul(n_dir, s)), 0.01, yaw))
        else:
            for j in range(-8, 9):
                dash = v_add(line, v_mul(c_dir, j * 1.3))
                out.append(flat("Cross%dDash" % k, (0.05, 0.012, 0.6), LINE, dash, 0.01, yaw))
    return out


def rail_visuals(k, center, c_dir):
    out = []
    yaw = math.degrees(math.atan2(c_dir[0], c_dir[1]))
    n_dir = (-c_dir[1], c_dir[0])
    out.append(flat("Rail%sBed" % k, (TRACK, 0.05, 2 * CROSS_HALF), "#A89F92", center, -0.012, yaw))
    for j in range(-12, 13):
        sleeper = v_add(center, v_mul(c_dir, j * 0.8))
        out.append(flat("Rail%sSleeper" % k, (1.4, 0.05, 0.2), "#8A5A3C", sleeper, 0.02, yaw, False))
    for s in (0.45, -0.45):
        out.append(flat("Rail%sSteel" % k, (0.07, 0.07, 2 * CROSS_HALF), "#C9CED6", v_add(center, v_mul(n_dir, s)),
                        0.06, yaw, True))
    return out


def siren(name, pos2, yaw, index, horn):
    """A crossing siren: the post, the pulsing head and the two lamps that flash in turn; the horn
    sounds while the siren is on (one per track is enough to hear)."""
    lamps = []
    for i, x in enumerate((0.13, -0.13)):
        # Each flash emits one halo, so the lamps never emit on their own.
        lamps.append(obj("Lamp%d" % i, [comp("ParticleSystem", {
            "PlayOnAwake": False, "Emitting": False, "EmissionRate": 0, "StartLifetime": 0.45, "StartSpeed": 0,
            "StartSize": 0.7, "EndSizeScale": 1.3, "StartColor": "#FF4040E0", "EndColor": "#FF202000",
            "ConeAngle": 0, "MaxParticles": 4, "Sprite": {"kind": "SoftDot", "size": 64}})], [
            part("Glow", {"kind": "Sphere", "radius": 0.075, "segments": 10, "rings": 6}, "#FF3B3B", shader="Unlit",
                 shadows=False)], pos=(x, 0, 0.05), ref="lamp%d_%d" % (index, i)))
    head = obj("Head", children=[
        part("Housing", box((0.46, 0.16, 0.08)), "#2C2F36"),
        part("LampOffL", {"kind": "Sphere", "radius": 0.07, "segments": 10, "rings": 6}, "#5A1A1A",
             pos=(0.13, 0, 0.04)),
        part("LampOffR", {"kind": "Sphere", "radius": 0.07, "segments": 10, "rings": 6}, "#5A1A1A",
             pos=(-0.13, 0, 0.04)),
        obj("Lights", children=lamps),
    ], pos=(0, 1.12, 0), ref="sirenHead%d" % index)
    sound = [comp("AudioSource", {"Clip": "siren", "Loop": True, "Volume": 0.55})] if horn else []
    return obj(name, [
        comp("TrainSiren", {"model": ref("sirenHead%d" % index), "lights": [ref("lamp%d_0" % index),
                                                                             ref("lamp%d_1" % index)]},
             ref="siren%d" % index),
        comp("BoxCollider", {"Center": [0, 0.75, 0], "Size": [0.3, 1.5, 0.3]}),
    ] + sound, [nested("Templates/Models/SirenPost", "Post"), head], pos=(pos2[0], 0, pos2[1]), rot=(0, yaw, 0),
        layer=OBSTACLES)


# The ad banner's share of the screen's height (150 of the 1920 reference units). The focus
# cameras stand back by 1 / (1 - share) and aim a little behind the stop line, so the picture they
# were framed for fits the screen above the banner: the waiting queue's tail ends on the banner's
# edge instead of under it, and the crossing stays clear of the score above.
BANNER_SHARE = 150.0 / 1920.0
FOCUS_ZOOM = 1.0 / (1.0 - BANNER_SHARE)
FOCUS_FOV = 50


def focus_cameras(path, stop_d):
    # Each camera looks along the road at a point just behind the stop line.
    stop, d = path.at(stop_d)
    yaw = yaw_of(d)
    cams = []
    for i, (up, pitch) in enumerate(((11.0, 45.0), (14.0, 60.0))):
        up *= FOCUS_ZOOM
        # Half the banner's share of the screen, at the aim point's distance, laid on the ground.
        distance = up / math.sin(math.radians(pitch))
        lift = BANNER_SHARE * 2.0 * math.tan(math.radians(FOCUS_FOV / 2)) * distance / 2.0
        p = v_add(stop, v_mul(d, -lift / math.sin(math.radians(pitch))))
        back = up / math.tan(math.radians(pitch))
        pos = v_add(p, v_mul(d, -back))
        cams.append(obj("FocusCamera%d" % i, [comp("Camera", {"FieldOfView": FOCUS_FOV}, enabled=False)],
                        pos=(pos[0], up, pos[1]), rot=(pitch, yaw, 0), ref="focus%d" % i))
    return cams


class Placer:
    """Scatters scenery beside the road, clear of the road, the crossings and each other."""

    def __init__(self, path, lines, seed):
        self.path, self.lines, self.rng, self.taken = path, lines, random.Random(seed), []

    def clear(self, p, radius):
        for q in self.path.points:
            if math.hypot(p[0] - q[0], p[1] - q[1]) < ROAD_W / 2 + 1.2 + radius:
                return False
        for center, c_dir, half in self.lines:
            n_dir = (-c_dir[1], c_dir[0])
            off = abs((p[0] - center[0]) * n_dir[0] + (p[1] - center[1]) * n_dir[1])
            if off < half + 1.1 + radius:
                return False
        for q, qr in self.taken:
            if math.hypot(p[0] - q[0], p[1] - q[1]) < radius + qr + 0.25:
                return False
        return True

    def place(self, count, radius, near, far, tries=60):
        out = []
        for _ in range(count):
            for _ in range(tries):
                d = self.rng.uniform(-2, self.path.length + 2)
                p, t = self.path.at(d)
                side = self.rng.choice((1, -1))
                lateral = self.rng.uniform(near, far)
                q = (p[0] + t[1] * side * lateral, p[1] - t[0] * side * lateral)
                if self.clear(q, radius):
                    self.taken.append((q, radius))
                    out.append((q, yaw_of((-side * t[1], side * t[0])) if self.rng.random() < 0.8 else
                                self.rng.uniform(0, 360)))
                    break
        return out


def theme_decor(path, lines, seed):
    city, forest = [], []
    place = Placer(path, lines, seed)
    from decor import HOUSES, SHOPS, TOWERS
    buildings = [h[0] for h in HOUSES] * 2 + [s[0] for s in SHOPS] + [t[0] for t in TOWERS]
    rng = random.Random(seed + 1)
    for i, (p, yaw) in enumerate(place.place(9, 0.95, 2.9, 7.5)):
        city.append(nested("Templates/Decor/" + rng.choice(buildings), "Building%d" % i, pos=(p[0], 0, p[1]),
                           rot=(0, yaw, 0)))
    for i, (p, yaw) in enumerate(place.place(4, 0.45, 2.4, 3.2)):
        city.append(nested("Templates/Decor/" + rng.choice(("Lamp", "Bench", "Tree1")), "Street%d" % i,
                           pos=(p[0], 0, p[1]), rot=(0, yaw, 0)))
    for i, (p, yaw) in enumerate(place.place(4, 1.5, 8.5, 12)):
        city.append(nested("Templates/Decor/" + ("Zone1" if i % 2 else "Zone2"), "Lot%d" % i, pos=(p[0], 0, p[1]),
                           rot=(0, yaw, 0), scale=(1, 1, 1)))
        city.append(nested("Templates/Decor/Tree1", "LotTree%d" % i, pos=(p[0] + 0.6, 0.03, p[1] - 0.4)))
    place = Placer(path, lines, seed + 7)
    for i, (p, yaw) in enumerate(place.place(5, 1.5, 3.5, 11)):
        forest.append(nested("Templates/Decor/" + ("Zone1" if i % 2 else "Zone2"), "Meadow%d" % i,
                             pos=(p[0], 0, p[1]), rot=(0, yaw, 0)))
    place.taken = []
    for i, (p, yaw) in enumerate(place.place(16, 0.45, 2.3, 11)):
        kind = rng.choice(("Tree1", "Tree2", "Tree2", "Tree1", "Rock", "Stump", "Mushroom"))
        template = "Templates/Models/Rock" if kind == "Rock" else "Templates/Decor/" + kind
        s = rng.uniform(0.85, 1.3) if kind.startswith("Tree") else 1.0
        forest.append(nested(template, "%s%d" % (kind, i), pos=(p[0], 0.02, p[1]), rot=(0, yaw, 0), scale=(s, s, s)))
    return city, forest


def piece(mp_id, path, end_dir, crossings, seed, stop=True):
    """crossings: list of (kind, distance along the path, lanes or tracks, lane directions, skew degrees,
    distance multiplier, approach of the lanes' traffic)."""
    bands, lines, enemies, visuals, children = [], [], [], [], []
    enemy_index = 0
    for k, (kind, d, count, dirs, skew, mult, approach) in enumerate(crossings):
        p, t = path.at(d)
        right = (t[1], -t[0])
        a = math.radians(skew)
        c_dir = (right[0] * math.cos(a) - right[1] * math.sin(a), right[0] * math.sin(a) + right[1] * math.cos(a))
        n_dir = (-c_dir[1], c_dir[0])
        width = count * (LANE if kind == "road" else TRACK)
        half_along = (width / 2) / max(math.cos(a), 0.3) + ROAD_W / 2 * abs(math.tan(a))
        bands.append((d - half_along, d + half_along))
        lines.append((p, c_dir, width / 2))
        if kind == "road":
            visuals += crossing_visuals(k, p, c_dir, count, dirs)
            for i in range(count):
                offset = -width / 2 + (i + 0.5) * LANE
                center = v_add(p, v_mul(n_dir, offset))
                children.append(lane_road("Lane%d_%d" % (k, i), center, c_dir, dirs[i], mult, approach, enemy_index))
                enemies.append(ref("enemy%d" % enemy_index))
                enemy_index += 1
        else:
            crossing_sirens = []
            for i in range(count):
                offset = -width / 2 + (i + 0.5) * TRACK
                center = v_add(p, v_mul(n_dir, offset))
                visuals += rail_visuals("%d_%d" % (k, i), center, c_dir)
                yaw = math.degrees(math.atan2(-c_dir[1], c_dir[0]))
                dirn = dirs[i]
                pts = [[-CROSS_HALF - 4, 0, 0], [CROSS_HALF + 4, 0, 0]]
                if dirn < 0:
                    pts.reverse()
                sirens = []
                # One siren each side of the road, before and after the tracks.
                for s, name in ((1, "SirenNear"), (-1, "SirenFar")):
                    sp = v_add(v_add(p, v_mul(right, s * (ROAD_W / 2 + 0.45))), v_mul(t, -s * (width / 2 + 0.45)))
                    sirens.append(siren("%s%d_%d" % (name, k, i), sp, yaw_of(t) + (0 if s > 0 else 180),
                                        enemy_index * 2 + (0 if s > 0 else 1), s > 0))
                children.append(obj("Track%d_%d" % (k, i), [comp("EnemyRoadTrain", {
                    "pathGroup": {"paths": [{"points": pts}]},
                    "sirens": [ref(sr["components"][0]["ref"]) for sr in sirens]}, ref="enemy%d" % enemy_index)],
                    pos=(center[0], 0, center[1]), rot=(0, yaw, 0)))
                children += sirens
                crossing_sirens += [ref(sr["components"][0]["ref"]) for sr in sirens]
                enemies.append(ref("enemy%d" % enemy_index))
                enemy_index += 1
            # One barrier each side, its arm reaching across the lane that leads onto the tracks; both go
            # down while any train of the crossing is announced or passing.
            for s in (1, -1):
                bp = v_add(v_add(p, v_mul(right, s * (ROAD_W / 2 + 0.35))), v_mul(t, -s * (width / 2 + 0.9)))
                barrier = nested("Templates/Models/Barrier", "Barrier%d_%d" % (k, s), pos=(bp[0], 0, bp[1]),
                                 rot=(0, yaw_of(t) + (180 if s > 0 else 0), 0), ref="barrier%d_%d" % (k, s))
                barrier["components"] = [comp("CrossingBarrier", {"boom": ref("barrier%d_%d/boom" % (k, s)),
                                                                  "sirens": crossing_sirens})]
                children.append(barrier)
    road_parts, colliders = road_visuals(path, bands)
    fields = {"pathGroup": {"paths": [{"points": [r([x, 0.0, z]) for x, z in path.points]}]},
              "pathStartDir": [0, 0, -1], "pathEndDir": r([end_dir[0], 0, end_dir[1]])}
    if crossings:
        first, last = min(b[0] for b in bands), max(b[1] for b in bands)
        stop_d = first - 1.0
        fields["stopPathPoint"] = r([path.index(stop_d), path.index(last + 0.15)])
        road_parts += stop_marks(path, stop_d)
    else:
        stop_d = path.length - 3.0
        fields["stopPathPoint"] = r([path.index(stop_d), path.index(path.length - 1.0)])
    road = obj("Road", [comp("Road", fields, ref="road")], colliders, ref="roadObj")
    city, forest = theme_decor(path, lines, seed)
    cams = focus_cameras(path, stop_d)
    # The ground and each theme's scenery merge into one mesh per colour when the piece starts; the
    # themes' batches stay under their groups, so switching the theme switches them too.
    batch = comp("StaticBatch")
    root = obj(mp_id, [comp("MapPiece", {
        "mpID": mp_id, "road": ref("road"), "enemyRoads": enemies, "focusCameras": [ref(c["ref"]) for c in cams],
        "taggedDecors": [{"tag": "City", "obj": ref("city")}, {"tag": "Forest", "obj": ref("forest")}]})],
        [road, obj("Ground", [batch], road_parts + visuals)] + children + cams +
        [obj("City", [batch], city, ref="city"), obj("Forest", [batch], forest, ref="forest", active=False)])
    write("Templates/Pieces/" + mp_id, {"root": root})
    return mp_id


APPROACH = 10.0
# Past its last crossing a piece runs on far enough that, with the next piece's approach, the whole
# convoy of eight queues at the next stop line without its rear car standing in the crossing.
EXIT = 6.5


def straight_piece(mp_id, crossings, seed):
    """crossings: list of (kind, count, dirs, skew, mult, traffic approach); laid out one after the other
    past the approach."""
    placed, d = [], APPROACH
    for kind, count, dirs, skew, mult, approach in crossings:
        width = count * (LANE if kind == "road" else TRACK)
        half = (width / 2) / math.cos(math.radians(skew)) + ROAD_W / 2 * abs(math.tan(math.radians(skew)))
        d += half
        placed.append((kind, d, count, dirs, skew, mult, approach))
        d += half + 1.2
    length = int(math.ceil(d - 1.2 + EXIT))
    path, end_dir = make_path(length, 0, 0, 0)
    return piece(mp_id, path, end_dir, placed, seed)


def make_all():
    # Gap multipliers and traffic approaches per crossing. The more lanes the convoy needs clear at
    # once, the more room each lane's cars leave and the earlier the next one shows (so the far lanes'
    # gaps can be judged); the bots' table (docs/difficulty.md) set them.
    ids = []
    ids.append(straight_piece("Cross1", [("road", 1, [1], 0, GAP, 8.5)], 11))
    ids.append(straight_piece("Cross1Left", [("road", 1, [-1], 0, GAP, 8.5)], 12))
    ids.append(straight_piece("Cross2", [("road", 2, [1, -1], 0, 1.6, 8.5)], 13))
    ids.append(straight_piece("Cross3", [("road", 3, [1, 1, -1], 0, 2.4, 9.5)], 14))
    ids.append(straight_piece("Cross4", [("road", 4, [1, 1, -1, -1], 0, 4.0, 10.5)], 15))
    ids.append(straight_piece("FastLane", [("road", 2, [-1, -1], 0, GAP * 1.4, 8.5)], 16))
    ids.append(straight_piece("Train", [("rail", 1, [1], 0, 1.0, None)], 17))
    ids.append(straight_piece("Train2", [("rail", 2, [1, -1], 0, 1.0, None)], 18))
    ids.append(straight_piece("RoadRail", [("road", 2, [1, -1], 0, 1.6, 8.5), ("rail", 1, [-1], 0, 1.0, None)], 19))
    ids.append(straight_piece("Diagonal", [("road", 2, [1, -1], 30, 1.7, 10.0)], 20))
    for mp_id, turn, seed in (("CurveLeft", -45, 21), ("CurveRight", 45, 22)):
        path, end_dir = make_path(2, turn, 7.0, 6)
        d = path.length + 0.5 + LANE
        path, end_dir = make_path(2, turn, 7.0, 6 + 2 * LANE + 1.0 + EXIT)
        ids.append(piece(mp_id, path, end_dir, [("road", d, 2, [1, -1], 0, 1.6, 8.5)], seed))
    # Scenery without traffic: the default start-and-end piece and two decorative extras.
    for mp_id, seed in (("StartEnd", 31), ("ExtraPark", 32), ("ExtraTown", 33)):
        path, end_dir = make_path(14, 0, 0, 0)
        piece(mp_id, path, end_dir, [], seed)
    return ids
