"""Writes stage 1: assets/scenes/stage1.json and its templates in assets/templates/stage1/.

The border outpost by day: trucks and tanks drive loops on two roads, helicopters circle on
their routes and stop now and then to fire a single shot at the launcher, two jets fly a
racetrack overhead, and fuel barrels stand by the truck road, where one blast sets off the
next and burns what drives past.

Run from anywhere: python3 tools/gen_stage1.py
"""
import json
import math
import pathlib

import stage_hud

ROOT = pathlib.Path(__file__).resolve().parent.parent / "assets"

OLIVE = [0.35, 0.4, 0.22, 1]; SAND = [0.7, 0.62, 0.42, 1]; DARK = [0.2, 0.22, 0.2, 1]; RED = [0.7, 0.15, 0.1, 1]
GREY = [0.55, 0.57, 0.6, 1]; GLASS = [0.25, 0.35, 0.45, 1]; ASPHALT = [0.22, 0.22, 0.24, 1]
CONCRETE = [0.68, 0.66, 0.6, 1]; BRICK = [0.62, 0.4, 0.3, 1]; ROOF = [0.45, 0.2, 0.15, 1]
BARREL_LAYER = 19  # the layer barrel blasts look on (and are shielded by)


def prim(name, mesh, pos, scale, tint, rot=None, material="default"):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": mesh, "material": material, "tint": tint}]}
    if rot: o["rotation"] = rot
    return o


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)


def template(data):
    write(ROOT / "templates" / "stage1" / f"{data['name']}.json", data)
    return "stage1/" + data["name"]


def yaw_towards(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))


def loop(centre, rx, rz, n, y=0.0, turn=0.0):
    """n points round an ellipse, counter-clockwise seen from above, starting at angle `turn`."""
    return [[round(centre[0] + rx * math.cos(turn + 2 * math.pi * i / n), 2), y,
             round(centre[1] + rz * math.sin(turn + 2 * math.pi * i / n), 2)] for i in range(n)]


# ---- models: trees of primitives, origin 1 unit above the ground for ground vehicles ----

def truck_model():
    return [prim("Chassis", "box", [0, -0.55, 0], [2.2, 0.3, 5.2], DARK),
            prim("Cab", "box", [0, 0.15, 1.75], [2.2, 1.3, 1.5], OLIVE),
            prim("Windscreen", "box", [0, 0.45, 2.52], [1.9, 0.5, 0.05], GLASS),
            prim("Cargo", "box", [0, 0.35, -0.85], [2.3, 1.5, 3.3], SAND),
            *[prim(f"Wheel{i}", "cylinder", [x, -0.55, z], [0.9, 0.25, 0.9], DARK, rot=[0, 0, 90])
              for i, (x, z) in enumerate([(-1.05, 1.7), (1.05, 1.7), (-1.05, -0.6), (1.05, -0.6),
                                          (-1.05, -1.8), (1.05, -1.8)])]]


def tank_model(tint):
    return [prim("Tracks", "box", [0, -0.65, 0], [2.8, 0.7, 4.6], DARK),
            prim("Hull", "box", [0, -0.05, 0], [2.4, 0.6, 4.2], tint),
            prim("TurretBody", "box", [0, 0.5, -0.3], [1.6, 0.55, 2.0], tint),
            prim("Barrel", "cylinder", [0, 0.55, 1.9], [0.2, 1.3, 0.2], DARK, rot=[90, 0, 0])]


def heli_model():
    return [prim("Body", "capsule", [0, 0, 0.3], [1.5, 2.2, 1.6], OLIVE, rot=[90, 0, 0]),
            prim("Canopy", "sphere", [0, 0.25, 1.9], [1.1, 0.8, 1.1], GLASS),
            prim("TailBoom", "box", [0, 0.2, -3.0], [0.35, 0.35, 3.4], OLIVE),
            prim("Fin", "box", [0, 0.7, -4.5], [0.1, 1.0, 0.6], OLIVE),
            prim("Skids", "box", [0, -1.0, 0.3], [1.6, 0.1, 3.0], DARK),
            {"name": "Rotor", "position": [0, 1.05, 0.3], "children": [
                prim("BladeA", "box", [0, 0, 0], [8.0, 0.05, 0.35], DARK),
                prim("BladeB", "box", [0, 0, 0], [0.35, 0.05, 8.0], DARK)]},
            {"name": "Nose", "position": [0, -0.3, 3.6]}]


def jet_model():
    return [prim("Fuselage", "capsule", [0, 0, 0], [1.2, 4.5, 1.2], GREY, rot=[90, 0, 0]),
            prim("Cockpit", "sphere", [0, 0.5, 2.2], [0.8, 0.6, 1.6], GLASS),
            prim("Wings", "box", [0, -0.1, -0.3], [9.0, 0.15, 2.4], GREY),
            prim("Tailplane", "box", [0, 0, -3.6], [3.6, 0.1, 1.0], GREY),
            prim("Fin", "box", [0, 0.9, -3.6], [0.12, 1.8, 1.2], GREY)]


# ---- effects ----

def particles(tint, count, lifetime, speed, size, material="particle_additive", radius=0.5, gravity=0.0,
              looping=False, rate=0, shrink=0.2, play_on_awake=True):
    ps = {"type": "ParticleSystem", "duration": 1, "looping": looping, "play_on_awake": play_on_awake,
          "start_lifetime": lifetime, "start_speed": speed, "start_size": size, "start_color": tint,
          "gravity_modifier": gravity, "rate_over_time": rate,
          "bursts": [{"time": 0, "count": count}] if count else [],
          "shape": "sphere", "shape_radius": radius, "size_over_lifetime": [1, shrink],
          "color_over_lifetime": [[1, 1, 1, 1], [1, 1, 1, 0]],
          "max_particles": max(count, int(rate * lifetime) + 1), "simulation_space": "world", "material": material}
    return ps


def sound(clip, volume=1.0, loop_=False, on_awake=True):
    return {"type": "AudioSource", "clip": clip, "volume": volume, "loop": loop_, "play_on_awake": on_awake,
            "spatial_blend": 1, "min_distance": 10, "max_distance": 400}


BLAST = template({"name": "Blast", "components": [
    particles([1, 0.55, 0.2, 1], 40, 0.6, 9, 0.9), sound("explosion", 0.7)],
    "children": [{"name": "Smoke", "components": [
        particles([0.3, 0.3, 0.3, 0.8], 16, 2.0, 2.5, 2.0, material="particle_alpha", shrink=1.6, gravity=-0.05)]}]})

WRECK = template({"name": "Wreck", "children": [
    prim("Hulk", "box", [0, -0.6, 0], [2.4, 0.8, 4.0], [0.12, 0.11, 0.1, 1]),
    {"name": "Smoke", "position": [0, 0.5, 0], "components": [
        particles([0.2, 0.2, 0.2, 0.7], 0, 3.0, 1.5, 1.8, material="particle_alpha", looping=True, rate=6,
                  shrink=2.0, gravity=-0.08)]}]})

FLAMES = template({"name": "Flames", "components": [
    particles([1, 0.45, 0.1, 1], 0, 0.7, 1.5, 0.8, looping=True, rate=24, radius=0.8, gravity=-0.3),
    {"type": "DestroyInTime", "DestroyTime": 4}]})

# The barrel's own fireball, shock ring and smoke: its ExplosiveObject moves them onto
# the barrel and plays them; they stay in the scene after the barrel has gone.
BARREL_BLAST = template({"name": "BarrelBlast", "children": [
    {"name": "Fireball", "components": [
        particles([1, 0.5, 0.15, 1], 60, 0.8, 7, 1.3, play_on_awake=False, radius=0.6)]},
    {"name": "Shockwave", "components": [
        particles([1, 0.95, 0.8, 0.9], 36, 0.35, 16, 0.5, play_on_awake=False, radius=0.2)]},
    {"name": "Smoke", "components": [
        particles([0.15, 0.14, 0.13, 0.8], 24, 3.0, 2.0, 2.4, material="particle_alpha", play_on_awake=False,
                  shrink=1.8, gravity=-0.06)]}]})

# ---- projectiles ----

def projectile(name, tag, mesh, scale, tint, radius, extra=(), rot=None):
    return {"name": name, "tag": tag,
            "components": [{"type": "Rigidbody", "use_gravity": False, "collision_detection": 1},
                           {"type": "SphereCollider", "radius": radius}, *extra],
            "children": [prim("Shape", mesh, [0, 0, 0], scale, tint, rot=rot)]}


PLAYER_HITS = {"type": "DamageHealth", "missile_effect_on_enemy": {"template": BLAST},
               "missile_efect_on_Terrain": {"template": BLAST}}
template(projectile("Rocket", "Missile", "capsule", [0.3, 0.6, 0.3], [0.8, 0.8, 0.75, 1], 0.5, [PLAYER_HITS],
                    rot=[90, 0, 0]))
template(projectile("GunRound", "Bullet", "sphere", [0.15, 0.15, 0.15], [1, 0.85, 0.3, 1], 0.2,
                    [{"type": "DamageHealth"}]))
template(projectile("Kheibar", "Missile", "capsule", [0.4, 0.8, 0.4], [0.9, 0.9, 0.9, 1], 0.6,
                    [PLAYER_HITS, {"type": "newHomingKheibarShekan", "enabled": False, "PositionError": 4}],
                    rot=[90, 0, 0]))

# A helicopter's single shot: hurts the player's life when it passes within NearDistance
# (it moves 20 units a physics step, so the radius is wide) and a little where it lands.
HELI_SHOT = template(projectile("HeliShot", "EnemyMissile", "capsule", [0.25, 1.2, 0.25], [1, 0.75, 0.2, 1], 0.3,
                                [{"type": "PlayerDamage", "Damage": 25, "NearDistance": 12,
                                  "missile_explosion_effect": {"template": BLAST}}], rot=[90, 0, 0]))

# ---- targets ----

def on_enemy_layer(parts):
    """Target models draw on the "Enemy" layer, which a night view can render apart."""
    for part in parts:
        part["layer"] = "Enemy"
        on_enemy_layer(part.get("children", []))
    return parts


# A target's name begins with its radar kind: "landrover_Orvel" (truck), "Abrams" (tank),
# "uh60" (helicopter); jets have no radar icon.
# `rounds`: what one gun round takes off (soft skins more than armour).
def target(name, model, size, health, extra, label, wreck=WRECK, wreck_time=12, rounds=1):
    return {"name": name, "tag": "Enemy",
            "components": [{"type": "EnemyHealth", "health": health, "bullet_damage": rounds,
                            "destroyed_Object": {"template": wreck},
                            "DestroyedTime": wreck_time, "ExplosionSound": "explosion"},
                           {"type": "LifeBar", "name": label},
                           {"type": "EnemyAutoRegister"},
                           {"type": "BoxCollider", "size": size},
                           *extra],
            "children": on_enemy_layer(model)}


KINEMATIC = {"type": "Rigidbody", "is_kinematic": True, "use_gravity": False}


def road_mover(speed, turn):
    # Heights follow the ground, the origin 1 unit above it; each starts at the road point it stands on.
    return {"type": "TankPathArray", "heightOffset": 1, "findNearRoad": True, "moveSpeed": speed,
            "rotateSpeed": turn, "stopDistance": 4}


TRUCK = template(target("Truck", truck_model(), [2.4, 2.2, 5.4], 50,
                        [KINEMATIC, road_mover(8, 2)], "کامیون", rounds=5))
TANK = template(target("Tank", tank_model(OLIVE), [2.8, 2.0, 4.8], 100,
                       [KINEMATIC, road_mover(5, 1.5), sound("tank_engine", 0.3, loop_=True)], "تانک", rounds=2))
HELI = template(target("Helicopter", heli_model(), [2.2, 2.2, 5.0], 100,
                       [KINEMATIC,
                        {"type": "heliPathArray", "findNearRoad": True, "bullet": {"template": HELI_SHOT},
                         "firePoint": "Nose", "shootDelay": 1.5, "allowShoot": False, "errorPosition": 20,
                         "moveSpeed": 50, "rotateSpeed": 3, "stopDistance": 15},
                        {"type": "Animation", "clips": ["heli_gunship_a"], "clip": "heli_gunship_a"},
                        sound("heli_rotor", 0.35, loop_=True)], "بالگرد", wreck=BLAST, wreck_time=3, rounds=4))
JET = template(target("Jet", jet_model(), [9.0, 1.8, 9.0], 100,
                      [{"type": "MoveToWaypoint", "moveSpeed": 60, "minDistance": 8},
                       sound("jet_engine", 0.3, loop_=True)], "جنگنده", wreck=BLAST, wreck_time=3, rounds=4))

BARREL = template({"name": "FuelBarrel", "tag": "barrel", "layer": BARREL_LAYER, "components": [
    {"type": "MeshRenderer", "mesh": "cylinder", "material": "default", "tint": RED},
    {"type": "BoxCollider", "size": [1, 2, 1]},
    {"type": "ExplosiveObject", "blastMask": 1 << BARREL_LAYER, "radius": 7, "explosionDamage": 200},
    sound("fuel_blast", 0.8, on_awake=False),
    # Vehicles near the barrel burn when it goes.
    {"type": "WaveOfExplosionDistance", "distance": 12, "damageByDistance": 120, "fire": {"template": FLAMES}}],
    "scale": [1, 0.8, 1], "children": [
        prim("Band", "cylinder", [0, 0.45, 0], [1.04, 0.04, 1.04], DARK),
        prim("Cap", "cylinder", [0.25, 1.01, 0.2], [0.2, 0.02, 0.2], DARK)]})


# ---- buildings: scenery the rockets burst on ----

def building(name, pos, parts, size, centre, yaw=0):
    return {"name": name, "tag": "Building", "position": pos, "rotation": [0, yaw, 0],
            "components": [{"type": "BoxCollider", "size": size, "center": centre}], "children": parts}


def barracks(name, pos, yaw=0):
    return building(name, pos, [
        prim("Walls", "box", [0, 1.75, 0], [12, 3.5, 6], CONCRETE),
        prim("Roof", "box", [0, 3.6, 0], [12.6, 0.3, 6.6], ROOF),
        prim("Door", "box", [0, 1.1, -3.01], [1.4, 2.2, 0.05], DARK),
        *[prim(f"Window{i}", "box", [x, 2.1, -3.01], [1.2, 0.9, 0.05], GLASS) for i, x in enumerate([-4, -2, 2, 4])]],
        [12, 3.8, 6], [0, 1.9, 0], yaw)


def watchtower(name, pos):
    legs = [prim(f"Leg{i}", "cylinder", [x, 3, z], [0.3, 3, 0.3], DARK)
            for i, (x, z) in enumerate([(-1.2, -1.2), (1.2, -1.2), (-1.2, 1.2), (1.2, 1.2)])]
    return building(name, pos, legs + [
        prim("Cabin", "box", [0, 6.9, 0], [3.2, 1.8, 3.2], BRICK),
        prim("Slit", "box", [0, 7.2, -1.61], [2.6, 0.4, 0.05], DARK),
        prim("Roof", "cone", [0, 8.4, 0], [4.2, 1.2, 4.2], ROOF)], [3.2, 8.8, 3.2], [0, 4.4, 0])


def fuel_tank(name, pos):
    return building(name, pos, [
        prim("Tank", "cylinder", [0, 2.5, 0], [5, 2.5, 5], GREY),
        prim("Dome", "sphere", [0, 5, 0], [5, 1.2, 5], GREY),
        prim("Ladder", "box", [2.55, 2.5, 0], [0.1, 5, 0.5], DARK)], [5, 6, 5], [0, 3, 0])


def sandbags(name, pos, yaw=0):
    return building(name, pos, [prim("Bags", "box", [0, 0.5, 0], [6, 1, 1.2], SAND)], [6, 1, 1.2], [0, 0.5, 0], yaw)


# ---- the scene ----

def road_object(name, points, width):
    """A road: the route its movers share, and the asphalt drawn between its points."""
    segs = []
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        length = math.dist([a[0], a[2]], [b[0], b[2]]) + width * 0.5
        segs.append(prim(f"{name}_Seg{i}", "box", [(a[0] + b[0]) / 2, 0.02, (a[2] + b[2]) / 2],
                         [width, 0.04, length], ASPHALT, rot=[0, round(yaw_towards(a, b), 2), 0]))
    return {"name": name, "components": [{"type": "RoadWaypoints", "waypoints": points}], "children": segs}


def route_holder(name, points):
    """A flight route: only its points (a helicopter flies them at its own height)."""
    return {"name": name, "components": [{"type": "RoadWaypoints", "waypoints": points}]}


def object_route(name, points):
    return {"name": name, "children": [{"name": f"{name}_{i}", "position": p} for i, p in enumerate(points)]}


def on_road(tpl, name, label, road, points, i):
    """A road vehicle standing on point i of its road, facing the next one."""
    a, b = points[i], points[(i + 1) % len(points)]
    return {"instance": tpl, "overrides": {"": {"name": name, "position": [a[0], 1, a[2]],
                                                "rotation": [0, round(yaw_towards(a, b), 2), 0],
                                                "LifeBar": {"name": label},
                                                "TankPathArray": {"RoadForMove": road}}}}


TRUCK_ROAD = loop((0, 45), 55, 14, 16)
TANK_ROAD = loop((0, 90), 70, 16, 16, turn=math.pi / 16)
HELI_ROUTES = {"HeliRouteWest": (loop((-45, 130), 38, 20, 12), 38),
               "HeliRouteEast": (loop((45, 138), 38, 20, 12), 46)}
JET_ROUTE = [[-160, 70, 130], [0, 85, 240], [160, 70, 130], [0, 60, 70]]

objects = [
    stage_hud.frame_instance(next_level="StageBuy", radar_units_per_pixel=2),  # helicopters ride 200 out
    {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.1}]},
    {"name": "Terrain", "position": [-200, 0, -100],
     "components": [{"type": "Terrain", "size": [400, 20, 400], "resolution": 33},
                    {"type": "TerrainCollider"}],
     "children": [prim("Ground", "plane", [200, 0, 200], [40, 1, 40], [0.58, 0.56, 0.4, 1])]},
    stage_hud.player([0, 0.6, -8]),
    road_object("TruckRoad", TRUCK_ROAD, 6),
    road_object("TankRoad", TANK_ROAD, 7),
    *[route_holder(name, points) for name, (points, _) in HELI_ROUTES.items()],
    object_route("JetRoute", JET_ROUTE),
    # The outpost's own buildings beside and behind the launcher, the enemy camp beyond the roads.
    sandbags("Sandbags1", [-4.5, 0, -7], yaw=90), sandbags("Sandbags2", [4.5, 0, -7], yaw=90),
    watchtower("Watchtower", [-14, 0, -12]),
    barracks("Barracks", [16, 0, -16], yaw=-20),
    barracks("EnemyBarracks", [-30, 0, 118], yaw=10),
    fuel_tank("FuelTank", [30, 0, 120]),
    watchtower("EnemyWatchtower", [5, 0, 112]),
]

counts = {}
def label(kind):
    """The target's description: its kind and its number among its kind."""
    counts[kind] = counts.get(kind, 0) + 1
    return f"{kind} {counts[kind]}"

for i in range(7):
    objects.append(on_road(TRUCK, f"landrover_Orvel{i + 1}", label("کامیون"), "TruckRoad", TRUCK_ROAD, 2 * i))
for i in range(4):
    objects.append(on_road(TANK, f"Abrams{i + 1}", label("تانک"), "TankRoad", TANK_ROAD, 4 * i + 1))

# Helicopters take turns to fire: the "a" loop orders a shot 6 s into every 20 s, the "b"
# loop 16 s in, so the launcher never takes more than three shots at once.
heli = 0
for route, (points, height) in HELI_ROUTES.items():
    for i in range(0, len(points), 6 if route.endswith("West") else 4):
        heli += 1
        a, b = points[i], points[(i + 1) % len(points)]
        clip = "heli_gunship_a" if heli % 2 else "heli_gunship_b"
        objects.append({"instance": HELI, "overrides": {"": {
            "name": f"uh60_{heli}", "position": [a[0], height, a[2]],
            "rotation": [0, round(yaw_towards(a, b), 2), 0], "LifeBar": {"name": label("بالگرد")},
            "heliPathArray": {"RoadForMove": route, "heightOffset": height},
            "Animation": {"clips": [clip], "clip": clip}}}})

# Two jets on one racetrack, half a lap apart.
for i, start in enumerate([0, 2]):
    order = [(start + k) % len(JET_ROUTE) for k in range(len(JET_ROUTE))]
    p = JET_ROUTE[(start - 1) % len(JET_ROUTE)]
    objects.append({"instance": JET, "overrides": {"": {
        "name": f"Jet{i + 1}", "position": p, "rotation": [0, round(yaw_towards(p, JET_ROUTE[start]), 2), 0],
        "LifeBar": {"name": label("جنگنده")},
        "MoveToWaypoint": {"waypoints": [f"JetRoute/JetRoute_{k}" for k in order]}}}})

# Fuel barrels in rows by the truck road, each 3.5 units from the next so a blast sets off
# its neighbour, and close enough to the road to burn a passing truck.
barrel = 0
for row in [[(-20, 63.5), (-16.5, 63.5), (-13, 63.5)], [(60, 41.5), (60, 45), (60, 48.5)],
            [(12, 27), (15.5, 27)]]:
    for x, z in row:
        barrel += 1
        name = f"FuelBarrel{barrel}"
        objects.append({"instance": BARREL_BLAST, "overrides": {"": {"name": name + "_Blast", "position": [x, 0, z]}}})
        objects.append({"instance": BARREL, "overrides": {"": {
            "name": name, "position": [x, 0.8, z], "ExplosiveObject": {"explosionEffect": name + "_Blast"}}}})

write(ROOT / "scenes" / "stage1.json", {"name": "stage1", "objects": objects})
