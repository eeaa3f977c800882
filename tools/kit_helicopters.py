"""The helicopters of the hills and mountain stages, and what they fire.

- air/Gunship: holds a fight zone, circling a point beside it; within `distance_for_fight`
  of the player its machine gun (under the nose, with its barrel) fires a volley every half
  second; its anti-missile gun fires at a missile sent after it.
- air/RocketHeli: flies a route; its flight clip calls Start_fire once a lap, and the turret
  "Borjak" under it turns toward "MySangar" and fires its volley of rockets at the player.
- air/RouteHeli: flies a route and shoots when the stage's fire commander orders it.
Every helicopter's name begins with "heli" (the player's launchers hand a missile fired at
one to its anti-missile gun). The radar's icons go by its own six name prefixes, none of them
"heli", so these draw no radar icon; the off-screen arrows and the lock find them by their tag.

templates() returns {"kind/Name": tree}; kit_templates.templates() takes them in.
"""
from kit_templates import BLAST, DARK, ENEMY_SHOT_SOUNDS, GLASS, KINEMATIC, OLIVE, SHELL_PIT, particles, prim, projectile, \
    sound, target

SAND_HELI = [0.55, 0.5, 0.36, 1]
GREY_HELI = [0.4, 0.43, 0.45, 1]
HELI_BULLET = "projectiles/HeliBullet"
HELI_ROCKET = "projectiles/HeliRocket"
HELI_FLAK = "projectiles/HeliFlak"
HELI_LABEL = "بالگرد"
TRACER = [1, 0.85, 0.3, 1]


def heli_body(tint, extra=()):
    """Fuselage, canopy, tail and skids, with a spinning rotor; `extra`: its weapons."""
    return [prim("Body", "capsule", [0, 0, 0.3], [1.5, 2.2, 1.6], tint, rot=[90, 0, 0]),
            prim("Canopy", "sphere", [0, 0.25, 1.9], [1.1, 0.8, 1.1], GLASS),
            prim("TailBoom", "box", [0, 0.2, -3.0], [0.35, 0.35, 3.4], tint),
            prim("Fin", "box", [0, 0.7, -4.5], [0.1, 1.0, 0.6], tint),
            prim("Skids", "box", [0, -1.0, 0.3], [1.6, 0.1, 3.0], DARK),
            {"name": "Rotor", "position": [0, 1.05, 0.3], "components": [{"type": "RotateHeliBall"}], "children": [
                prim("BladeA", "box", [0, 0, 0], [8.0, 0.05, 0.35], DARK),
                prim("BladeB", "box", [0, 0, 0], [0.35, 0.05, 8.0], DARK)]},
            {"name": "Nose", "position": [0, -0.3, 3.6]}, *extra]


def route_mover(speed=40):
    # The route's height comes with the placement; the fire commander gives the orders.
    return {"type": "heliPathArray", "findNearRoad": True, "bullet": {"template": "projectiles/HeliShot"},
            "firePoint": "Nose", "shootDelay": 1.5, "allowShoot": False, "errorPosition": 20,
            "moveSpeed": speed, "rotateSpeed": 3, "stopDistance": 15}


def heli(name, model, extra, health=100):
    return target(name, model, [2.2, 2.2, 5.0], health, [KINEMATIC, *extra, sound("heli_rotor", 0.35, loop_=True)],
                  HELI_LABEL, wreck=BLAST, wreck_time=3, rounds=4)


def gunship():
    gun = {"name": "Gun", "position": [0, -0.9, 2.6],
           "components": [{"type": "HelicopterCode", "missile": {"template": HELI_BULLET}, "noise": 12,
                           "fireRate": 0.04, "ForceShoot": 10000, "enabled": False}],
           "children": [prim("Mount", "sphere", [0, 0, 0], [0.45, 0.45, 0.45], DARK),
                        # Points at the player while the fight zone holds it.
                        {"name": "Barrel", "components": [{"type": "charkheshLooleh"}], "children": [
                            prim("Tube", "cylinder", [0, 0, 0.6], [0.12, 0.6, 0.12], DARK, rot=[90, 0, 0])]}]}
    # The point it circles stays where it is while the helicopter turns round it.
    centre = {"name": "OrbitCentre", "position": [30, 0, 0]}
    return heli("heliGunship", heli_body(GREY_HELI, [gun, centre]), [
        {"type": "FightZone", "distance_for_fight": 240, "fire_rate_time": 0.5},
        {"type": "RotateHeliInLevel5", "Which_Go_Orbit": ".", "Charkhesh_Hule": "OrbitCentre", "Speed": 10},
        {"type": "HeliDefence", "Bullet": {"template": HELI_FLAK}, "TirBarPosition": "Gun", "BulletSpeed": 400,
         "inaccuracy": 2}], health=120)


def rocket_heli():
    pods = [prim(f"Pod{i}", "cylinder", [x, -0.2, 0.4], [0.35, 0.8, 0.35], DARK, rot=[90, 0, 0])
            for i, x in enumerate([-0.6, 0.6])]
    borjak = {"name": "Borjak", "position": [0, -1.1, 1.2], "children": [
        prim("TurretBase", "cylinder", [0, 0, 0], [0.9, 0.2, 0.9], DARK), *pods]}
    return heli("heliRocket", heli_body(SAND_HELI, [borjak]), [
        route_mover(35),
        {"type": "HeliRocketLauncher", "missileBullet": [{"template": HELI_ROCKET}], "RagbarNumber": 4,
         "fireRate": 0.2, "ForceShoot": 9000, "SoundGun": ["rocket_launch"]},
        # Its flight clip: Start_fire once a lap.
        {"type": "Animation", "clips": ["heli_rocket_run"], "clip": "heli_rocket_run"}])


def route_heli():
    return heli("heliRoute", heli_body(OLIVE), [route_mover()])


def projectiles():
    bullet = {"name": "HeliBullet", "tag": "bullet",
              # No collider: a machine-gun round hurts the player only by passing close.
              "components": [{"type": "Rigidbody", "use_gravity": False},
                             {"type": "PlayerDamage", "Damage": 2, "NearDistance": 3},
                             {"type": "DestroyInTime", "DestroyTime": 3}],
              "children": [prim("Tracer", "capsule", [0, 0, 0], [0.3, 2.4, 0.3], TRACER, rot=[90, 0, 0],
                                 material="unlit")]}
    return {
        HELI_BULLET: bullet,
        HELI_ROCKET: projectile("HeliRocket", "EnemyMissile", "capsule", [0.25, 0.7, 0.25], [0.75, 0.7, 0.6, 1], 0.35,
                                [{"type": "PlayerDamage", "Damage": 12, "NearDistance": 8,
                                  "missile_explosion_effect": {"template": BLAST}}, *ENEMY_SHOT_SOUNDS,
                                 {"type": "DestroyInTime", "DestroyTime": 8}, SHELL_PIT], rot=[90, 0, 0]),
        # The anti-missile gun's round: a tracer that knocks a missile down on contact.
        HELI_FLAK: {"name": "HeliFlak", "tag": "bullet",
                    "components": [{"type": "Rigidbody", "use_gravity": False, "collision_detection": 1},
                                   {"type": "SphereCollider", "radius": 0.25},
                                   particles([1, 0.7, 0.3, 1], 0, 0.15, 0, 0.3, looping=True, rate=40)]},
    }


def templates():
    return {**projectiles(), "air/Gunship": gunship(), "air/RocketHeli": rocket_heli(), "air/RouteHeli": route_heli(),
            # One a stage (its "commanders"): orders the route helicopters' shots.
            "air/FireCommander": {"name": "HeliFireCommander", "components": [
                {"type": "HelicopterRandomShooter", "shootInterval": 4, "shootToPlayerEvery": 5}]}}
