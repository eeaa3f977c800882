"""What a driving stage adds to the kit: the minefield and its warning signs, the destination
markers the hull drives into, a gun bunker that counts as a target, the dug-in tank (the
gunnery kit's tank in a berm), and the drive pad of the stage frame.

templates() returns {"kind/Name": tree}; kit_templates.templates() takes them in.
minefield(...), destinations(...) and drive_pad() are the pieces tools/build_stages.py and
tools/rig_drive.py place.
"""
import kit_armour
import kit_templates as kit  # read when called: kit_templates takes this module in

EARTH = [0.45, 0.38, 0.27, 1]; WARNING = [0.95, 0.78, 0.1, 1]; WHITE = [0.95, 0.95, 0.92, 1]
MINEFIELD = "markers/Minefield"
MINE_SIGN = "markers/MineSign"
DESTINATION = "markers/Destination"
SIGN_EVERY = 10  # units between the warning signs round a minefield
FIELD_HEIGHT = 4  # of the volume, from the ground up: a hull cannot pass under or over it
PAD = ("Btn_Forward", "Btn_Backward", "Btn_Left", "Btn_Right", "Btn_Stop")


def templates():
    return {
        # The volume the hull must not enter: a static trigger over churned earth. The
        # builder sizes the volume and the patch to the area and rings it with signs.
        MINEFIELD: {"name": "meidane_Min", "components": [
            {"type": "BoxCollider", "is_trigger": True, "size": [10, FIELD_HEIGHT, 10], "center": [0, FIELD_HEIGHT / 2, 0]}],
            "children": [kit.prim("Patch", "box", [0, 0.03, 0], [10, 0.06, 10], [0.36, 0.3, 0.22, 1])]},
        # A post with a red warning board: a skull's place is taken by a white band.
        MINE_SIGN: {"name": "MineSign", "children": [
            kit.prim("Post", "cylinder", [0, 0.8, 0], [0.12, 0.8, 0.12], kit.DARK),
            kit.prim("Board", "box", [0, 1.6, 0], [0.9, 0.6, 0.05], kit.RED),
            kit.prim("Band", "box", [0, 1.6, -0.03], [0.7, 0.12, 0.02], WHITE)]},
        # Where the hull must go: a yellow ring on the ground with a flag, and a trigger the
        # hull's own volume meets. The sign turns to face the player.
        DESTINATION: {"name": "Target__", "components": [
            {"type": "BoxCollider", "is_trigger": True, "size": [8, 4, 8], "center": [0, 2, 0]}],
            "children": [kit.prim("Ring", "cylinder", [0, 0.05, 0], [8, 0.05, 8], WARNING),
                         kit.prim("Inner", "cylinder", [0, 0.07, 0], [6.5, 0.05, 6.5], kit.SAND),
                         kit.prim("Pole", "cylinder", [0, 3, 0], [0.15, 3, 0.15], kit.DARK),
                         {"name": "Flag", "position": [0, 5.3, 0], "components": [{"type": "LookAtWithTag"}],
                          "children": [kit.prim("Cloth", "box", [0.75, 0, 0], [1.5, 0.9, 0.05], WARNING)]}]},
        # A concrete gun post in the line: it counts as a target and has no radar icon.
        "structures/GunBunker": kit.target("GunBunker", [
            kit.prim("Dome", "sphere", [0, -0.4, 0], [6, 2.4, 6], [0.6, 0.58, 0.52, 1]),
            kit.prim("Slit", "box", [0, 0.0, 2.7], [2.4, 0.3, 0.6], kit.DARK),
            kit.prim("Gun", "cylinder", [0, 0.0, 3.3], [0.2, 0.8, 0.2], kit.DARK, rot=[90, 0, 0])],
            [6, 2.4, 6], 120, [], "سنگر", rounds=2),
        # A tank in its pit: an earth berm round the hull, the turret and gun above it. It does
        # not drive; the stage's tank commander gives it its turn to fire.
        "armour/DugInTank": kit.target("Abrams", kit.tank_model(kit.OLIVE) + berm(), [2.8, 2.0, 4.8], 100,
                                       [kit_armour.tank_gun(15), kit.HULL_DENTS], "تانک", rounds=2),
    }


def berm():
    return [kit.prim("BermFront", "box", [0, -0.5, 3.1], [4.2, 1.0, 1.2], EARTH),
            kit.prim("BermLeft", "box", [-2.1, -0.6, 0], [1.0, 0.8, 5.6], EARTH),
            kit.prim("BermRight", "box", [2.1, -0.6, 0], [1.0, 0.8, 5.6], EARTH)]


def minefield(centre, size, ground):
    """The volume over [w, d] around `centre` (x, z) and its signs every SIGN_EVERY units round
    the edge; `ground(x, z)` gives the height there."""
    (x, z), (w, d) = centre, size
    objects = [{"instance": MINEFIELD, "overrides": {
        "": {"position": [x, ground(x, z), z], "BoxCollider": {"size": [w, FIELD_HEIGHT, d]}},
        "Patch": {"scale": [w, 0.06, d]}}}]
    edge = []
    for i in range(max(1, round(w / SIGN_EVERY)) + 1):  # the near and far sides, facing out
        sx = round(x - w / 2 + w * i / max(1, round(w / SIGN_EVERY)), 2)
        edge += [(sx, z - d / 2, 180), (sx, z + d / 2, 0)]
    for i in range(1, max(1, round(d / SIGN_EVERY))):  # the left and right sides
        sz = round(z - d / 2 + d * i / max(1, round(d / SIGN_EVERY)), 2)
        edge += [(x - w / 2, sz, -90), (x + w / 2, sz, 90)]
    for sx, sz, yaw in edge:
        objects.append({"instance": MINE_SIGN, "overrides": {"": {
            "name": "MineSign", "position": [round(sx, 2), ground(sx, sz), round(sz, 2)], "rotation": [0, yaw, 0]}}})
    return objects


def destinations(points, player):
    """The markers "Target__1" ... in order, at [x, y, z] each, their flags turned to `player`."""
    return [{"instance": DESTINATION, "overrides": {"": {"name": f"Target__{i + 1}", "position": p},
                                                    "Flag": {"LookAtWithTag": {"TargetTag": player}}}}
            for i, p in enumerate(points)]


def pad_button(name, label, at, op, player):
    return {"name": name, "components": [
        {"type": "RectTransform", "anchor_min": [0.5, 0], "anchor_max": [0.5, 0], "anchored_position": at,
         "size_delta": [92, 76]},
        {"type": "Image", "sprite": "button", "color": [1, 1, 1, 0.9]},
        {"type": "Button", "on_click": [{"target": player, "component": "CarMoverOv", "op": op}]}],
        "children": [{"name": name + "Label", "components": [
            {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
            {"type": "RtlText", "text": label, "font_size": 24, "color": [0.93, 0.95, 0.86, 1], "alignment": 4}]}]}


def drive_pad(player):
    """Forward, back, left, right and stop for the `CarMoverOv` on `player`, in a cross right of
    the screen's middle: the left half belongs to the joystick, the right edge to the fire buttons."""
    return {"name": "DrivePad", "components": [
        {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]}],
        "children": [pad_button("Btn_Forward", "جلو", [230, 250], "go_forward", player),
                     pad_button("Btn_Left", "چپ", [130, 160], "rotate_left", player),
                     pad_button("Btn_Stop", "ایست", [230, 160], "stop_move", player),
                     pad_button("Btn_Right", "راست", [330, 160], "rotate_right", player),
                     pad_button("Btn_Backward", "عقب", [230, 70], "go_backward", player)]}
