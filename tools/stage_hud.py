"""The stage frame as a stage uses it: the template instance pointed at the stage's own player.

The template (assets/templates/stage/StageFrame.json) holds everything the stages share: the
head-up display with the radar, joystick, zoom, warning and the six weapon buttons, the results
and pause menus, the stage set-up and the sound player. A stage names its player's camera,
carriers, Kheibar rail and projectiles; the paths below are those of the usual launcher position.

Run as a program it writes assets/scenes/hud_test.json, a small scene that shows every piece of
the frame at known places: python3 tools/stage_hud.py [--out DIR]
"""
import argparse
import json
import pathlib

PLAYER = "ShooterTankPowerFire"
PLAYER_TURRET = PLAYER + "/Turret"
PLAYER_GUN = PLAYER_TURRET + "/Gun"
PLAYER_CAMERA = PLAYER_GUN + "/Camera"
KHEIBAR_RAIL = PLAYER_GUN + "/KheibarRail"
GUN_ROUND = "projectiles/GunRound"
ROCKET = "projectiles/Rocket"
KHEIBAR = "projectiles/Kheibar"

ROOT = pathlib.Path(__file__).resolve().parent.parent
FRAME = "StageFrame"  # the instance's root: paths from the scene into the template start here
BUTTONS = "HUD/CanvasButton"
# Buttons whose launchers only some stages have; a stage that has one arms its button.
UNARMED = ("Btn_Scud", "Btn_Drone", "Btn_Khordad")


def cooldown(button):
    """The click that starts a button's cool-down ring."""
    return {"target": f"{FRAME}/{BUTTONS}/{button}/{button}Cooldown", "op": "SetActive", "arg": True}


def frame_instance(next_level, bullet=GUN_ROUND, rocket=ROCKET, armed=(), radar_units_per_pixel=1.25):
    """The stage template, its own camera off (the player's camera sees), won towards next_level.

    `armed` names the buttons of UNARMED whose launchers the stage has; the radar shows
    `radar_units_per_pixel` × its radius of 100 pixels around the player."""
    overrides = {
        "Main Camera": {"active": False},
        "StageManager": {"ChangeLevel": {"Next_Level": next_level}},
        "RadarShower": {"TargetLock": {"cam": PLAYER_CAMERA},
                        "OrvelDrawRadar": {"enabled": True, "center_of_radar_object": PLAYER,
                                           "zoom": radar_units_per_pixel}},
        "JoySickCirShower": {"JoystickCircle": {"RotateXobject": PLAYER_TURRET, "RotateYobject": PLAYER_GUN}},
        "ZoomHandler": {"zoom": {"cam": PLAYER_CAMERA}},
        "HUD/Indicators": {"EnemyIndicator": {"mainCamera": PLAYER_CAMERA}},
        "ChangeWeaponHandler": {"ChangeWeapon": {"bullet": {"template": bullet}, "rocket": {"template": rocket}}},
        f"{BUTTONS}/Btn_Kheibar": {"Button": {"on_click": [
            {"target": KHEIBAR_RAIL, "component": "KheibarShooter", "op": "Shelik"}, cooldown("Btn_Kheibar")]}},
    }
    for button in armed:
        assert button in UNARMED, button
        overrides[f"{BUTTONS}/{button}"] = {"Button": {"interactable": True}}
    return {"instance": "stage/StageFrame", "overrides": overrides}


def engine_reads_layer_colours():
    """Whether the Terrain component takes texture-layer colours (the drawn terrain does)."""
    source = ROOT / "src" / "engine" / "terrain" / "terrain_component.cpp"
    return '"layer_colors"' in source.read_text()


def _prim(name, mesh, pos, scale, tint):
    return {"name": name, "position": pos, "scale": scale,
            "components": [{"type": "MeshRenderer", "mesh": mesh, "material": "default", "tint": tint}]}


def player(position, sky=None):
    """The player's launcher position: hull, turret (yaw) and gun (pitch) with the camera and
    the launchers. On the desktop a drag with the right button held looks around (the left
    button belongs to the joystick and the fire buttons). `sky`: the camera's DynamicSky fields."""
    body = [0.3, 0.35, 0.25, 1]
    camera = [{"type": "Camera", "field_of_view": 60, "clear_flags": "skybox"}, {"type": "AudioListener"}]
    if sky is not None:
        camera.append({"type": "DynamicSky", **sky})
    return {"name": PLAYER, "tag": "Player", "position": position,
            "components": [{"type": "AudioSource", "play_on_awake": False}],
            "children": [_prim("Hull", "box", [0, 0, 0], [2.4, 1.0, 4.0], body),
                         {"name": "Turret", "position": [0, 1.6, 0],
                          "components": [{"type": "MouseLook_Ov", "axes": 1, "sensitivityX": 3,
                                          "holdMouseButton": 1}],
                          "children": [
                              # Behind the sight, so the gunner's view is clear.
                              _prim("TurretBody", "box", [0, -0.45, -1.3], [1.8, 0.7, 2.0], body),
                              {"name": "Gun",
                               "components": [{"type": "MouseLook_Ov", "axes": 2, "sensitivityY": 3,
                                               "holdMouseButton": 1}],
                               "children": [
                                   {"name": "Camera", "tag": "MainCamera",
                                    "components": camera},
                                   {"name": "Launcher", "tag": "MohematTag", "position": [0, 0, 2],
                                    "components": [{"type": "TankRocketLauncher_Ov"}]},
                                   {"name": "KheibarRail", "position": [0, 0, 2],
                                    "components": [{"type": "KheibarShooter",
                                                    "Missile": {"template": KHEIBAR}}]}]}]}]}


# ---------------------------------------------------------------- the frame's test scene

# One enemy of each radar kind, named by the radar's prefixes; the last two are off screen,
# behind on the left and ahead on the right.
HUD_TEST_ENEMIES = [("EnemyTankShooter1", "تانک", [-30, 1, 60]), ("Jeep1", "جیپ", [-12, 1, 45]),
                    ("landrover_Orvel1", "خودرو", [12, 1, 45]), ("Abrams1", "تانک سنگین", [30, 1, 60]),
                    ("uh601", "بالگرد", [0, 14, 80]), ("OrvelScudMissile1", "موشک اسکاد", [-20, 1, 95]),
                    ("Abrams2", "تانک سنگین", [-70, 1, -40]), ("uh602", "بالگرد", [80, 10, 30])]


def hud_test_scene():
    enemies = [{"name": name, "tag": "Enemy", "layer": "Enemy", "position": at,
                "components": [{"type": "EnemyHealth", "health": 100}, {"type": "LifeBar", "name": label},
                               {"type": "EnemyAutoRegister"}, {"type": "BoxCollider", "size": [2, 2, 3]}],
                "children": [_prim("Body", "box", [0, 0, 0], [2, 1.4, 3], [0.45, 0.4, 0.3, 1])]}
               for name, label, at in HUD_TEST_ENEMIES]
    # More than ten targets, so the stage is not won at once; bunkers have no radar icon.
    bunkers = [{"name": f"Bunker{i + 1}", "tag": "Enemy", "layer": "Enemy", "position": [x, 1, 160],
                "components": [{"type": "EnemyHealth", "health": 100}, {"type": "LifeBar", "name": "سنگر"},
                               {"type": "BoxCollider", "size": [4, 2, 4]}],
                "children": [_prim("Body", "box", [0, 0, 0], [4, 2, 4], [0.5, 0.48, 0.42, 1])]}
               for i, x in enumerate([-60, -30, 0, 30, 60])]
    ground = _prim("Ground", "plane", [0, 0, 0], [400, 1, 400], [0.42, 0.46, 0.3, 1])
    sun = {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.1}]}
    fps = {"name": "FrameRate", "components": [{"type": "FPS_GUI"}]}  # a test scene shows its frame rate
    return {"name": "hud_test", "objects": [frame_instance("stages_UI"), sun, ground, player([0, 0.6, 0]), *enemies, *bunkers,
                                            fps]}


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="Writes the stage frame's test scene.")
    parser.add_argument("--out", type=pathlib.Path, default=ROOT, help="folder that receives assets/...")
    out = parser.parse_args().out / "assets" / "scenes" / "hud_test.json"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(json.dumps(hud_test_scene(), ensure_ascii=False, indent=1) + "\n")
