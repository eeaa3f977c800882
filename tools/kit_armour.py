"""Enemy gunnery templates: tank guns and shells, rocket-launcher trucks and their rounds,
a dug-in gun, and the stage's fire commanders (under assets/templates/armour/ and projectiles/).

templates() returns {"kind/Name": tree}; kit_templates.templates() adds them to the kit.
The tanks themselves (armour/Tank, armour/DesertTank) are in kit_templates.units() and take
their gun from tank_gun() here.
"""
import kit_templates as kit

TANK_SHELL = "projectiles/TankShell"
LAUNCHER_BULLET = "projectiles/LauncherBullet"
LAUNCHER_ROCKET = "projectiles/LauncherRocket"
LAUNCHER_CLIP = "gun_salvo"  # assets/animations: the dug-in gun's recoil, once a cycle


def muzzle_flash():
    return kit.particles([1, 0.8, 0.4, 1], 14, 0.15, 5, 0.7, radius=0.15, shrink=0.4, play_on_awake=False)


def tank_turret(tint):
    """Turret (turns about the vertical), barrel (pitches about its x) and the muzzle with its flash."""
    return {"name": "Turret", "position": [0, 0.5, -0.3], "children": [
        kit.prim("TurretBody", "box", [0, 0, 0], [1.6, 0.55, 2.0], tint),
        kit.prim("Hatch", "cylinder", [0.4, 0.32, -0.3], [0.5, 0.06, 0.5], kit.DARK),
        {"name": "Barrel", "position": [0, 0.05, 0.9], "children": [
            kit.prim("Tube", "cylinder", [0, 0, 1.3], [0.2, 1.3, 0.2], kit.DARK, rot=[90, 0, 0]),
            {"name": "FirePosition", "position": [0, 0, 2.65], "components": [muzzle_flash()]}]}]}


def tank_gun(position_error):
    """The gun of a tank built with tank_turret(); `position_error`: aim error radius, units."""
    return {"type": "TankShootController", "turret": "Turret", "barrel": "Turret/Barrel",
            "FirePosition": "Turret/Barrel/FirePosition", "rocket": {"template": TANK_SHELL},
            "PositionError": position_error}


def enemy_round(name, tag, mesh, scale, tint, radius, mass, damage, near, pit=None):
    """A round that lowers the player's life when it passes within `near` units (and a
    little where it lands). Launcher rounds are pushed by a force: `mass` sets their speed.
    `pit`: the crater an exploding round digs where it lands."""
    shot = kit.projectile(name, tag, mesh, scale, tint, radius,
                          [{"type": "PlayerDamage", "Damage": damage, "NearDistance": near,
                            "missile_explosion_effect": {"template": kit.BLAST}}, *kit.ENEMY_SHOT_SOUNDS,
                           *([pit] if pit else [])],
                          rot=[90, 0, 0])
    shot["components"][0]["mass"] = mass
    return shot


def projectiles():
    return {
        # Leaves the muzzle at the gun's RocketSpeed.
        TANK_SHELL: enemy_round("TankShell", "EnemyMissile", "capsule", [0.18, 0.45, 0.18], [1, 0.6, 0.2, 1], 0.25,
                                1, 20, 8, pit=kit.SHELL_PIT),
        # ForceShoot 50000 over one 0.02 s step: 400 units/s at mass 2.5.
        LAUNCHER_BULLET: enemy_round("LauncherBullet", "Bullet", "capsule", [0.15, 0.35, 0.15], [1, 0.85, 0.3, 1],
                                     0.2, 2.5, 5, 5),
        # ForceShoot 60000: 300 units/s at mass 4.
        LAUNCHER_ROCKET: enemy_round("LauncherRocket", "EnemyMissile", "capsule", [0.3, 0.9, 0.3],
                                     [0.85, 0.85, 0.8, 1], 0.35, 4, 30, 10, pit=kit.SHELL_PIT),
    }


def radar_dish(at):
    """A dish on a short mast, spinning about its own z axis (turned to point up)."""
    return {"name": "Mast", "position": at, "children": [
        kit.prim("Pole", "cylinder", [0, 0.4, 0], [0.12, 0.4, 0.12], kit.DARK),
        {"name": "Dish", "position": [0, 0.85, 0], "rotation": [-90, 0, 0],
         "components": [{"type": "Charkhesh", "speed": 90}],
         "children": [kit.prim("Plate", "cylinder", [0, 0.3, 0], [1.0, 0.04, 0.5], kit.GREY, rot=[70, 0, 0])]}]}


def launcher_model():
    """A truck with the rack ("Borjak": tubes over the rear axle) and its muzzle "Toop"."""
    cab = [p for p in kit.truck_model() if p["name"] in ("Chassis", "Cab", "Windscreen") or
           p["name"].startswith("Wheel")]
    tubes = [kit.prim(f"Tube{i}", "cylinder", [x, y, 0], [0.28, 1.5, 0.28], kit.DARK, rot=[90, 0, 0])
             for i, (x, y) in enumerate([(-0.6, 0), (0, 0), (0.6, 0), (-0.6, 0.32), (0, 0.32), (0.6, 0.32)])]
    rack = {"name": "Borjak", "position": [0, 0.45, -1.0], "children": [
        kit.prim("Cradle", "box", [0, -0.25, 0], [2.0, 0.2, 2.6], kit.OLIVE), *tubes,
        {"name": "Toop", "position": [0, 0.16, 1.6]}]}
    return cab + [rack, radar_dish([0.7, 0.8, 1.6])]


def rocket_launcher():
    # Radar: a truck ("landrover_Orvel..."). Drives a MoveToWaypoint route, which its rack
    # stops while it fires; ShootByTime fires bullet salvos (its first round) on its own.
    return kit.target("landrover_OrvelLauncher", launcher_model(), [2.4, 2.4, 5.4], 80,
                      [kit.KINEMATIC, {"type": "MoveToWaypoint", "moveSpeed": 6, "minDistance": 4},
                       {"type": "EnemyRocketLauncher", "SoundGun": ["rocket_launch"],
                        "missileBullet": [{"template": LAUNCHER_BULLET}, {"template": LAUNCHER_ROCKET}]},
                       {"type": "ToopPosition", "toop": "Borjak/Toop"},
                       {"type": "ShootByTime", "FireTime": 14}, kit.HULL_DENTS,
                       kit.sound("tank_engine", 0.25, loop_=True)], "موشک‌انداز", rounds=4)


def gun_emplacement():
    """A dug-in gun behind sandbags: its barrel keeps facing the player's vehicle and recoils
    once a cycle (a clip event), a radar dish spins beside it."""
    barrel = {"name": "Barrel", "position": [0, 0, 0.5],
              "components": [{"type": "ShelikToopTank"},
                             {"type": "Animation", "clips": [LAUNCHER_CLIP], "clip": LAUNCHER_CLIP}],
              "children": [kit.prim("Tube", "cylinder", [0, 0, 1.4], [0.22, 1.4, 0.22], kit.DARK, rot=[90, 0, 0]),
                           {"name": "Flash", "position": [0, 0, 2.9], "active": False, "scale": [0.8, 0.8, 0.8],
                            "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": None,
                                            "tint": [1, 0.75, 0.3, 1]}]}]}
    mount = {"name": "Mount", "position": [0, 0.4, 0], "components": [{"type": "charkheshLooleh", "lookat": True}],
             "children": [kit.prim("Shield", "box", [0, 0, 0.2], [1.6, 0.9, 0.2], kit.OLIVE), barrel]}
    model = [kit.prim("Bags", "cylinder", [0, -0.6, 0], [4.2, 0.45, 4.2], kit.SAND),
             kit.prim("Pit", "cylinder", [0, -0.5, 0], [3.0, 0.4, 3.0], kit.DARK), mount,
             radar_dish([1.6, -0.2, -1.2])]
    return kit.target("EnemyTankShooter", model, [4.2, 2.0, 4.2], 90, [], "توپ", rounds=3)


def commanders():
    """The stage's fire commanders: one tank every 4 s; one launcher of the stage every 8 s."""
    return {"armour/TankCommander": {"name": "TankRandomShooter", "components": [
                {"type": "TankRandomShooter", "shootInterval": 4}]},
            "armour/LauncherCommander": {"name": "EnemyShootByTime", "components": [
                {"type": "EnemyShootByTime", "FireTime": 8}]}}


def templates():
    return {**projectiles(), "armour/RocketLauncher": rocket_launcher(), "armour/GunEmplacement": gun_emplacement(),
            **commanders()}
