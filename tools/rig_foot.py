"""The player on foot: the body and camera rig of kit_infantry under one root, and the stage
frame as an on-foot stage uses it (the launcher's weapon buttons, joystick and zoom off; the
on-foot controls under "CanvasButton", which a loss switches off; the crosshair is the
frame's scope).

player() is the rig of PLAYER_RIGS["on foot"] in build_stages.py; frame() turns the stage frame
into its own.
"""
import kit_infantry
import stage_hud

ROOT = "OnFoot"
BODY = f"{ROOT}/ShooterTankPowerFire"
RIG = f"{ROOT}/FootRig"
CAMERA = f"{RIG}/Camera"
LAUNCHER_BUTTONS = ("Btn_Zoom", "Btn_Gun", "Btn_Rocket", "Btn_Kheibar", "Btn_Khordad", "Btn_Scud", "Btn_Drone")
LABEL = [0.93, 0.95, 0.86, 1]
# The on-screen buttons: input name, label, place from the bottom right corner.
BUTTONS = [("Fire", "شلیک", [-110, 150], [150, 150]), ("Zoom", "زوم", [-270, 110], [110, 70]),
           ("Jump", "پرش", [-110, 300], [110, 70]), ("Crouch", "خم", [-250, 230], [110, 70]),
           ("Sprint", "دویدن", [-110, 390], [110, 70]), ("Reload", "خشاب", [-270, 320], [110, 70]),
           ("Use", "بردار", [-250, 410], [110, 70])]


def rect(anchor_min, anchor_max, position, size):
    return {"type": "RectTransform", "anchor_min": anchor_min, "anchor_max": anchor_max,
            "anchored_position": position, "size_delta": size}


def controls():
    """Move stick on the left, look area over the right half, buttons over the look area."""
    move = {"name": "MoveStick", "components": [rect([0, 0], [0.45, 0.75], [0, 0], [0, 0]),
                                                {"type": "Image", "sprite": "button", "color": [1, 1, 1, 0.08]},
                                                {"type": "VirtualStick", "radius": 90}]}
    look = {"name": "LookArea", "components": [rect([0.5, 0], [1, 1], [0, 0], [0, 0]),
                                               {"type": "Image", "sprite": "button", "color": [1, 1, 1, 0.0]},
                                               {"type": "VirtualLookArea", "sensitivity": 0.15}]}
    buttons = [{"name": f"Btn_Foot{name}",
                "components": [rect([1, 0], [1, 0], at, size), {"type": "Image", "sprite": "button", "color": [1, 1, 1, 0.8]},
                               {"type": "VirtualButton", "buttonName": name}],
                "children": [{"name": f"Btn_Foot{name}Label",
                              "components": [rect([0, 0], [1, 1], [0, 0], [0, 0]),
                                             {"type": "RtlText", "text": label, "font_size": 24, "color": LABEL,
                                              "alignment": 4}]}]}
               for name, label, at, size in BUTTONS]
    return [move, look, *buttons]


def frame(instance, _info=None):
    o = instance["overrides"]
    o["ChangeWeaponHandler"]["ChangeWeapon"]["bullet"] = {"template": kit_infantry.FOOT_BULLET}
    o["RadarShower"]["TargetLock"] = {"cam": CAMERA}
    o["RadarShower"]["OrvelDrawRadar"]["center_of_radar_object"] = BODY
    o["JoySickCirShower"] = {"active": False}
    o["ZoomHandler"] = {"active": False}
    o["HUD/Indicators"] = {"EnemyIndicator": {"mainCamera": CAMERA}}
    o.pop(f"{stage_hud.BUTTONS}/Btn_Kheibar")
    for b in LAUNCHER_BUTTONS:
        o[f"{stage_hud.BUTTONS}/{b}"] = {"active": False}
    o[stage_hud.BUTTONS] = {"children": controls()}
    return instance


def player(position, sky=None, _desc=None, _stage=None):
    """The body stands on the ground at `position` (the builder gives ground + 0.6); the rig
    (input first, so the kit reads this frame's input) comes before it."""
    x, y, z = position
    rig = kit_infantry.rig()
    rig["components"][0]["playerObj"] = BODY
    if sky is not None:
        rig["children"][0]["components"].append({"type": "DynamicSky", **sky})
    body = kit_infantry.player_body()
    body["position"] = [0, 0.4, 0]  # the capsule's foot on the ground
    for c in body["components"]:
        if c["type"] == "IronSights":
            c["gun"] = f"{CAMERA}/Gun"
        if c["type"] == "WorldRecenter":
            c["removePrefabRoot"] = False  # the body's place is under its root
    return {"name": ROOT, "position": [x, y, z], "children": [rig, body]}, None
