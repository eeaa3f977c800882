"""The shared unit templates of every stage, by kind, under assets/templates/<kind>/.

Models are trees of primitives that read as what they are (a tank has tracks, hull, turret
and barrel). Every target carries its health, bar, auto-registration, tag, wreck or blast,
and a root name that begins with its radar kind ("landrover_Orvel" truck, "Abrams" tank,
"Jeep", "uh60" helicopter; jets have no radar icon). Every player projectile carries its
fired counter, and rockets and missiles their blast wave.

templates() returns {"kind/Name": tree}; tools/build_stages.py writes them.
"""
import math

import kit_armour
import kit_drive

OLIVE = [0.35, 0.4, 0.22, 1]; SAND = [0.7, 0.62, 0.42, 1]; DARK = [0.2, 0.22, 0.2, 1]; RED = [0.7, 0.15, 0.1, 1]
GREY = [0.55, 0.57, 0.6, 1]; GLASS = [0.25, 0.35, 0.45, 1]; DESERT = [0.66, 0.56, 0.36, 1]
CONCRETE = [0.68, 0.66, 0.6, 1]; BRICK = [0.62, 0.4, 0.3, 1]; ROOF = [0.45, 0.2, 0.15, 1]
BARREL_LAYER = 19  # the layer barrel blasts look on (and are shielded by)


def prim(name, mesh, pos, scale, tint, rot=None, material="default"):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": mesh, "material": material, "tint": tint}]}
    if rot: o["rotation"] = rot
    return o


def sound(clip, volume=1.0, loop_=False, on_awake=True):
    return {"type": "AudioSource", "clip": clip, "volume": volume, "loop": loop_, "play_on_awake": on_awake,
            "spatial_blend": 1, "min_distance": 10, "max_distance": 400}


def particles(tint, count, lifetime, speed, size, material="particle_additive", radius=0.5, gravity=0.0,
              looping=False, rate=0, shrink=0.2, play_on_awake=True):
    return {"type": "ParticleSystem", "duration": 1, "looping": looping, "play_on_awake": play_on_awake,
            "start_lifetime": lifetime, "start_speed": speed, "start_size": size, "start_color": tint,
            "gravity_modifier": gravity, "rate_over_time": rate,
            "bursts": [{"time": 0, "count": count}] if count else [],
            "shape": "sphere", "shape_radius": radius, "size_over_lifetime": [1, shrink],
            "color_over_lifetime": [[1, 1, 1, 1], [1, 1, 1, 0]],
            "max_particles": max(count, int(rate * lifetime) + 1), "simulation_space": "world", "material": material}


# ---------------------------------------------------------------- models (origin 1 unit above the ground)

def truck_model():
    return [prim("Chassis", "box", [0, -0.55, 0], [2.2, 0.3, 5.2], DARK),
            prim("Cab", "box", [0, 0.15, 1.75], [2.2, 1.3, 1.5], OLIVE),
            prim("Windscreen", "box", [0, 0.45, 2.52], [1.9, 0.5, 0.05], GLASS),
            prim("Cargo", "box", [0, 0.35, -0.85], [2.3, 1.5, 3.3], SAND),
            *[prim(f"Wheel{i}", "cylinder", [x, -0.55, z], [0.9, 0.25, 0.9], DARK, rot=[0, 0, 90])
              for i, (x, z) in enumerate([(-1.05, 1.7), (1.05, 1.7), (-1.05, -0.6), (1.05, -0.6),
                                          (-1.05, -1.8), (1.05, -1.8)])]]


def jeep_model():
    return [prim("Body", "box", [0, -0.3, 0], [1.8, 0.7, 3.6], DESERT),
            prim("Bonnet", "box", [0, 0.1, 1.1], [1.7, 0.15, 1.3], DESERT),
            prim("Windscreen", "box", [0, 0.4, 0.4], [1.6, 0.6, 0.06], GLASS),
            prim("RollBar", "box", [0, 0.55, -0.9], [1.7, 0.1, 0.1], DARK),
            prim("Gun", "cylinder", [0, 0.7, -0.6], [0.12, 0.7, 0.12], DARK, rot=[90, 0, 0]),
            *[prim(f"Wheel{i}", "cylinder", [x, -0.6, z], [0.8, 0.25, 0.8], DARK, rot=[0, 0, 90])
              for i, (x, z) in enumerate([(-0.95, 1.2), (0.95, 1.2), (-0.95, -1.2), (0.95, -1.2)])]]


def tank_model(tint):
    return [prim("Tracks", "box", [0, -0.65, 0], [2.8, 0.7, 4.6], DARK),
            prim("Hull", "box", [0, -0.05, 0], [2.4, 0.6, 4.2], tint),
            kit_armour.tank_turret(tint)]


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


# ---------------------------------------------------------------- effects

BLAST = "effects/Blast"
WRECK = "effects/Wreck"
FLAMES = "effects/Flames"


def near_loop(clip, distance):
    """A loop heard while the player is within `distance` metres, fading out towards it."""
    return {"type": "playAudioIfNear", "Sound": clip, "distance": distance, "volume": 0.9}


def effects():
    return {
        BLAST: {"name": "Blast", "components": [particles([1, 0.55, 0.2, 1], 40, 0.6, 9, 0.9), sound("explosion", 0.7)],
                "children": [{"name": "Smoke", "components": [
                    particles([0.3, 0.3, 0.3, 0.8], 16, 2.0, 2.5, 2.0, material="particle_alpha", shrink=1.6,
                              gravity=-0.05)]}]},
        WRECK: {"name": "Wreck", "children": [
            prim("Hulk", "box", [0, -0.6, 0], [2.4, 0.8, 4.0], [0.12, 0.11, 0.1, 1]),
            # The smoke follows the wreck from outside it and, once the wreck has gone, stops
            # and fades out on its own.
            {"name": "Smoke", "position": [0, 0.5, 0], "components": [
                particles([0.2, 0.2, 0.2, 0.7], 0, 3.0, 1.5, 1.8, material="particle_alpha", looping=True, rate=6,
                          shrink=2.0, gravity=-0.08),
                {"type": "SmokeAlive", "LiveTime": 4}, {"type": "SmokeDown", "smokeLifeTime": 3}]}]},
        FLAMES: {"name": "Flames", "components": [
            particles([1, 0.45, 0.1, 1], 0, 0.7, 1.5, 0.8, looping=True, rate=24, radius=0.8, gravity=-0.3),
            {"type": "DestroyInTime", "DestroyTime": 4}, near_loop("fire_crackle", 45)]},
        # A barrel's own fireball, shock ring and smoke: its ExplosiveObject moves them onto
        # the barrel and plays them; they stay in the scene after the barrel has gone.
        "effects/BarrelBlast": {"name": "BarrelBlast", "children": [
            {"name": "Fireball", "components": [
                particles([1, 0.5, 0.15, 1], 60, 0.8, 7, 1.3, play_on_awake=False, radius=0.6)]},
            {"name": "Shockwave", "components": [
                particles([1, 0.95, 0.8, 0.9], 36, 0.35, 16, 0.5, play_on_awake=False, radius=0.2)]},
            {"name": "Smoke", "components": [
                particles([0.15, 0.14, 0.13, 0.8], 24, 3.0, 2.0, 2.4, material="particle_alpha", play_on_awake=False,
                          shrink=1.8, gravity=-0.06)]}]},
    }


# ---------------------------------------------------------------- projectiles

def projectile(name, tag, mesh, scale, tint, radius, extra=(), rot=None):
    return {"name": name, "tag": tag,
            "components": [{"type": "Rigidbody", "use_gravity": False, "collision_detection": 1},
                           {"type": "SphereCollider", "radius": radius}, *extra],
            "children": [prim("Shape", mesh, [0, 0, 0], scale, tint, rot=rot)]}


def blast_wave(distance, damage):
    """The area damage of a rocket or missile when it goes; scaled by the weapon's power bar,
    which its fired counter names. Listed before the counter, so the blast still finds it."""
    return {"type": "WaveOfExplosionDistance", "distance": distance, "damageByDistance": damage,
            "fire": {"template": FLAMES}}


# Shells, rockets and missiles dig a round pit where they land (5 units in radius, 1 % of
# the terrain's height deep at the centre); a bomb digs a wider, deeper one. The builder
# checks every stage's ground against the smaller pit.
SHELL_PIT = {"type": "TerrainDeformer", "holeRadius": 5, "depth": 0.01}
BOMB_PIT = {"type": "TerrainDeformer", "holeRadius": 8, "depth": 0.02}

PLAYER_HITS = {"type": "DamageHealth", "missile_effect_on_enemy": {"template": BLAST},
               "missile_efect_on_Terrain": {"template": BLAST}}


# An enemy shot is heard when it is fired and whizzes past the player, cracking the screen's
# glass when it comes close.
ENEMY_SHOT_SOUNDS = [{"type": "ShootAudio", "Sound": "rocket_launch", "volume": 0.4},
                     {"type": "SoundOfBullet", "NearDistance": 5, "BulletSoundNear": "bullet_whiz_near",
                      "BulletSoundFar": "bullet_whiz_far", "bulletOnWindow": "ui_glass_crack", "sizeOfImage": 120}]


def projectiles():
    return {
        "projectiles/GunRound": projectile("GunRound", "Bullet", "sphere", [0.15, 0.15, 0.15], [1, 0.85, 0.3, 1], 0.2,
                                           [{"type": "DamageHealth"}, {"type": "BulletCounter"}]),
        "projectiles/Rocket": projectile("Rocket", "Missile", "capsule", [0.3, 0.6, 0.3], [0.8, 0.8, 0.75, 1], 0.5,
                                         [PLAYER_HITS, blast_wave(8, 40), {"type": "RocketCounter"}, SHELL_PIT], rot=[90, 0, 0]),
        "projectiles/Kheibar": projectile("Kheibar", "Missile", "capsule", [0.4, 0.8, 0.4], [0.9, 0.9, 0.9, 1], 0.6,
                                          [PLAYER_HITS, blast_wave(12, 80), {"type": "KheibarCounter"}, SHELL_PIT,
                                           {"type": "newHomingKheibarShekan", "enabled": False, "PositionError": 4}],
                                          rot=[90, 0, 0]),
        # A helicopter's single shot: hurts the player's life when it passes within NearDistance
        # (it moves 20 units a physics step, so the radius is wide) and a little where it lands.
        # It digs no pit: stage 1's helicopters aim it at the launcher over the road beds, where
        # the trucks keep to their road's level.
        "projectiles/HeliShot": projectile("HeliShot", "EnemyMissile", "capsule", [0.25, 1.2, 0.25], [1, 0.75, 0.2, 1],
                                           0.3, [{"type": "PlayerDamage", "Damage": 25, "NearDistance": 12,
                                                  "missile_explosion_effect": {"template": BLAST}},
                                                 *ENEMY_SHOT_SOUNDS], rot=[90, 0, 0]),
    }


# ---------------------------------------------------------------- targets

def on_enemy_layer(parts):
    """Target models draw on the "Enemy" layer, which a night view can render apart."""
    for part in parts:
        part["layer"] = "Enemy"
        on_enemy_layer(part.get("children", []))
    return parts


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
HULL_DENTS = {"type": "PermanentMeshDeformer"}  # missiles leave dents in the hull


def road_mover(speed, turn):
    # Heights follow the ground, the origin 1 unit above it; each starts at the road point it stands on.
    return {"type": "TankPathArray", "heightOffset": 1, "findNearRoad": True, "moveSpeed": speed,
            "rotateSpeed": turn, "stopDistance": 4}


def units():
    return {
        "armour/Truck": target("landrover_Orvel", truck_model(), [2.4, 2.2, 5.4], 50,
                               [KINEMATIC, road_mover(8, 2), HULL_DENTS], "کامیون", rounds=5),
        "armour/Jeep": target("Jeep", jeep_model(), [2.0, 1.6, 3.8], 40, [KINEMATIC, road_mover(10, 2.5), HULL_DENTS], "جیپ",
                              rounds=5),
        # Their guns answer the stage's TankRandomShooter.
        "armour/Tank": target("Abrams", tank_model(OLIVE), [2.8, 2.0, 4.8], 100,
                              [KINEMATIC, road_mover(5, 1.5), sound("tank_engine", 0.3, loop_=True),
                               kit_armour.tank_gun(15), HULL_DENTS], "تانک", rounds=2),
        "armour/DesertTank": target("Abrams", tank_model(DESERT), [2.8, 2.0, 4.8], 120,
                                    [KINEMATIC, road_mover(4, 1.2), sound("tank_engine", 0.3, loop_=True),
                                     kit_armour.tank_gun(25), HULL_DENTS], "تانک", rounds=2),
        "air/Helicopter": target("uh60", heli_model(), [2.2, 2.2, 5.0], 100,
                                 [KINEMATIC,
                                  {"type": "heliPathArray", "findNearRoad": True,
                                   "bullet": {"template": "projectiles/HeliShot"},
                                   "firePoint": "Nose", "shootDelay": 1.5, "allowShoot": False, "errorPosition": 20,
                                   "moveSpeed": 50, "rotateSpeed": 3, "stopDistance": 15},
                                  {"type": "Animation", "clips": ["heli_gunship_a"], "clip": "heli_gunship_a"},
                                  sound("heli_rotor", 0.35, loop_=True)], "بالگرد", wreck=BLAST, wreck_time=3,
                                 rounds=4),
        "air/Jet": target("Jet", jet_model(), [9.0, 1.8, 9.0], 100,
                          [{"type": "MoveToWaypoint", "moveSpeed": 60, "minDistance": 8},
                           sound("jet_engine", 0.3, loop_=True)], "جنگنده", wreck=BLAST, wreck_time=3, rounds=4),
    }


# ---------------------------------------------------------------- structures: scenery the rockets burst on

def building(name, parts, size, centre, extra=()):
    """Scenery drawn as one mesh per colour: its parts are combined when it is made, then the
    soldiers' bullets dent the combined meshes (the combiner is listed first, so it has)."""
    return {"name": name, "tag": "Building",
            "components": [{"type": "BoxCollider", "size": size, "center": centre}, {"type": "CombineChildren"},
                           {"type": "MeshDeformer"}],
            "children": parts + list(extra)}


def springy(name, parts, size, centre):
    """Light scenery that shakes when struck and springs back (signs, fences)."""
    return {"name": name, "components": [{"type": "BoxCollider", "size": size, "center": centre},
                                         {"type": "RuntimeMeshDeformer", "deformationRadius": 1.2,
                                          "deformationForce": 3}],
            "children": parts}


CHAR = [0.1, 0.095, 0.09, 1]; BARK = [0.36, 0.26, 0.16, 1]; LEAVES = [0.24, 0.38, 0.18, 1]; FLARE = [1, 0.9, 0.6, 1]


def flare(name, height, delay, x=0.0):
    """A parachute flare lit high above the ground after `delay` seconds: it sinks slowly and
    burns out. DelayMake frees it from its holder when its time comes."""
    return {"name": name, "components": [{"type": "DelayMake", "child": f"{name}/Flare", "Delay": delay}],
            "children": [{"name": "Flare", "active": False, "position": [x, height, 0], "components": [
                {"type": "MeshRenderer", "mesh": "sphere", "material": None, "tint": FLARE},
                particles([1, 0.85, 0.5, 1], 0, 1.2, 0.6, 1.0, looping=True, rate=14, radius=0.3, gravity=0.05),
                {"type": "SlowDown", "downSpeed": 1.5}, {"type": "DestroyInTime", "DestroyTime": 45}],
                "scale": [0.5, 0.5, 0.5]}]}


def impact(name, delay, at):
    """A shell bursting far off after `delay` seconds: a shock ring that grows and sinks and a
    few pieces of debris flung out trailing smoke."""
    debris = [{"name": f"Debris{i}", "position": [dx, 0.5, dz], "scale": [0.5, 0.3, 0.4], "components": [
        {"type": "MeshRenderer", "mesh": "box", "material": "default", "tint": DARK},
        {"type": "Rigidbody", "mass": 0.2}, {"type": "BoxCollider", "size": [1, 1, 1]},
        {"type": "TrailRenderer", "time": 1, "start_color": [0.3, 0.28, 0.26, 0.8],
         "end_color": [0.3, 0.28, 0.26, 0], "enabled": False},
        {"type": "smork_trail", "force": 250, "trailRenderer": f"{name}/Impact/Debris{i}"}]}
        for i, (dx, dz) in enumerate([(0.6, 0), (-0.4, 0.5), (-0.3, -0.6)])]
    return {"name": name, "position": at, "components": [
        {"type": "DelayMake", "child": f"{name}/Impact", "Delay": delay}],
        "children": [{"name": "Impact", "active": False, "components": [
            particles([1, 0.6, 0.25, 1], 30, 0.5, 7, 1.0), {"type": "DestroyInTime", "DestroyTime": 10}],
            "children": [{"name": "ShockRing", "components": [
                {"type": "ScaleAndMove"}, {"type": "DestroyInTime", "DestroyTime": 1.5}], "children": [
                prim("Disc", "cylinder", [0, 0, 0], [1, 0.02, 1], [1, 0.9, 0.7, 1])]}] + debris}]}


SAND_DARK = [0.62, 0.55, 0.37, 1]


def sandbag_wall():
    """A wall of filled bags, 6 long and 1 high: five along the ground and four laid over
    their joints, each plump and a shade of its own, so it reads as bags and not a block."""
    bags = []
    for course, (y, xs) in enumerate([(0.26, [-2.4, -1.2, 0, 1.2, 2.4]), (0.74, [-1.8, -0.6, 0.6, 1.8])]):
        for i, x in enumerate(xs):
            tint = SAND if (i + course) % 2 == 0 else SAND_DARK
            turn = (i % 3 - 1) * 4  # a few degrees either way, as they were thrown down
            bags.append(prim(f"Bag{course}{i}", "sphere", [x, y, 0], [1.3, 0.55, 1.15], tint, rot=[0, turn, 0]))
    return bags


def structures():
    legs = [prim(f"Leg{i}", "cylinder", [x, 3, z], [0.3, 3, 0.3], DARK)
            for i, (x, z) in enumerate([(-1.2, -1.2), (1.2, -1.2), (-1.2, 1.2), (1.2, 1.2)])]
    return {
        "structures/Barracks": building("Barracks", [
            prim("Walls", "box", [0, 1.75, 0], [12, 3.5, 6], CONCRETE),
            prim("Roof", "box", [0, 3.6, 0], [12.6, 0.3, 6.6], ROOF),
            prim("Door", "box", [0, 1.1, -3.01], [1.4, 2.2, 0.05], DARK),
            *[prim(f"Window{i}", "box", [x, 2.1, -3.01], [1.2, 0.9, 0.05], GLASS) for i, x in enumerate([-4, -2, 2, 4])],
            {"name": "Generator", "position": [7, 0.6, 0], "components": [near_loop("generator_hum", 35)],
             "children": [prim("Housing", "box", [0, 0, 0], [1.4, 1.2, 1.0], DARK)]}],
            [12, 3.8, 6], [0, 1.9, 0],
            # A roof fan turning; with no material of its own it stays out of the combined mesh.
            [{"name": "RoofFan", "position": [-4, 3.95, 0], "components": [
                {"type": "ConstantRotate", "amount": [0, 240, 0], "space": "self"}], "children": [
                {"name": f"Blade{i}", "rotation": [0, yaw, 0], "scale": [1.6, 0.04, 0.25], "components": [
                    {"type": "MeshRenderer", "mesh": "box", "material": None, "tint": GREY}]}
                for i, yaw in enumerate([0, 60, 120])]}]),
        "structures/Watchtower": building("Watchtower", legs + [
            prim("Cabin", "box", [0, 6.9, 0], [3.2, 1.8, 3.2], BRICK),
            prim("Slit", "box", [0, 7.2, -1.61], [2.6, 0.4, 0.05], DARK),
            prim("Roof", "cone", [0, 8.4, 0], [4.2, 1.2, 4.2], ROOF)], [3.2, 8.8, 3.2], [0, 4.4, 0],
            # A turning radar dish on a mast and a pulsing beacon; with no material of their own
            # (white, tinted) they stay out of the combined mesh and keep moving.
            [{"name": "Mast", "position": [0, 9.0, 0], "children": [
                {"name": "Dish", "position": [0, 0.6, 0], "children": [
                    {"name": "Plate", "rotation": [70, 0, 0], "scale": [1.4, 0.05, 0.6], "components": [
                        {"type": "MeshRenderer", "mesh": "cylinder", "material": None, "tint": GREY}]}],
                 "components": [{"type": "ConstantRotate", "amount": [0, 60, 0], "space": "world"}]},
                {"name": "Beacon", "position": [0, 1.2, 0], "scale": [0.3, 0.3, 0.3], "components": [
                    {"type": "MeshRenderer", "mesh": "sphere", "material": None, "tint": RED},
                    {"type": "SinScale", "a": [0.2, 0.2, 0.2], "b": [0.45, 0.45, 0.45], "speed": 4}]},
                # The camp's siren wails while the player is near it.
                {"name": "Siren", "position": [0.4, -0.6, 0], "components": [near_loop("alarm", 40)]}]}]),
        "structures/FuelTank": building("FuelTank", [
            prim("Tank", "cylinder", [0, 2.5, 0], [5, 2.5, 5], GREY),
            prim("Dome", "sphere", [0, 5, 0], [5, 1.2, 5], GREY),
            prim("Ladder", "box", [2.55, 2.5, 0], [0.1, 5, 0.5], DARK)], [5, 6, 5], [0, 3, 0]),
        "structures/Sandbags": building("Sandbags", sandbag_wall(), [6, 1, 1.2], [0, 0.5, 0]),
        "structures/Bunker": building("Bunker", [
            prim("Dome", "sphere", [0, 0.6, 0], [6, 2.4, 6], CONCRETE),
            prim("Slit", "box", [0, 1.0, 2.7], [2.4, 0.3, 0.6], DARK)], [6, 2, 6], [0, 1, 0]),
        "structures/Rock": building("Rock", [
            prim("Boulder", "sphere", [0, 0.8, 0], [4, 2.4, 3.2], [0.55, 0.47, 0.36, 1], rot=[0, 30, 12]),
            prim("Stone", "sphere", [2, 0.4, 1], [1.6, 1.0, 1.4], [0.5, 0.44, 0.34, 1])], [4, 2, 3.2], [0, 1, 0]),
        # A fuel barrel: one blast sets off the next (3.5 units apart) and burns vehicles near it.
        "structures/FuelBarrel": {"name": "FuelBarrel", "tag": "barrel", "layer": BARREL_LAYER, "components": [
            {"type": "MeshRenderer", "mesh": "cylinder", "material": "default", "tint": RED},
            {"type": "BoxCollider", "size": [1, 2, 1]},
            {"type": "ExplosiveObject", "blastMask": 1 << BARREL_LAYER, "radius": 7, "explosionDamage": 200},
            sound("fuel_blast", 0.8, on_awake=False),
            {"type": "WaveOfExplosionDistance", "distance": 12, "damageByDistance": 120, "fire": {"template": FLAMES}}],
            "scale": [1, 0.8, 1], "children": [
                prim("Band", "cylinder", [0, 0.45, 0], [1.04, 0.04, 1.04], DARK),
                prim("Cap", "cylinder", [0.25, 1.01, 0.2], [0.2, 0.02, 0.2], DARK)]},
        # A shot-down jet burning where it fell: its fire and smoke go on; should the hulk be
        # removed, the smoke stops and fades out on its own.
        "structures/BurningWreck": building("BurningWreck", [
            prim("Fuselage", "capsule", [0, 0.6, 0], [1.2, 3.6, 1.1], CHAR, rot=[86, 8, 0]),
            prim("WingLeft", "box", [-2.4, 0.25, -0.2], [3.8, 0.14, 2.0], CHAR, rot=[0, 12, -9]),
            prim("WingStub", "box", [1.5, 0.35, 0.3], [1.4, 0.14, 1.6], CHAR, rot=[0, -8, 14]),
            prim("Fin", "box", [0.3, 1.1, -3.0], [0.12, 1.4, 1.0], CHAR, rot=[0, 0, 28]),
            prim("Scorch", "cylinder", [0, 0.02, 0], [7, 0.02, 9], [0.08, 0.07, 0.06, 1])], [5, 1.6, 8], [0, 0.8, 0],
            [{"name": "Fire", "position": [0.4, 0.8, 0.8], "components": [
                particles([1, 0.45, 0.1, 1], 0, 0.7, 1.5, 0.9, looping=True, rate=20, radius=0.9, gravity=-0.3),
                near_loop("fire_crackle", 45)]},
             {"name": "Smoke", "position": [0.4, 1.6, 0.8], "components": [
                 particles([0.16, 0.16, 0.16, 0.7], 0, 4.0, 1.8, 2.2, material="particle_alpha", looping=True, rate=5,
                           shrink=2.4, gravity=-0.08),
                 {"type": "SmokeAlive", "LiveTime": 4}, {"type": "SmokeDown", "smokeLifeTime": 3}]}]),
        # Dressing: shaken by hits, or moving on their own; none of it is a target.
        "structures/Sign": springy("Sign", [
            prim("Post", "cylinder", [0, 1.1, 0], [0.12, 1.1, 0.12], DARK),
            prim("Board", "box", [0, 2.2, 0], [1.8, 0.9, 0.06], [0.85, 0.75, 0.2, 1]),
            prim("Stripe", "box", [0, 2.2, -0.035], [1.5, 0.2, 0.02], RED)], [1.8, 2.7, 0.3], [0, 1.35, 0]),
        "structures/Fence": springy("Fence", [
            *[prim(f"Post{i}", "box", [x, 0.7, 0], [0.12, 1.4, 0.12], BARK) for i, x in enumerate([-3, -1, 1, 3])],
            prim("RailTop", "box", [0, 1.15, 0], [6.4, 0.1, 0.06], GREY),
            prim("RailLow", "box", [0, 0.5, 0], [6.4, 0.1, 0.06], GREY)], [6.4, 1.4, 0.3], [0, 0.7, 0]),
        # A canvas tent: its pyramid is made when it is placed, then bullets dent it.
        "structures/Tent": {"name": "Tent", "tag": "Building", "scale": [5, 3, 6], "components": [
            {"type": "MeshRenderer", "material": "default", "tint": [0.52, 0.5, 0.36, 1]},
            {"type": "PyramidGenerator"}, {"type": "MeshDeformer"},
            {"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0.5, 0]}]},
        # A tree turned and sized at random when it is made, so a row of them looks grown.
        "structures/Tree": {"name": "Tree", "components": [{"type": "rotateRandomTree", "Scale": 0.6}], "children": [
            prim("Trunk", "cylinder", [0, 1.5, 0], [0.35, 1.5, 0.35], BARK),
            prim("Crown", "sphere", [0, 3.8, 0], [2.6, 3.0, 2.6], LEAVES)]},
        # The sun, held at a fixed height in the sky, wheels slowly round as the fight goes on.
        "structures/SunPath": {"name": "SunPath", "components": [
            {"type": "ConstantRotate", "amount": [0, 0.5, 0], "space": "world"}, {"type": "LightControllerOv"}]},
        # Parachute flares over the enemy's ground, lit one after another.
        "structures/Flares": {"name": "Flares", "children": [
            flare("FlareA", 60, 8, -20), flare("FlareB", 65, 26, 15), flare("FlareC", 58, 48, 0)]},
        # Shelling far off: bursts with shock rings and flying debris, one after another.
        "structures/Shelling": {"name": "Shelling", "children": [
            impact(f"Burst{i}", delay, at) for i, (delay, at) in
            enumerate([(3, [0, 0, 0]), (9, [14, 0, 6]), (16, [-10, 0, -8]), (24, [6, 0, -14]), (35, [-16, 0, 10])])]},
    }


def templates():
    import kit_helicopters  # they build on the helpers above
    import kit_infantry
    import kit_jets
    return {**effects(), **projectiles(), **units(), **structures(),
            **kit_armour.templates(), **kit_jets.jets(), **kit_helicopters.templates(), **kit_infantry.infantry(),
            **kit_drive.templates()}
