"""The templates of the stages fought on foot, under assets/templates/<kind>/: the player's
body and camera rig, the enemy soldier and its dead body, the bullets of both sides, their
dust, and the health pickup, mine and crate. Models are trees of primitives.

infantry() returns {"kind/Name": tree}; kit_templates.templates() takes them in.
"""
from kit_templates import DARK, GREY, OLIVE, SAND, particles, prim

PLAYER_LAYER = 11
SOLDIER_LAYER = 13
BREAKABLE_LAYER = 19
IGNORE_RAYCAST = 2  # bullets: the kit traces their paths, no ray should meet them
SKIN = [0.78, 0.6, 0.45, 1]
KHAKI = [0.5, 0.45, 0.3, 1]
DUST = "effects/Dust"
FOOT_BULLET = "projectiles/FootBullet"
SOLDIER_BULLET = "projectiles/SoldierBullet"
DEAD_SOLDIER = "infantry/DeadSoldier"
SOLDIER_CLIPS = ["idle", "walk", "run", "shoot"]


# The body is not swept: KitBullet traces each step's path and stops the bullet on what it meets.
def bullet(name, tag, tint, extra):
    return {"name": name, "tag": tag, "layer": IGNORE_RAYCAST,
            "components": [{"type": "Rigidbody", "use_gravity": False, "mass": 0.02},
                           {"type": "SphereCollider", "radius": 0.05},
                           {"type": "Bullet", "dustEffectPrefab": {"template": DUST}}, *extra],
            "children": [prim("Tracer", "capsule", [0, 0, 0], [0.05, 0.35, 0.05], tint, rot=[90, 0, 0])]}


def soldier_model(tint):
    """Pivot at the hips: legs swing under it, the right arm holds the gun."""
    return [prim("Body", "box", [0, 0.45, 0], [0.6, 0.9, 0.35], tint),
            prim("Head", "sphere", [0, 1.1, 0], [0.32, 0.32, 0.32], SKIN),
            prim("Helmet", "sphere", [0, 1.2, 0], [0.36, 0.2, 0.38], DARK),
            {"name": "LegL", "position": [-0.16, 0, 0], "children": [
                prim("Leg", "box", [0, -0.45, 0], [0.22, 0.9, 0.25], KHAKI)]},
            {"name": "LegR", "position": [0.16, 0, 0], "children": [
                prim("Leg", "box", [0, -0.45, 0], [0.22, 0.9, 0.25], KHAKI)]},
            {"name": "ArmR", "position": [0.38, 0.8, 0], "children": [
                prim("Arm", "box", [0, -0.25, 0.1], [0.16, 0.55, 0.16], tint),
                {"name": "Gun", "position": [0, -0.45, 0.45],
                 "components": [{"type": "NPCWeapon", "bulletPrefab": {"template": SOLDIER_BULLET}, "burstShots": 3,
                                 "fireRate": 0.12, "inaccuracy": 0.6, "bulletSpeed": 90, "damage": 4,
                                 "fireSound": "gunshot"}],
                 "children": [prim("Barrel", "cylinder", [0, 0, 0.1], [0.08, 0.35, 0.08], DARK, rot=[90, 0, 0])]}]}]


def soldier():
    """An enemy soldier: stands watch or patrols (its stage sets `waygo`), seen by the success
    watcher as a target through its bar, which shows the kit's hit points."""
    return {"name": "Soldier", "tag": "Soldier", "layer": SOLDIER_LAYER, "position": [0, 1, 0],
            # Placed 1 above its ground: the capsule's foot on it.
            "components": [{"type": "CharacterController", "radius": 0.4, "height": 2},
                           {"type": "Animation", "clips": SOLDIER_CLIPS, "clip": "idle", "play_automatically": False},
                           {"type": "AI", "doPatrol": False},
                           {"type": "CharacterDamage", "hitPoints": 60, "maxHitPoints": 60,
                            "deadBody": {"template": DEAD_SOLDIER}, "dieSound": "hit_brick"},
                           {"type": "LifeBar", "name": "سرباز"}],
            "children": soldier_model(OLIVE)}


def dead_soldier():
    return {"name": "DeadSoldier", "components": [{"type": "DestroyInTime", "DestroyTime": 20}],
            "children": [{"name": "Lying", "position": [0, -0.85, 0], "rotation": [-90, 0, 0],
                          "children": soldier_model([0.3, 0.33, 0.2, 1])[:3]}]}


def player_body():
    """The player on foot: the kit's walker, gun and hit points on a capsule; the camera rig
    (infantry/FootRig) follows it. The stage points the iron sights at the rig's gun."""
    return {"name": "ShooterTankPowerFire", "tag": "Player", "layer": PLAYER_LAYER,
            "components": [{"type": "CharacterController", "radius": 0.4, "height": 2},
                           {"type": "PlayerHitPoints"},
                           {"type": "FPSWalker"},
                           {"type": "IronSights"},
                           {"type": "WorldRecenter"},
                           {"type": "PlayerWeapon", "bulletPrefab": {"template": FOOT_BULLET}, "fireSound": "gunshot",
                            "reloadSound": "ui_click"}]}


def rig():
    """The camera rig: CameraKick follows the body; the main camera at its origin carries
    the gun model. The input component lives here too. The stage names the player's body."""
    return {"name": "FootRig",
            "components": [{"type": "CameraKick", "dampOriginY": 0.7},
                           {"type": "Animation", "clips": ["camera_kick"], "play_automatically": False},
                           {"type": "InputControl"}],
            "children": [{"name": "Camera", "tag": "MainCamera",
                          "components": [{"type": "Camera", "field_of_view": 60, "near_clip": 0.05,
                                          "clear_flags": "skybox"}, {"type": "AudioListener"}],
                          "children": [{"name": "Gun", "position": [0.2, -0.2, 0.45], "scale": [0.5, 0.5, 0.5], "children": [
                              prim("Stock", "box", [0, 0, -0.15], [0.07, 0.12, 0.35], DARK),
                              prim("Barrel", "cylinder", [0, 0.02, 0.25], [0.04, 0.25, 0.04], GREY, rot=[90, 0, 0]),
                              prim("Magazine", "box", [0, -0.1, 0.02], [0.05, 0.16, 0.08], DARK)]}]}]}


STEEL = [0.45, 0.48, 0.52, 1]
HAZARD = [0.85, 0.7, 0.1, 1]


def elevator():
    """A lift between the ground and the catwalks (6 up) at `speed` 0.05 (3 units/s); the
    volume under its car crushes whoever stands beneath when it comes down."""
    return {"name": "Elevator", "children": [
        {"name": "Car", "position": [0, 6, 0],
         "components": [{"type": "Rigidbody", "is_kinematic": True, "use_gravity": False},
                        {"type": "BoxCollider", "size": [3, 0.5, 3], "center": [0, -0.25, 0]},
                        {"type": "MovingElevator", "pointB": "Bottom", "speed": 0.05}],
         "children": [prim("Floor", "box", [0, -0.25, 0], [3, 0.5, 3], HAZARD),
                      {"name": "Crush", "position": [0, -1.1, 0],
                       "components": [{"type": "BoxCollider", "size": [2.8, 1.2, 2.8], "is_trigger": True},
                                      {"type": "ElevatorCrushCollider", "squishSnd": "hit_brick"}]}]},
        # The car's floor comes down flush with the ground: stepped on from beside it.
        {"name": "Bottom", "position": [0, 0.05, 0]},
        *[prim(f"Post{i}", "box", [x, 3.5, z], [0.2, 7, 0.2], DARK)
          for i, (x, z) in enumerate([(-1.7, -1.7), (1.7, -1.7), (-1.7, 1.7), (1.7, 1.7)])]]}


def catwalk():
    """A deck 6 up, walled head-high on every side (layer 10: the soldiers on it are neither
    seen nor shot from the hall below) but for the lift's landing in the middle of its south
    side, whose short baffles keep the deck's far ends out of sight through the opening."""
    walls = [("WallN", [0, 7, 1.4], [24, 2, 0.2]), ("WallSW", [-6.75, 7, -1.4], [10.5, 2, 0.2]),
             ("WallSE", [6.75, 7, -1.4], [10.5, 2, 0.2]), ("WallW", [-11.9, 7, 0], [0.2, 2, 3]),
             ("WallE", [11.9, 7, 0], [0.2, 2, 3]), ("BaffleW", [-1.6, 7, -1], [0.2, 2, 1]),
             ("BaffleE", [1.6, 7, -1], [0.2, 2, 1])]
    return {"name": "Catwalk", "components": [{"type": "BoxCollider", "size": [24, 0.4, 3], "center": [0, 5.8, 0]}],
            "children": [prim("Deck", "box", [0, 5.8, 0], [24, 0.4, 3], STEEL),
                         *[{"name": n, "layer": 10, "position": at, "components": [{"type": "BoxCollider", "size": size}],
                            "children": [prim("Sheet", "box", [0, 0, 0], size, STEEL)]} for n, at, size in walls],
                         *[prim(f"Leg{i}", "box", [x, 2.8, 0], [0.3, 5.6, 0.3], DARK)
                           for i, x in enumerate([-11.5, 0, 11.5])]]}


def moving_platform():
    """A deck going back and forth (diagonally, x falling as z rises) between its ends."""
    return {"name": "MovingPlatform", "children": [
        {"name": "Deck", "position": [0, 0.2, 0],
         "components": [{"type": "Rigidbody", "is_kinematic": True, "use_gravity": False},
                        {"type": "BoxCollider", "size": [3, 0.4, 3]},
                        {"type": "MovingPlatform", "pointA": "A", "pointB": "B", "speed": 0.03}],
         "children": [prim("Floor", "box", [0, 0, 0], [3, 0.4, 3], STEEL)]},
        {"name": "A", "position": [0, 0, -6]},
        {"name": "B", "position": [0, 0, 6]}]}


def ledge():
    """A raised block whose face is climbed: the trigger at its foot switches the face's climb
    volume on. Its top is walled head-high (layer 10: whoever stands up there is neither seen
    nor shot from the ground) but for the opening over the face, and a baffle behind the
    opening keeps the top's two ends out of sight through it."""
    walls = [("WallN", [0, 4, 2.4], [8, 2, 0.2]), ("WallW", [-3.9, 4, 0], [0.2, 2, 5]),
             ("WallE", [3.9, 4, 0], [0.2, 2, 5]), ("WallSW", [-2.75, 4, -2.4], [2.5, 2, 0.2]),
             ("WallSE", [2.75, 4, -2.4], [2.5, 2, 0.2]), ("Baffle", [0, 4, -0.9], [4.6, 2, 0.2])]
    return {"name": "Ledge", "children": [
        # An obstacle of the ground's navigation mesh: paths go round it, not up its face.
        {"name": "Block", "position": [0, 1.5, 0], "components": [{"type": "BoxCollider", "size": [8, 3, 5]},
                                                                  {"type": "NavMeshStatic", "area": 1}],
         "children": [prim("Shape", "box", [0, 0, 0], [8, 3, 5], [0.55, 0.52, 0.48, 1])]},
        *[{"name": n, "layer": 10, "position": at, "components": [{"type": "BoxCollider", "size": size}],
           "children": [prim("Sheet", "box", [0, 0, 0], size, [0.5, 0.47, 0.43, 1])]} for n, at, size in walls],
        {"name": "Face", "position": [0, 2, -2.9],
         "components": [{"type": "BoxCollider", "size": [2.6, 4.2, 1.2], "is_trigger": True, "enabled": False},
                        {"type": "ClimbVolume"}],
         # Rungs up the face: where it is climbed.
         "children": [prim(f"Rung{i}", "box", [0, -1.4 + 0.7 * i, 0.38], [1.2, 0.08, 0.08], HAZARD)
                      for i in range(4)]},
        {"name": "Edge", "position": [0, 1, -4.5],
         "components": [{"type": "BoxCollider", "size": [3, 2, 1.5], "is_trigger": True},
                        {"type": "EdgeClimbTriggerActivate", "triggerToActivate": "Face"}]}]}


def chain_hoist():
    """A gantry over the hall floor with a load hanging on a chain. A shot on any link breaks
    the chain (`RopeRootSystem`): the links it frees fall with the load, the shackle and the
    top links stay on the beam. The chain's children are ordered so that those it keeps (the
    first and the last ones) are the top ones: shackle, hook, then the links from the bottom up."""
    def link(i, y):
        return {"name": f"Link{i}", "layer": BREAKABLE_LAYER, "position": [0, y, 0], "rotation": [0, 90 * (i % 2), 0],
                "components": [{"type": "Rigidbody", "is_kinematic": True, "use_gravity": False, "mass": 2},
                               {"type": "BoxCollider", "size": [0.26, 0.42, 0.12]}, {"type": "ChainLink"}],
                "children": [prim("Ring", "capsule", [0, 0, 0], [0.2, 0.21, 0.06], DARK)]}
    hook = {"name": "Hook", "layer": BREAKABLE_LAYER, "position": [0, -2.45, 0],
            "components": [{"type": "Rigidbody", "is_kinematic": True, "use_gravity": False, "mass": 40},
                           {"type": "BoxCollider", "size": [1.1, 1.2, 1.1], "center": [0, -0.55, 0]}, {"type": "ChainLink"}],
            "children": [prim("Eye", "cylinder", [0, 0, 0], [0.22, 0.05, 0.22], DARK, rot=[90, 0, 0]),
                         prim("Block", "box", [0, -0.2, 0], [0.3, 0.25, 0.2], HAZARD),
                         prim("Load", "box", [0, -0.75, 0], [1.1, 0.8, 1.1], [0.35, 0.37, 0.33, 1]),
                         prim("Band", "box", [0, -0.75, 0], [1.14, 0.12, 1.14], HAZARD)]}
    chain = {"name": "Chain", "position": [0, 5.8, 0], "components": [{"type": "RopeRootSystem"}],
             "children": [prim("Shackle", "box", [0, 0, 0], [0.3, 0.16, 0.3], DARK), hook,
                          *[link(i, -0.4 * i) for i in range(5, 0, -1)]]}
    posts = [{"name": f"Post{i}", "position": [x, 3, 0],
              "components": [{"type": "BoxCollider", "size": [0.35, 6, 0.35]}, {"type": "NavMeshStatic", "area": 1}],
              "children": [prim("Beam", "box", [0, 0, 0], [0.35, 6, 0.35], HAZARD)]} for i, x in enumerate([-2.6, 2.6])]
    return {"name": "ChainHoist", "children": [
        *posts, {"name": "Girder", "position": [0, 6.1, 0], "components": [{"type": "BoxCollider", "size": [5.6, 0.5, 0.4]}],
                 "children": [prim("Beam", "box", [0, 0, 0], [5.6, 0.5, 0.4], STEEL)]}, chain]}


def infantry():
    return {
        FOOT_BULLET: bullet("FootBullet", "Bullet", [1, 0.9, 0.5, 1],
                            [{"type": "DamageHealth"}, {"type": "BulletCounter"}, {"type": "KitBullet", "damage": 25}]),
        SOLDIER_BULLET: bullet("SoldierBullet", "bullet", [1, 0.6, 0.3, 1], [{"type": "KitBullet", "damage": 4}, {"type": "Collision1"}]),
        DUST: {"name": "Dust", "components": [particles(SAND, 12, 0.6, 1.5, 0.25, material="particle_alpha", radius=0.05),
                                              {"type": "DestroyInTime", "DestroyTime": 1.5}]},
        "infantry/Soldier": soldier(),
        DEAD_SOLDIER: dead_soldier(),
        "infantry/FootPlayer": player_body(),
        "infantry/FootRig": rig(),
        "infantry/HealthPickup": {"name": "HealthPickup",
                                  "components": [{"type": "HealthPickup", "healthToAdd": 40, "pickupSound": "coin"},
                                                 {"type": "BoxCollider", "size": [0.8, 0.5, 0.6]}],
                                  "children": [prim("Case", "box", [0, 0, 0], [0.8, 0.5, 0.6], [0.9, 0.9, 0.88, 1]),
                                               prim("CrossA", "box", [0, 0.26, 0], [0.5, 0.02, 0.14], [0.8, 0.1, 0.1, 1]),
                                               prim("CrossB", "box", [0, 0.26, 0], [0.14, 0.02, 0.5], [0.8, 0.1, 0.1, 1])]},
        "infantry/Mine": {"name": "Mine", "layer": BREAKABLE_LAYER,
                          "components": [{"type": "MineExplosion", "explosionEffect": {"template": "effects/Blast"},
                                          "explosionSound": "explosion"},
                                         {"type": "BoxCollider", "size": [1.2, 0.6, 1.2], "is_trigger": True}],
                          "children": [prim("Plate", "cylinder", [0, -0.25, 0], [0.6, 0.05, 0.6], DARK)]},
        # A compound wall: blocks soldiers' sight (layer 10); bullets dent and dust it.
        "infantry/Wall": {"name": "Wall", "tag": "Building", "layer": 10,
                          "components": [{"type": "BoxCollider", "size": [8, 3, 0.5], "center": [0, 1.5, 0]},
                                         {"type": "NavMeshStatic", "area": 1}, {"type": "CombineChildren"},
                                         {"type": "MeshDeformer"}],
                          "children": [prim("Block", "box", [0, 1.5, 0], [8, 3, 0.5], [0.68, 0.64, 0.56, 1]),
                                       prim("Cap", "box", [0, 3.05, 0], [8.1, 0.1, 0.6], [0.5, 0.48, 0.44, 1])]},
        # Where a patrol goes: soldiers' `waygo`.
        "infantry/Waypoint": {"name": "Waypoint", "components": [{"type": "WaypointForSoldier"}]},
        "infantry/Catwalk": catwalk(),
        "infantry/Elevator": elevator(),
        "infantry/MovingPlatform": moving_platform(),
        "infantry/Ledge": ledge(),
        "infantry/ChainHoist": chain_hoist(),
        "infantry/Crate": {"name": "Crate", "layer": BREAKABLE_LAYER,
                           "components": [{"type": "BreakableObject", "hitPoints": 60, "breakSound": "hit_brick"},
                                          {"type": "BoxCollider", "size": [1.4, 1.4, 1.4]}],
                           "children": [prim("Box", "box", [0, 0, 0], [1.4, 1.4, 1.4], [0.55, 0.4, 0.22, 1])]},
    }
