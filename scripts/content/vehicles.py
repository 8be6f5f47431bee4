"""Player cars, traffic, the train and their effects: Templates/Cars/*, Templates/Traffic/*."""
from common import (OBSTACLES, PLAYER, comp, material, nested, obj, part, ref, renderer, rbox, sphere, write,
                    cylinder)

# name: (length, width, height) of the body the colliders wrap.
PLAYER_CARS = {
    "Hatchback": (1.11, 0.62, 0.56), "Sedan": (1.31, 0.64, 0.52), "Pickup": (1.35, 0.66, 0.58),
    "Van": (1.31, 0.66, 0.72), "Cab": (1.31, 0.64, 0.58), "Sports": (1.32, 0.68, 0.45),
}
# name: (length, width, height, spawnChance).
TRAFFIC = {
    "Mini": (0.91, 0.58, 0.52, 1.0), "Bus": (2.63, 0.92, 0.95, 0.45), "Truck": (2.02, 0.86, 1.06, 0.6),
    "Lorry": (3.21, 0.9, 1.2, 0.35), "Patrol": (1.31, 0.64, 0.6, 0.5), "IceCream": (1.51, 0.74, 1.2, 0.4),
}


def particles(name, fields, pos=(0, 0, 0), rot=(0, 0, 0), active=None, ref_id=None, extra=()):
    f = {"PlayOnAwake": False, "Emitting": False, "Sprite": {"kind": "SoftDot", "size": 64}}
    f.update(fields)
    return obj(name, [comp("ParticleSystem", f)] + list(extra), pos=pos, rot=rot, active=active, ref=ref_id)


def car_particles(length):
    rear = -length / 2
    return obj("Effects", [comp("CarParticles", {
        "passStop": ref("passStop"), "passStopNearMiss": ref("passStopNearMiss"), "smoke": ref("smoke"),
        "crashSmoke": ref("crashSmoke"), "crashSparks": ref("sparks"), "powerup": ref("powerup"), "tireTrails": [ref("trailL"), ref("trailR")],
        "tireSmokes": [ref("dustL"), ref("dustR")], "waitingAura": ref("aura")})], [
        particles("Smoke", {"EmissionRate": 5, "StartLifetime": 0.9, "StartSpeed": 0.5, "StartSize": 0.12,
                            "EndSizeScale": 2.6, "StartColor": "#FFFFFFB0", "EndColor": "#D8DCE400",
                            "ConeAngle": 20, "MaxParticles": 12},
                  pos=(0.14, 0.14, rear), rot=(-25, 180, 0), ref_id="smoke"),
        particles("CrashSmoke", {"EmissionRate": 18, "StartLifetime": 1.4, "StartSpeed": 1.1, "StartSize": 0.3,
                                 "EndSizeScale": 3, "StartColor": "#5A5E66D0", "EndColor": "#9AA0AA00",
                                 "ConeAngle": 30, "MaxParticles": 40},
                  pos=(0, 0.4, 0), rot=(-90, 0, 0), ref_id="crashSmoke", extra=[]),
        particles("Sparks", {"EmissionRate": 0, "StartLifetime": 0.5, "StartSpeed": 4.2, "StartSize": 0.13,
                             "EndSizeScale": 0.2, "StartColor": "#FFF2A8", "EndColor": "#FF7A1A00",
                             "ConeAngle": 75, "GravityModifier": 0.7, "MaxParticles": 36},
                  pos=(0, 0.3, 0), rot=(-90, 0, 0), ref_id="sparks"),
        particles("PassStop", {"EmissionRate": 45, "StartLifetime": 0.5, "StartSpeed": 2.6, "StartSize": 0.16,
                               "EndSizeScale": 0.3, "StartColor": "#FFFFFF", "EndColor": "#7FE0FF00",
                               "ConeAngle": 65, "GravityModifier": 0.3, "MaxParticles": 14},
                  pos=(0, 0.5, 0), rot=(-90, 0, 0), ref_id="passStop"),
        particles("PassStopNearMiss", {"EmissionRate": 60, "StartLifetime": 0.6, "StartSpeed": 3.0,
                                       "StartSize": 0.2, "EndSizeScale": 0.3, "StartColor": "#FFE14D",
                                       "EndColor": "#FF62A800", "ConeAngle": 70, "GravityModifier": 0.3,
                                       "MaxParticles": 20},
                  pos=(0, 0.5, 0), rot=(-90, 0, 0), ref_id="passStopNearMiss"),
        particles("Powerup", {"EmissionRate": 30, "StartLifetime": 0.5, "StartSpeed": 0.8, "StartSize": 0.5,
                              "EndSizeScale": 1.8, "StartColor": "#7FE8FFA0", "EndColor": "#B27EF200",
                              "ConeAngle": 180, "MaxParticles": 20},
                  pos=(0, 0.3, 0), ref_id="powerup"),
        particles("DustL", {"EmissionRate": 14, "StartLifetime": 0.6, "StartSpeed": 0.4, "StartSize": 0.1,
                            "EndSizeScale": 2.5, "StartColor": "#E9E1D0A0", "EndColor": "#E9E1D000",
                            "ConeAngle": 35, "MaxParticles": 12},
                  pos=(0.26, 0.05, rear + 0.2), rot=(-15, 180, 0), ref_id="dustL"),
        particles("DustR", {"EmissionRate": 14, "StartLifetime": 0.6, "StartSpeed": 0.4, "StartSize": 0.1,
                            "EndSizeScale": 2.5, "StartColor": "#E9E1D0A0", "EndColor": "#E9E1D000",
                            "ConeAngle": 35, "MaxParticles": 12},
                  pos=(-0.26, 0.05, rear + 0.2), rot=(-15, 180, 0), ref_id="dustR"),
        obj("TrailL", [comp("TrailRenderer", {"Time": 0.25, "StartWidth": 0.07, "EndWidth": 0.0,
                                              "StartColor": "#2C2F3660", "EndColor": "#2C2F3600",
                                              "Emitting": False})], pos=(0.24, 0.02, rear + 0.3), ref="trailL"),
        obj("TrailR", [comp("TrailRenderer", {"Time": 0.25, "StartWidth": 0.07, "EndWidth": 0.0,
                                              "StartColor": "#2C2F3660", "EndColor": "#2C2F3600",
                                              "Emitting": False})], pos=(-0.24, 0.02, rear + 0.3), ref="trailR"),
        obj("WaitingAura", [comp("SpriteRenderer", {"Sprite": {"kind": "Ring", "size": 128, "thickness": 14},
                                                    "Color": "#FFFFFFE0"})],
            pos=(0, 0.03, 0), rot=(90, 0, 0), scale=(0.75, 0.75, 0.75), ref="aura", active=False),
    ])


def player_car(name, length, width, height):
    root = obj(name, [
        # Air drag only tells once the car is knocked loose (it drives by position): the tumble
        # stays near the crossing, in the frame, instead of leaving the screen.
        comp("Rigidbody", {"IsKinematic": False, "UseGravity": False, "Mass": 1, "Drag": 1.6, "AngularDrag": 0.4}),
        comp("BoxCollider", {"Center": [0, 0.08 + height / 2, 0], "Size": [width, height, length]}, ref="bc"),
        comp("Car", {"rb": ref("car"), "baseLength": length, "model": ref("model"), "bc": ref("bc")}),
        comp("ReskinBase", {"guid": "car-" + name.lower()}),
    ], [nested("Templates/Models/" + name, "Model", ref="model", layer=PLAYER), car_particles(length)],
        ref="car", layer=PLAYER)
    write("Templates/Cars/" + name, {"root": root})


def traffic_car(name, length, width, height, chance):
    root = obj(name, [
        # Light next to a player car (mass 1): a car the guided run knocks loose that lands on the
        # convoy is pushed off it, instead of the convoy (held on its path) sinking into it.
        comp("Rigidbody", {"IsKinematic": True, "UseGravity": False, "Mass": 0.3}),
        comp("BoxCollider", {"Center": [0, 0.1 + height / 2, 0], "Size": [width, height, length]}, ref="col"),
        comp("BoxCollider", {"IsTrigger": True, "Center": [0, 0.1 + height / 2, 0],
                             "Size": [width + 0.7, height + 0.2, length + 1.1]}, ref="nearMiss"),
        comp("EnemyCar", {"rb": ref("car"), "model": ref("model"), "col": ref("col"), "nearMissCol": ref("nearMiss"),
                          "baseLength": length, "spawnChance": chance}),
        comp("ReskinBase", {"guid": "traffic-" + name.lower()}),
    ], [nested("Templates/Models/" + name, "Model", ref="model", layer=OBSTACLES)], ref="car", layer=OBSTACLES)
    write("Templates/Traffic/" + name, {"root": root})


def train(loco_length, wagon_length, wagons=3, gap=0.18):
    length = loco_length + wagons * (wagon_length + gap)
    front = length / 2
    parts = [nested("Templates/Models/Locomotive", "Locomotive", pos=(0, 0, front - loco_length / 2))]
    z = front - loco_length - gap - wagon_length / 2
    for i in range(wagons):
        parts.append(nested("Templates/Models/Wagon", "Wagon%d" % i, pos=(0, 0, z)))
        z -= wagon_length + gap
    root = obj("Train", [
        comp("Rigidbody", {"IsKinematic": True, "UseGravity": False, "Mass": 50}),
        comp("BoxCollider", {"Center": [0, 0.85, 0], "Size": [1.0, 1.4, length]}, ref="col"),
        comp("BoxCollider", {"IsTrigger": True, "Center": [0, 0.85, 0], "Size": [1.9, 1.6, length + 1.6]},
             ref="nearMiss"),
        comp("EnemyTrain", {"rb": ref("train"), "model": ref("model"), "col": ref("col"),
                            "nearMissCol": ref("nearMiss"), "baseLength": length}),
    ], [obj("Model", children=parts, ref="model", layer=OBSTACLES)], ref="train", layer=OBSTACLES)
    write("Templates/Traffic/Train", {"root": root})
    return length


def coin():
    # The disc stands up (its axis along X), so turning the spinner about Y shows it spinning.
    disc = obj("Disc", [renderer(cylinder(0.26, 0.07, 16), material("#FFC21A", gloss=0.8))],
               [part("Face", cylinder(0.17, 0.08, 12), "#FFE066", gloss=0.8)], rot=(0, 0, 90))
    spinner = obj("Spinner", children=[disc], pos=(0, 0.5, 0), ref="model")
    root = obj("Coin", [
        comp("Rigidbody", {"IsKinematic": True, "UseGravity": False}),
        comp("SphereCollider", {"IsTrigger": True, "Center": [0, 0.45, 0], "Radius": 0.42}),
        comp("Coin", {"model": ref("model"), "baseLength": 0.6, "rotateSpeed": 240, "updownSpeed": 0.35,
                      "updownMagnitude": 0.15}),
    ], [spinner, obj("Shadow", [comp("SpriteRenderer", {"Sprite": {"kind": "SoftDot", "size": 64},
                                                         "Color": "#00000040"})],
                     pos=(0, 0.015, 0), rot=(90, 0, 0), scale=(0.7, 0.7, 0.7))], layer=OBSTACLES)
    write("Templates/Coin", {"root": root})
    write("Templates/CoinFX", {"root": obj("CoinFX", [comp("OneShotEffect", {"burst": 18, "lifetime": 0.8})], [
        particles("Burst", {"EmissionRate": 0, "StartLifetime": 0.55, "StartSpeed": 3.2, "StartSize": 0.16,
                            "EndSizeScale": 0.2, "StartColor": "#FFE066", "EndColor": "#FFB00000",
                            "ConeAngle": 80, "GravityModifier": 0.5, "MaxParticles": 24},
                  pos=(0, 0.5, 0), rot=(-90, 0, 0)),
    ])})


def make_all():
    for name, (l, w, h) in PLAYER_CARS.items():
        player_car(name, l, w, h)
    for name, (l, w, h, c) in TRAFFIC.items():
        traffic_car(name, l, w, h, c)
    from models import make_train_models
    loco, wagon = make_train_models()
    coin()
    return train(loco, wagon)
