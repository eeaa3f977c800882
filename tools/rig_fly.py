"""The player's aircraft (player kind "aircraft"): the launcher position's vehicle, with wings,
as the child of a mount that glides a flight route at a fixed height. The climb and descend
buttons move the vehicle itself (Altitude_Player on the mount), so the mount's glide and the
climb never fight over the height. The stage frame gets the two buttons and the height label.

A description's "player" of this kind names its flight:
    "flight": {"route": NAME, "height": H, "floor": LOW, "ceiling": HIGH, "speed": S}
the route one of the stage's flight routes ([x, z] points), flown at H; the climb stops past
HIGH and the descent past LOW (each can pass by one step).
"""
import stage_hud
from kit_templates import DARK, GREY, prim

MOUNT = "FlyMount"
LABEL = "AltitudeLabel"
CLIMB_SPEED = 20  # units per second
GUN_PITCH = (-35, 25)  # degrees below and above level the aircraft's gun can look
TEXT = [0.93, 0.95, 0.86, 1]


def altitude_text(height):
    """The label's text as the game writes it: seven significant digits, no trailing zeros."""
    return "%.7g" % height


def flight_of(desc, stage):
    f = desc.sub("flight", desc.get("flight")).keys(["route", "height", "floor", "ceiling"], ["speed"])
    name = f.get("route")
    route = stage.routes.get(name)
    if route is None or route["waypoints"]:
        f.fail(f"no flight route named '{name}' of [x, z] points", "route")
    height, floor, ceiling = f.number("height", low=1), f.number("floor", low=1), f.number("ceiling", low=1)
    if not floor < height < ceiling:
        f.fail(f"the height {height} must lie between the floor {floor} and the ceiling {ceiling}", "height")
    for x, z in route["points"]:
        ground = stage.on_ground(f, x, z, "route")
        if ground + 10 > floor:
            f.fail(f"the floor {floor} is not 10 above the ground ({round(ground, 1)}) at [{x}, {z}]", "floor")
    return {"points": [[x, height, z] for x, z in route["points"]], "height": height, "floor": floor,
            "ceiling": ceiling, "speed": f.number("speed", 12, low=1)}


def player(position, sky=None, desc=None, stage=None):
    flight = flight_of(desc, stage)
    vehicle = stage_hud.player([0, 0, 0], sky=sky)
    pitch_range(vehicle)
    vehicle["children"] += [prim("Wings", "box", [0, 0.2, -0.4], [9.0, 0.15, 1.8], GREY),
                            prim("Tail", "box", [0, 0.9, -2.2], [0.15, 1.4, 0.9], GREY),
                            prim("Engine", "capsule", [0, -0.5, 0], [0.9, 1.8, 0.9], DARK, rot=[90, 0, 0]),
                            # What the helicopters' rocket turrets turn toward.
                            {"name": "MySangar", "position": [0, 0, 0]}]
    return {"name": MOUNT, "position": [position[0], flight["height"], position[2]],
            "components": [{"type": "WaypointDrawer", "waypoints": flight["points"]},
                           {"type": "ShooterPathArray", "Istank": False, "IsAirPlane": True, "findNearRoad": True,
                            "moveSpeed": flight["speed"], "stopDistance": 15},
                           {"type": "Altitude_Player", "txt": f"{stage_hud.FRAME}/HUD/{LABEL}",
                            "MaxAltMojaz": flight["ceiling"], "MinAltMojaz": flight["floor"],
                            "speedALT": CLIMB_SPEED}],
            "children": [vehicle]}, flight


def pitch_range(tree):
    """The gun's pitch is held to GUN_PITCH (under the wings it cannot look far down)."""
    for c in tree.get("components", []):
        if c["type"] == "MouseLook_Ov" and c.get("axes") == 2:
            c["minimumY"], c["maximumY"] = GUN_PITCH
    for child in tree.get("children", []):
        pitch_range(child)


def rerooted(value):
    """References to the vehicle, now under the mount."""
    if isinstance(value, dict):
        return {k: rerooted(v) for k, v in value.items()}
    if isinstance(value, list):
        return [rerooted(v) for v in value]
    if isinstance(value, str) and (value == stage_hud.PLAYER or value.startswith(stage_hud.PLAYER + "/")):
        return f"{MOUNT}/{value}"
    return value


def button(name, op, label, y):
    return {"name": name, "components": [
        {"type": "RectTransform", "anchor_min": [1, 0], "anchor_max": [1, 0], "anchored_position": [-332, y],
         "size_delta": [112, 112]},
        {"type": "Image", "sprite": "button", "color": [1, 1, 1, 1]},
        {"type": "Button", "on_click": [{"target": MOUNT, "component": "Altitude_Player", "op": op}]}],
            "children": [{"name": name + "Label", "components": [
                {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
                {"type": "RtlText", "text": label, "font_size": 24, "color": TEXT, "alignment": 4}]}]}


def frame(instance, flight):
    """The stage frame of a flying stage: its references follow the vehicle under the mount,
    and the head-up display gets the climb and descend buttons and the height label."""
    instance["overrides"] = rerooted(instance["overrides"])
    hud = instance["overrides"].setdefault("HUD", {}).setdefault("children", [])
    hud += [button("Btn_UP_Altitude", "UP_Altitude", "بالا", 206),
            button("Btn_Down_Altitude", "Down_Altitude", "پایین", 80),
            {"name": LABEL, "components": [
                {"type": "RectTransform", "anchor_min": [1, 0], "anchor_max": [1, 0], "anchored_position": [-332, 290],
                 "size_delta": [150, 40]},
                {"type": "Text", "text": altitude_text(flight["height"]), "font_size": 26, "color": TEXT,
                 "alignment": 4}]}]
    return instance
