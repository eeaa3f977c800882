"""The player's rig of a driving stage: the hull "ShooterTankPowerFire" moves itself on the
drive pad's commands (`CarMoverOv`) and meets minefields and destinations with its trigger
volume (`Targets_Dest`); a view root rides on it (`CameraFollowWithTag`, no offset, no look
target), takes its heading (`FollowRotate`), and carries the joystick's turret and gun with
the "Camera" and the launchers.

player(...) is the rig; frame(...) points the stage frame at it and adds the drive pad. Both
are registered in tools/build_stages.py.
"""
import kit_drive
import stage_hud
from kit_templates import DARK, OLIVE, prim

VIEW = "PlayerView"
TURRET = VIEW + "/Turret"
GUN = TURRET + "/Gun"
CAMERA = GUN + "/Camera"
SPEED, TURN = 10, 45  # units a second forward or back, degrees a second turning


def player(position, sky, desc, stage):
    """The hull and the view root (two trees: the view is turned as the hull is, not with it)."""
    camera = [{"type": "Camera", "field_of_view": 60, "clear_flags": "skybox"}, {"type": "AudioListener"}]
    if sky is not None:
        camera.append({"type": "DynamicSky", **sky})
    hull = {"name": stage_hud.PLAYER, "tag": "Player", "position": position,
            "components": [{"type": "Rigidbody", "is_kinematic": True, "use_gravity": False},
                           # The volume the minefields and destinations meet, clear of the ground.
                           {"type": "BoxCollider", "is_trigger": True, "size": [3.0, 1.6, 5.0], "center": [0, 0.5, 0]},
                           {"type": "CarMoverOv", "object_to_move": stage_hud.PLAYER, "speed": SPEED, "turnspeed": TURN},
                           {"type": "Targets_Dest", "missile_explosion_effect": {"template": "effects/Blast"}},
                           {"type": "AudioSource", "play_on_awake": False},
                           # The sun keeps its height and turns with the vehicle.
                           {"type": "LightControllerOv"}],
            "children": [prim("Tracks", "box", [0, -0.15, 0], [3.0, 0.8, 5.2], DARK),
                         prim("Hull", "box", [0, 0.45, 0], [2.6, 0.6, 4.6], OLIVE),
                         prim("Glacis", "box", [0, 0.55, 2.35], [2.4, 0.3, 0.4], OLIVE, rot=[25, 0, 0])]}
    view = {"name": VIEW, "position": position,
            "components": [{"type": "CameraFollowWithTag", "objectToFollow": stage_hud.PLAYER, "tag_string": "Player"},
                           {"type": "FollowRotate", "go": stage_hud.PLAYER}],
            # On the desktop a drag with the right button held looks around, as on the launcher position.
            "children": [{"name": "Turret", "position": [0, 1.6, 0],
                          "components": [{"type": "MouseLook_Ov", "axes": 1, "sensitivityX": 3, "holdMouseButton": 1}],
                          "children": [
                # Behind the sight, so the gunner's view is clear.
                prim("TurretBody", "box", [0, -0.55, -1.1], [1.9, 0.7, 2.4], OLIVE),
                {"name": "Gun", "components": [{"type": "MouseLook_Ov", "axes": 2, "sensitivityY": 3, "holdMouseButton": 1}],
                 "children": [
                    {"name": "Camera", "tag": "MainCamera", "components": camera},
                    {"name": "Launcher", "tag": "MohematTag", "position": [0, 0, 2],
                     "components": [{"type": "TankRocketLauncher_Ov"}]},
                    {"name": "KheibarRail", "position": [0, 0, 2],
                     "components": [{"type": "KheibarShooter", "Missile": {"template": stage_hud.KHEIBAR}}]}]}]}]}
    return [hull, view], None


def repoint(value):
    """A path into the launcher position's turret, read as the same place on this rig."""
    if isinstance(value, dict):
        return {k: repoint(v) for k, v in value.items()}
    if isinstance(value, list):
        return [repoint(v) for v in value]
    if value == stage_hud.PLAYER_CAMERA:
        return CAMERA
    if isinstance(value, str) and (value + "/").startswith(stage_hud.PLAYER_TURRET + "/"):
        return TURRET + value[len(stage_hud.PLAYER_TURRET):]
    return value


def frame(frame, info=None):
    """The stage frame's camera, joystick and launcher paths on this rig, and the drive pad among
    the fire buttons (it goes off with them when the stage ends)."""
    frame["overrides"] = repoint(frame["overrides"])
    frame["overrides"].setdefault(stage_hud.BUTTONS, {}).setdefault("children", []).append(
        kit_drive.drive_pad(stage_hud.PLAYER))
    return frame
