"""The enemy air arm's templates: fighters that hold a zone, jets on routes, missile jets,
bombers and their bombs, attack jets that fire at the ground, the spawners that feed
waves of them into a stage, and the carrier whose deck crew sends its parked jets up. Jets carry no radar prefix (the radar draws no icon for them);
wave helicopters start with "uh60", the radar's helicopter prefix.

jets() returns {"kind/Name": tree}; kit_templates.templates() takes them in.
"""
from kit_templates import BLAST, BOMB_PIT, ENEMY_SHOT_SOUNDS, GLASS, GREY, KINEMATIC, DARK, SHELL_PIT, heli_model, \
    jet_model, particles, prim, projectile, sound, target

STEEL = [0.42, 0.45, 0.5, 1]; DUSK_GREY = [0.5, 0.5, 0.55, 1]; SAND_JET = [0.72, 0.66, 0.5, 1]
WARNING = "هشدار! موشک دشمن"  # the incoming-missile warning, with its distance after it
JET_SIZE = [9.0, 1.8, 9.0]


def tinted(parts, tint):
    for p in parts:
        for c in p.get("components", []):
            if c["type"] == "MeshRenderer" and c["tint"] == GREY:
                c["tint"] = tint
    return parts


def bomber_model():
    return [prim("Fuselage", "capsule", [0, 0, 0], [2.0, 8.0, 2.0], STEEL, rot=[90, 0, 0]),
            prim("Cockpit", "sphere", [0, 0.6, 6.2], [1.2, 0.7, 1.8], GLASS),
            prim("Wings", "box", [0, 0.3, 0.5], [26.0, 0.3, 4.0], STEEL),
            *[prim(f"Engine{i}", "cylinder", [x, -0.5, 1.2], [0.7, 1.2, 0.7], DARK, rot=[90, 0, 0])
              for i, x in enumerate([-9, -5, 5, 9])],
            prim("Tailplane", "box", [0, 0.3, -7.0], [8.0, 0.2, 1.6], STEEL),
            prim("Fin", "box", [0, 2.0, -7.0], [0.2, 3.2, 2.0], STEEL),
            {"name": "BombBay", "position": [0, -1.6, 0]}]


def near_pass(distance):
    """The roar heard once a jet has passed within `distance` of the player."""
    return {"type": "SoundOfNearJet", "NearDistance": distance, "SoundNear": "jet_flyby"}


def jet(name, extra, tint=GREY, health=60, children=(), engine_volume=0.3):
    return target(name, tinted(jet_model(), tint) + list(children), JET_SIZE, health,
                  extra + [near_pass(35), sound("jet_engine", engine_volume, loop_=True)], "جنگنده", wreck=BLAST,
                  wreck_time=3, rounds=4)


# A route jet flies on its own body: no gravity, nothing but its autopilot turns it.
FREE_BODY = {"type": "Rigidbody", "use_gravity": False, "drag": 0, "angular_drag": 0, "constraints": 112}


def autopilot(speed):
    return {"type": "AirplaneAI", "speed": speed, "turnSpeed": 1.2, "waypointReachDist": 25}


def projectiles():
    return {
        # A jet's homing missile: the warning "Hoshdar" counts its distance down from 160 units.
        "projectiles/JetMissile": projectile(
            "JetMissile", "EnemyMissile", "capsule", [0.35, 1.0, 0.35], [0.85, 0.85, 0.8, 1], 0.4,
            [{"type": "newHominEnemy", "enabled": False, "WarningMessage": WARNING, "WarningDistance": 160,
              "MissileSpeed": 6000, "Rotationforce": 2, "inAccuracy": [0, 2, 0]},
             {"type": "kill", "KillExp": {"template": BLAST}},
             {"type": "PlayerDamage", "Damage": 25, "NearDistance": 10, "missile_explosion_effect": {"template": BLAST}},
             *ENEMY_SHOT_SOUNDS, SHELL_PIT], rot=[90, 0, 0]),
        # An attack jet's rocket at the ground.
        "projectiles/JetRocket": projectile(
            "JetRocket", "EnemyMissile", "capsule", [0.25, 0.8, 0.25], [0.9, 0.7, 0.3, 1], 0.3,
            [{"type": "PlayerDamage", "Damage": 15, "NearDistance": 12, "missile_explosion_effect": {"template": BLAST}},
             *ENEMY_SHOT_SOUNDS, SHELL_PIT], rot=[90, 0, 0]),
        # A bomber's bomb falls on gravity; landing on the terrain costs the player 100 of life.
        "projectiles/Bomb": {"name": "Bomb", "tag": "EnemyMissile", "components": [
            {"type": "Rigidbody", "mass": 20, "collision_detection": 1},
            {"type": "SphereCollider", "radius": 0.5},
            {"type": "PlayerDamage", "Damage": 100, "NearDistance": 8, "missile_explosion_effect": {"template": BLAST}},
            BOMB_PIT],
            "children": [prim("Casing", "capsule", [0, 0, 0], [0.6, 1.0, 0.6], DARK, rot=[90, 0, 0]),
                         prim("Fins", "box", [0, 0, -0.9], [0.9, 0.05, 0.4], DARK)]},
    }


def units():
    return {
        "air/ZoneFighter": jet("Fighter", [KINEMATIC, {
            "type": "FighterAI", "moveSpeed": 35, "pitchSpeed": 40, "rollSpeed": 90, "turnFactor": 3,
            "maxRadius": 220, "minAltitude": 40}], tint=DUSK_GREY),
        "air/RouteJet": jet("RouteJet", [FREE_BODY, autopilot(40)]),
        "air/MissileJet": jet("MissileJet", [FREE_BODY, autopilot(40), {
            "type": "FighterMissileShooter", "missile": {"template": "projectiles/JetMissile"}, "fireRate": 18}],
            tint=STEEL),
        "air/AttackJet": jet("AttackJet", [FREE_BODY, autopilot(45), {
            "type": "PlaneShoot", "missile": {"template": "projectiles/JetRocket"}, "firePoint": "Muzzle",
            "checkDistance": 120}], tint=SAND_JET, children=[{"name": "Muzzle", "position": [0, -0.6, 5]}]),
        "air/Bomber": target("B52", bomber_model(), [26, 3, 16], 160, [
            KINEMATIC, {"type": "MoveToWaypoint", "moveSpeed": 40, "minDistance": 10},
            {"type": "BombForB52", "Bomb": {"template": "projectiles/Bomb"}, "dropPoint": "BombBay",
             "dropCooldown": 2},
            near_pass(40), sound("jet_engine", 0.4, loop_=True)], "بمب‌افکن", wreck=BLAST, wreck_time=3, rounds=3),
        # A helicopter that flies the route its spawner hands it.
        "air/WaveHelicopter": target("uh60", heli_model(), [2.2, 2.2, 5.0], 100, [
            KINEMATIC, {"type": "MoveToWaypoint", "moveSpeed": 30, "minDistance": 8},
            sound("heli_rotor", 0.35, loop_=True)], "بالگرد", wreck=BLAST, wreck_time=3, rounds=4),
    }


# ---------------------------------------------------------------- the carrier

CARRIER_JETS = 4
NAVY_GREY = [0.46, 0.48, 0.5, 1]; DECK = [0.3, 0.31, 0.32, 1]; DECK_LINE = [0.85, 0.8, 0.5, 1]


def carrier_jet(number):
    """A jet parked on its deck spot, its engines idling: its take-off (an animator switched on
    by the deck crew) runs it down the deck and up into a circuit round the carrier, its smoke
    trails light and its missile rail starts firing at the player."""
    trails = [{"name": f"Trail{side}", "active": False, "position": [x, 0, -4.2], "components": [
        particles([0.85, 0.85, 0.85, 0.5], 0, 1.6, 0.5, 0.7, material="particle_alpha", looping=True, rate=30,
                  radius=0.2, shrink=3.0)]} for side, x in (("Left", -0.6), ("Right", 0.6))]
    take_off = [KINEMATIC, {"type": "Fighters"}, {"type": "smokeJet", "Sound": "jet_flyby"},
                {"type": "FighterMissileShooter", "enabled": False, "missile": {"template": "projectiles/JetMissile"},
                 "fireRate": 20},
                {"type": "Animator", "controller": "carrier_jet", "enabled": False}]  # assets/animations/controllers
    return jet(f"CarrierJet{number}", take_off, tint=NAVY_GREY, children=trails, engine_volume=0.15)


def carrier():
    """A carrier's flight deck with its jets parked on numbered spots along the port side,
    bows toward +z; the deck crew sends the lowest-numbered parked jet up every 4 s while
    fewer than three fly. The hull takes dents from missiles."""
    hull = [prim("Hull", "box", [0, 1, 0], [20, 8, 112], NAVY_GREY),
            prim("Bow", "cylinder", [0, 1, 56], [20, 4, 14], NAVY_GREY),
            prim("FlightDeck", "box", [-1, 5.1, 0], [26, 0.3, 116], DECK),
            prim("CentreLine", "box", [-4, 5.27, 4], [0.4, 0.05, 100], DECK_LINE),
            prim("Island", "box", [10, 9.5, -12], [5, 9, 18], NAVY_GREY),
            prim("Bridge", "box", [10, 14.5, -10], [5.4, 1.6, 10], GLASS),
            prim("Mast", "cylinder", [10, 18, -14], [0.4, 3, 0.4], DARK)]
    spots = [{"name": f"JetSpot{n}", "position": [-4, 6.4, -44 + 12 * (n - 1)], "children": [carrier_jet(n)]}
             for n in range(1, CARRIER_JETS + 1)]
    return {"name": "Carrier", "components": [
        {"type": "BoxCollider", "size": [20, 9, 118], "center": [0, 1, 0]},
        {"type": "PermanentMeshDeformer"},
        {"type": "TakeOffFromShip", "maxJetInSky": 3, "timeBetweenFlight": 4},
        sound("tank_engine", 0.25, loop_=True)],
        "children": hull + spots}


def spawner(name, component):
    """A spawner holds the route its waves fly on a mover of its own that never moves."""
    return {"name": name, "components": [component, {"type": "MoveToWaypoint", "enabled": False}]}


def spawners():
    return {
        "spawners/BomberWave": spawner("BomberWave", {
            "type": "EnemyMaker", "EnemyType": {"template": "air/Bomber"}, "NumberOfEnemy": 6,
            "MaxEnemyInScene": 14, "EnemyBuildTime": 4}),
        "spawners/JetWave": spawner("JetWave", {
            "type": "EnemyMaker", "EnemyType": {"template": "air/Jet"}, "NumberOfEnemy": 8, "MaxEnemyInScene": 14,
            "EnemyBuildTime": 3}),
        "spawners/HeliWave": spawner("HeliWave", {
            "type": "HeliMaker", "Go": {"template": "air/WaveHelicopter"}, "Number": 6, "distanceBetween": 30,
            "maxDistance": 0, "rate": 6}),
    }


def jets():
    return {**projectiles(), **units(), **spawners(), "sea/Carrier": carrier()}
