"""The stage's weapon buttons, aim, radar, joystick, zoom, warning and sound objects.

Shared by the stage generators; each stage names its player's carriers and camera.
"""

PLAYER_GUN = "ShooterTankPowerFire/Turret/Gun"
PLAYER_TURRET = "ShooterTankPowerFire/Turret"
PLAYER_CAMERA = PLAYER_GUN + "/Main Camera"
KHEIBAR_RAIL = PLAYER_GUN + "/KheibarRail"


def rect(amin, amax, pivot, pos, size):
    return {"type": "RectTransform", "anchor_min": amin, "anchor_max": amax, "pivot": pivot,
            "anchored_position": pos, "size_delta": size}


def frame_instance(next_level):
    """The stage template, its own camera off (the player's camera sees), won towards next_level."""
    return {"instance": "stage/StageFrame",
            "overrides": {"Main Camera": {"active": False},
                          "StageManager": {"ChangeLevel": {"Next_Level": next_level}}}}


def frame_objects():
    return [
        {"name": "ChangeWeaponHandler",
         "components": [{"type": "ChangeWeapon", "bullet": {"template": "stage1/GunRound"},
                         "rocket": {"template": "stage1/Rocket"}}]},
        {"name": "FireButtons", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
         "children": [
             {"name": name, "components": [
                 rect([1, 0], [1, 0], [1, 0], [-30, 30 + 130 * i], [120, 120]),
                 {"type": "Image", "color": [0.2, 0.25, 0.2, 0.8]},
                 {"type": "Button", "on_click": [{"target": target, "component": comp, "op": op}]}],
              "children": [{"name": name + "Label", "components": [
                  {"type": "RectTransform"}, {"type": "RtlText", "text": label, "font_size": 24}]}]}
             for i, (name, label, target, comp, op) in enumerate([
                 ("Btn_Gun", "مسلسل", "ChangeWeaponHandler", "ChangeWeapon", "Mohemat_bullet"),
                 ("Btn_Rocket", "راکت", "ChangeWeaponHandler", "ChangeWeapon", "Mohemat_rocket"),
                 ("Btn_Kheibar", "خیبر", KHEIBAR_RAIL, "KheibarShooter", "Shelik")])]},
        {"name": "RadarShower",
         "components": [{"type": "TargetLock", "cam": PLAYER_CAMERA},
                        {"type": "OrvelDrawRadar"}]},
        {"name": "JoySickCirShower",
         "components": [{"type": "JoystickCircle", "RotateXobject": PLAYER_GUN,
                         "RotateYobject": PLAYER_TURRET}]},
        {"name": "ZoomHandler", "components": [{"type": "zoom", "cam": PLAYER_CAMERA}]},
        {"name": "Hoshdar", "components": [{"type": "RtlText", "text": "", "font_size": 28}]},
        {"name": "AudioManager", "components": [{"type": "AudioManager"}]},
    ]
