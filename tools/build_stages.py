#!/usr/bin/env python3
"""Builds every stage from its description: assets/stages/stageN.json -> assets/scenes/stageN.json,
and the shared unit templates under assets/templates/<kind>/ (tools/kit_templates.py).

    python3 tools/build_stages.py [--out DIR] [--stages DIR]

DIR (default: the repository) receives assets/scenes/... and assets/templates/...; the
rebuild check builds into a temporary folder and compares. A description that names an
unknown template, places something off the terrain, has ten targets or fewer, or a route
of fewer than two points is refused with its file and field, and nothing is written.
The format is described in assets/stages/README.md.
"""
import argparse
import json
import math
import pathlib
import sys

import kit_drive
import kit_templates
import rig_drive
import rig_fly
import rig_foot
import stage_hud
import stage_tutorial
from stage_terrain import Ground, hash01

ROOT = pathlib.Path(__file__).resolve().parent.parent
STAGES = ROOT / "assets" / "stages"
ASPHALT = [0.22, 0.22, 0.24, 1]
MIN_TARGETS = 11  # the last ten targets never have to be destroyed, so a stage needs more

# Light, sky and fog by time of day; a description's own values win.
TIMES = {
    "day": {"sun": [50, -30], "intensity": 1.1, "colour": [1, 0.96, 0.86, 1], "ambient": [0.38, 0.4, 0.42, 1],
            "sky_top": [0.3, 0.5, 0.85, 1], "sky_horizon": [0.78, 0.84, 0.9, 1], "fog": [0.75, 0.8, 0.86, 1],
            "fog_range": [150, 520]},
    "dusk": {"sun": [12, -60], "intensity": 0.8, "colour": [1, 0.7, 0.45, 1], "ambient": [0.3, 0.26, 0.3, 1],
             "sky_top": [0.2, 0.22, 0.45, 1], "sky_horizon": [0.95, 0.6, 0.4, 1], "fog": [0.7, 0.5, 0.45, 1],
             "fog_range": [120, 450]},
    "dawn": {"sun": [10, 70], "intensity": 0.8, "colour": [1, 0.8, 0.6, 1], "ambient": [0.3, 0.3, 0.34, 1],
             "sky_top": [0.35, 0.45, 0.7, 1], "sky_horizon": [0.95, 0.75, 0.6, 1], "fog": [0.8, 0.72, 0.68, 1],
             "fog_range": [120, 450]},
    "night": {"sun": [40, 20], "intensity": 0.25, "colour": [0.6, 0.7, 1, 1], "ambient": [0.1, 0.12, 0.18, 1],
              "sky_top": [0.02, 0.03, 0.08, 1], "sky_horizon": [0.08, 0.1, 0.16, 1], "fog": [0.05, 0.06, 0.1, 1],
              "fog_range": [60, 300]},
}
PLAYER_KINDS = {"launcher position", "shore battery", "ship's battery", "drone operator", "on foot", "vehicle",
                "aircraft", "long-range launcher"}
# The rig of each kind the builder can make today: (position on the ground, sky, the player's
# description, the builder) -> (the player's tree or trees, what the kind's frame needs of it).
PLAYER_RIGS = {"launcher position": lambda at, sky, desc, stage: (stage_hud.player(at, sky=sky), None),
               "aircraft": rig_fly.player, "on foot": rig_foot.player, "vehicle": rig_drive.player}
# Kinds whose stage frame has controls of their own: (frame instance, the rig's info) -> instance.
PLAYER_FRAMES = {"aircraft": rig_fly.frame, "on foot": rig_foot.frame, "vehicle": rig_drive.frame}
SEA_TEMPLATE = "environment/Sea"
TREE_TEMPLATE = "structures/Tree"  # turned and sized at random as it grows (rotateRandomTree)


class Refused(Exception):
    pass


class Desc:
    """One description's fields, read strictly: every error names the file and the field."""

    def __init__(self, path, data, field=""):
        self.path, self.data, self.field = path, data, field

    def fail(self, what, key=None):
        if key is None:
            where = self.field
        elif isinstance(key, int):
            where = f"{self.field}[{key}]"
        else:
            where = f"{self.field}.{key}" if self.field else key
        raise Refused(f"{self.path}: {where or '(top)'}: {what}")

    def sub(self, key, value):
        field = f"{self.field}[{key}]" if isinstance(key, int) else (f"{self.field}.{key}" if self.field else key)
        return Desc(self.path, value, field)

    def keys(self, required, optional=()):
        if not isinstance(self.data, dict):
            self.fail("expected an object")
        for k in self.data:
            if k not in required and k not in optional:
                self.fail(f"unknown field (known: {', '.join(sorted([*required, *optional]))})", k)
        for k in required:
            if k not in self.data:
                self.fail("missing", k)
        return self

    def get(self, key, default=None):
        return self.data.get(key, default)

    def number(self, key, default=None, low=None):
        v = self.data.get(key, default)
        if not isinstance(v, (int, float)) or isinstance(v, bool):
            self.fail("expected a number", key)
        if low is not None and v < low:
            self.fail(f"must be at least {low}", key)
        return v

    def list(self, key, default=None):
        v = self.data.get(key, default)
        if not isinstance(v, list):
            self.fail("expected a list", key)
        return v

    def items(self, key):
        return [self.sub(key, None).sub(i, x) for i, x in enumerate(self.list(key, []))]


def yaw_towards(a, b):
    return round(math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])), 2)


def loop_points(d):
    """n points round an ellipse, counter-clockwise seen from above, starting at `turn` degrees."""
    loop = d.keys(["centre", "radii", "points"], ["turn"])
    (cx, cz), (rx, rz), n = loop.get("centre"), loop.get("radii"), loop.number("points", low=2)
    turn = math.radians(loop.number("turn", 0))
    return [[round(cx + rx * math.cos(turn + 2 * math.pi * i / n), 2),
             round(cz + rz * math.sin(turn + 2 * math.pi * i / n), 2)] for i in range(n)]


def path_points(d, dims=2):
    """A road's or route's points: listed, or a loop recipe; two at least."""
    if "loop" in d.data:
        pts, closed = loop_points(d.sub("loop", d.get("loop"))), True
    else:
        pts, closed = d.list("points", []), d.get("closed", False)
    if len(pts) < 2:
        d.fail(f"a route needs two points at least, has {len(pts)}", "points")
    for i, p in enumerate(pts):
        if not (isinstance(p, list) and len(p) == dims and all(isinstance(c, (int, float)) for c in p)):
            d.sub("points", None).sub(i, p).fail(f"expected [{'x, y, z' if dims == 3 else 'x, z'}]")
    return pts, closed


class StageBuilder:
    def __init__(self, path, data, catalogue):
        self.d = Desc(path, data)
        self.catalogue = catalogue  # template name -> tree
        self.objects = []
        self.numbers = {}  # instance name prefix -> count so far
        self.labels = {}   # bar label -> count so far
        self.targets = 0

    # ---- helpers
    def template(self, d, key="template"):
        name = d.get(key)
        if name not in self.catalogue:
            d.fail(f"unknown template '{name}'", key)
        return name

    def on_ground(self, d, x, z, key="at"):
        if not self.ground.inside(x, z):
            d.fail(f"[{x}, {z}] is off the terrain", key)
        return self.ground.height(x, z)

    def next_number(self, table, key):
        table[key] = table.get(key, 0) + 1
        return table[key]

    # ---- the parts of a stage
    def setting(self):
        s = self.d.sub("setting", self.d.get("setting", {})).keys(
            ["time"], ["sun", "intensity", "colour", "ambient", "sky_top", "sky_horizon", "fog", "fog_range"])
        if s.get("time") not in TIMES:
            s.fail(f"expected one of {', '.join(TIMES)}", "time")
        v = {**TIMES[s.get("time")], **{k: x for k, x in s.data.items() if k != "time"}}
        self.objects.append({"name": "Directional light", "rotation": [v["sun"][0], v["sun"][1], 0],
                             "components": [{"type": "Light", "intensity": v["intensity"], "color": v["colour"]}]})
        self.objects.append({"name": "Render Settings", "components": [{
            "type": "RenderSettings", "ambient_light": v["ambient"], "fog": True, "fog_color": v["fog"],
            "fog_mode": "linear", "fog_start_distance": v["fog_range"][0], "fog_end_distance": v["fog_range"][1],
            "sky_top_color": v["sky_top"], "sky_horizon_color": v["sky_horizon"]}]})
        # The player's camera clears to the time of day's sky, from its horizon up to its top.
        mid = [round((a + b) / 2, 4) for a, b in zip(v["sky_horizon"], v["sky_top"])]
        self.sky = {"horizonColor": v["sky_horizon"], "midColor": mid, "topColor": v["sky_top"]}
        # The screen fade every stage opens with.
        self.objects.append({"name": "FadeOut", "components": [{"type": "FadeOut"}]})

    def roads_and_routes(self):
        self.roads, self.routes = {}, {}
        for name, r in (self.d.get("roads") or {}).items():
            rd = self.d.sub("roads", None).sub(name, r)
            rd.keys(["width"], ["points", "loop", "closed"])
            pts, closed = path_points(rd)
            self.roads[name] = {"points": pts, "loop": closed, "width": rd.number("width", low=1)}
        for name, r in (self.d.get("routes") or {}).items():
            rd = self.d.sub("routes", None).sub(name, r)
            rd.keys([], ["points", "loop", "closed", "height", "waypoints", "ground"])
            if rd.get("waypoints"):  # objects to fly through, [x, y, z] each
                pts, closed = path_points(rd, dims=3)
            else:
                pts, closed = path_points(rd)
            self.routes[name] = {"points": pts, "loop": closed, "waypoints": bool(rd.get("waypoints")), "d": rd,
                                 "ground": rd.get("ground", False)}

    def terrain(self):
        t = self.d.sub("terrain", self.d.get("terrain"))
        t.keys(["size", "height", "corner", "resolution"], ["relief", "bowl", "pads", "layers", "sea", "refine"])
        if not isinstance(t.get("resolution"), int) or not 2 <= t.get("resolution") <= 513:
            t.fail("expected whole samples a side, 2 to 513", "resolution")
        t.number("height", low=1)
        if any(not isinstance(v, (int, float)) or v <= 0 for v in t.get("size")):
            t.fail("expected two positive extents", "size")
        if "relief" in t.data:
            t.sub("relief", t.get("relief")).keys(["seed", "height", "scale"], ["octaves"])
        if "bowl" in t.data:
            t.sub("bowl", t.get("bowl")).keys(["centre", "radii", "edge", "height"], ["seed"])
        for pad in t.items("pads"):
            pad.keys(["at", "radius"], ["height"])
        self.ground = Ground(t.data, list(self.roads.values()))
        for name, road in self.roads.items():
            for i, p in enumerate(road["points"]):
                self.on_ground(self.d.sub("roads", None).sub(name, None).sub("points", road["points"]), p[0], p[1], i)
        for name, route in self.routes.items():  # ground routes: heights above the terrain
            if route["ground"] and route["waypoints"]:
                pts = self.d.sub("routes", None).sub(name, None).sub("points", route["points"])
                route["points"] = [[x, round(self.on_ground(pts, x, z, i) + y, 3), z]
                                   for i, (x, y, z) in enumerate(route["points"])]
        components = [{"type": "Terrain", "size": [t.data["size"][0], t.data["height"], t.data["size"][1]],
                       "resolution": t.data["resolution"], "heights": self.ground.heights()}]
        if "refine" in t.data:  # finer ground to dig, the same surface (the engine cuts each cell)
            if not isinstance(t.get("refine"), int) or not 1 <= t.get("refine") <= 16:
                t.fail("expected whole cuts a cell, 1 to 16", "refine")
            components[0]["refine"] = t.get("refine")
        self.check_pit_samples(t)
        if t.get("layers") and stage_hud.engine_reads_layer_colours():
            components[0]["layer_colors"] = t.get("layers")
        # Craters where bullets and missiles land; edits last as long as the scene.
        components += [{"type": "TerrainCollider"}, {"type": "TerrainModifier"}, {"type": "DestroyTerrain"}]
        if (self.d.get("player") or {}).get("kind") == "on foot":  # the on-foot autoplay walks a navigation mesh
            components += [{"type": "NavMeshStatic"}, {"type": "NavMeshSurface", "agent_radius": 0.5}]
        self.objects.append({"name": "Terrain", "position": [t.data["corner"][0], 0, t.data["corner"][1]],
                             "components": components})
        if t.get("sea"):
            if SEA_TEMPLATE not in self.catalogue:
                t.fail(f"the sea needs the template {SEA_TEMPLATE}, which does not exist yet", "sea")
            centre = [t.data["corner"][0] + t.data["size"][0] / 2, t.data["corner"][1] + t.data["size"][1] / 2]
            self.objects.append({"instance": SEA_TEMPLATE,
                                 "overrides": {"": {"position": [centre[0], t.number("sea"), centre[1]]}}})

    def check_pit_samples(self, t):
        """A shell's pit must span two samples at least, or it digs a single spike: the pit's
        radius in samples as the engine rounds it (the field's samples over its x extent)."""
        samples = (t.data["resolution"] - 1) * t.data.get("refine", 1) + 1
        radius = kit_templates.SHELL_PIT["holeRadius"]
        reach = round(radius / t.data["size"][0] * samples)  # halves to even, as the engine does
        if reach < 2:
            t.fail(f"a shell's pit of {radius} units spans {reach} sample(s) of {samples} over "
                   f"{t.data['size'][0]} units; it needs 2: more samples or a refine", "resolution")

    def draw_roads(self):
        for name, road in self.roads.items():
            pts, segs = road["points"], []
            ys = [self.ground.height(*p) for p in pts]
            for k in range(len(pts) if road["loop"] else len(pts) - 1):
                a, b = pts[k], pts[(k + 1) % len(pts)]
                ya, yb = ys[k], ys[(k + 1) % len(pts)]
                run = math.dist(a, b)
                pitch = round(-math.degrees(math.atan2(yb - ya, run)), 2)
                length = round(math.hypot(run, yb - ya) + road["width"] * 0.5, 2)
                segs.append(kit_templates.prim(f"{name}_Seg{k}", "box",
                                               [round((a[0] + b[0]) / 2, 2), round((ya + yb) / 2 + 0.05, 3),
                                                round((a[1] + b[1]) / 2, 2)],
                                               [road["width"], 0.2, length], ASPHALT,
                                               rot=[pitch, yaw_towards(a, b), 0]))
            self.objects.append({"name": name, "components": [{"type": "RoadWaypoints", "waypoints": [
                [p[0], y, p[1]] for p, y in zip(pts, ys)]}], "children": segs})
        for name, route in self.routes.items():
            if route["waypoints"]:
                self.objects.append({"name": name, "children": [{"name": f"{name}_{i}", "position": p}
                                                                for i, p in enumerate(route["points"])]})
            else:  # a flight route: only its points (a helicopter flies them at its own height)
                self.objects.append({"name": name, "components": [{"type": "RoadWaypoints", "waypoints": [
                    [p[0], 0, p[1]] for p in route["points"]]}]})

    def player(self):
        p = self.d.sub("player", self.d.get("player")).keys(["kind", "at"], ["radar_units_per_pixel", "flight"])
        kind = p.get("kind")
        if kind not in PLAYER_KINDS:
            p.fail(f"unknown player kind '{kind}' (known: {', '.join(sorted(PLAYER_KINDS))})", "kind")
        if kind not in PLAYER_RIGS:
            p.fail(f"no player rig for '{kind}' yet", "kind")
        x, z = p.get("at")
        armed = self.d.get("armed", [])
        for i, b in enumerate(armed):
            if b not in stage_hud.UNARMED:
                self.d.sub("armed", armed).fail(f"'{b}' is not a button a stage arms ({', '.join(stage_hud.UNARMED)})", i)
        rig, info = PLAYER_RIGS[kind]([x, round(self.on_ground(p, x, z) + 0.6, 3), z], self.sky, p, self)
        frame = stage_hud.frame_instance(next_level=self.d.get("next", "StageBuy"), armed=armed,
                                         radar_units_per_pixel=p.get("radar_units_per_pixel", 1.25))
        self.objects.insert(0, PLAYER_FRAMES[kind](frame, info) if kind in PLAYER_FRAMES else frame)
        self.rig = rig if isinstance(rig, list) else [rig]
        self.objects += self.rig

    def buildings(self):
        for b in self.d.items("buildings"):
            b.keys(["template", "at"], ["name", "yaw"])
            tpl = self.template(b)
            x, z = b.get("at")
            name = b.get("name") or self.catalogue[tpl]["name"] + str(self.next_number(self.numbers, tpl))
            self.objects.append({"instance": tpl, "overrides": {"": {
                "name": name, "position": [x, self.on_ground(b, x, z), z], "rotation": [0, b.get("yaw", 0), 0]}}})

    def trees(self):
        """Trees, listed or scattered over an area by a seed. Every tree the kit places turns
        and sizes itself at random unless its group says `"turn": false`."""
        for g in self.d.items("trees"):
            g.keys([], ["at", "area", "count", "seed", "template", "turn"])
            tpl = self.template(g) if "template" in g.data else TREE_TEMPLATE
            if all(c["type"] != "rotateRandomTree" for c in self.catalogue[tpl].get("components", [])):
                g.fail(f"'{tpl}' is not a tree (trees grow by rotateRandomTree)", "template")
            if ("at" in g.data) == ("area" in g.data):
                g.fail("give the trees' places: at [[x, z]...] or an area")
            if "at" in g.data:
                spots = [(g.sub("at", None), i, p) for i, p in enumerate(g.list("at"))]
            else:
                area = g.sub("area", g.get("area")).keys(["centre", "size"])
                (cx, cz), (w, dz) = area.get("centre"), area.get("size")
                count, seed = g.number("count", low=1), g.number("seed", 1)
                spots = [(area, "size", [round(cx + (hash01(i, 0, seed) - 0.5) * w, 2),
                                         round(cz + (hash01(i, 1, seed) - 0.5) * dz, 2)]) for i in range(count)]
            turn = g.get("turn", True)
            if not isinstance(turn, bool):
                g.fail("expected true or false", "turn")
            base = self.catalogue[tpl]["name"]
            for where, key, (x, z) in spots:
                root = {"name": base + str(self.next_number(self.numbers, tpl)),
                        "position": [x, self.on_ground(where, x, z, key), z]}
                if not turn:
                    root["rotateRandomTree"] = {"enabled": False}
                self.objects.append({"instance": tpl, "overrides": {"": root}})

    def barrels(self):
        """Fuel barrels, each with its own fireball beside it (the barrel's blast plays it)."""
        for i, at in enumerate(self.d.get("barrels", [])):
            x, z = at
            y = self.on_ground(self.d.sub("barrels", None), x, z, i)
            name = f"FuelBarrel{i + 1}"
            self.objects.append({"instance": "effects/BarrelBlast",
                                 "overrides": {"": {"name": name + "_Blast", "position": [x, y, z]}}})
            self.objects.append({"instance": "structures/FuelBarrel", "overrides": {"": {
                "name": name, "position": [x, round(y + 0.8, 3), z], "ExplosiveObject": {"explosionEffect": name + "_Blast"}}}})

    def targets_of(self, g):
        g.keys(["template", "count"], ["road", "route", "area", "start", "every", "height", "name", "face",
                                       "overrides", "cycle", "seed"])
        tpl = self.template(g)
        tree = self.catalogue[tpl]
        count = g.number("count", low=1)
        kinds = {c["type"] for c in tree.get("components", [])}
        where = [k for k in ("road", "route", "area") if k in g.data]
        if len(where) != 1:
            g.fail("give one placement: road, route or area")
        prefix = g.get("name") or tree["name"]
        label = next(c["name"] for c in tree["components"] if c["type"] == "LifeBar")
        cycle = g.get("cycle", [])
        for i in range(count):
            root = {"name": f"{prefix}{self.next_number(self.numbers, prefix)}",
                    "LifeBar": {"name": f"{label} {self.next_number(self.labels, label)}"}}
            root.update(self.place(g, where[0], kinds, i))
            if cycle:
                root.update(cycle[i % len(cycle)])
            overrides = {"": root}
            for path, value in (g.get("overrides") or {}).items():
                overrides.setdefault(path, {}).update(value)
            self.objects.append({"instance": tpl, "overrides": overrides})
            self.targets += 1

    def place(self, g, where, kinds, i):
        start, every = g.get("start", 0), g.get("every", 1)
        if where == "road":
            name = g.get("road")
            if name not in self.roads:
                g.fail(f"no road named '{name}'", "road")
            if "TankPathArray" not in kinds:
                g.fail("this template does not drive on roads", "road")
            pts = self.roads[name]["points"]
            a, b = pts[(start + every * i) % len(pts)], pts[(start + every * i + 1) % len(pts)]
            y = self.on_ground(g, a[0], a[1], "road")
            return {"position": [a[0], round(y + 1, 3), a[1]], "rotation": [0, yaw_towards(a, b), 0],
                    "TankPathArray": {"RoadForMove": name}}
        if where == "route":
            name = g.get("route")
            if name not in self.routes:
                g.fail(f"no route named '{name}'", "route")
            route = self.routes[name]
            pts, k = route["points"], (start + every * i) % len(route["points"])
            if "MoveToWaypoint" in kinds and route["waypoints"]:
                order = [(k + n) % len(pts) for n in range(len(pts))]
                p = pts[(k - 1) % len(pts)]
                for c in (p, pts[k]):
                    self.on_ground(g, c[0], c[2], "route")
                return {"position": p, "rotation": [0, yaw_towards([p[0], p[2]], [pts[k][0], pts[k][2]]), 0],
                        "MoveToWaypoint": {"waypoints": [f"{name}/{name}_{n}" for n in order]}}
            if "AirplaneAI" in kinds and route["waypoints"]:  # its own copy of the points, from the next one on
                p = pts[(k - 1) % len(pts)]
                for c in (p, pts[k]):
                    self.on_ground(g, c[0], c[2], "route")
                return {"position": p, "rotation": [0, yaw_towards([p[0], p[2]], [pts[k][0], pts[k][2]]), 0],
                        "AirplaneAI": {"path": [pts[(k + n) % len(pts)] for n in range(len(pts))]}}
            if "heliPathArray" in kinds and not route["waypoints"]:
                height = g.number("height", low=1)
                a, b = pts[k], pts[(k + 1) % len(pts)]
                if self.on_ground(g, a[0], a[1], "route") + 5 > height:
                    g.fail(f"flies at {height}, into the ground at [{a[0]}, {a[1]}]", "height")
                return {"position": [a[0], height, a[1]], "rotation": [0, yaw_towards(a, b), 0],
                        "heliPathArray": {"RoadForMove": name, "heightOffset": height}}
            g.fail("this template does not fly that kind of route", "route")
        # An area: a seeded scatter over a rectangle, facing a point (the player by default).
        area = g.sub("area", g.get("area")).keys(["centre", "size"], ["rows"])
        (cx, cz), (w, dz) = area.get("centre"), area.get("size")
        cols = max(1, math.ceil(math.sqrt(g.get("count") * w / max(dz, 1))))
        rows = math.ceil(g.get("count") / cols)
        jitter = 0.3 * min(w / cols, dz / rows)
        sx = cx - w / 2 + (i % cols + 0.5) * w / cols + (self.rand(g, i, 0) - 0.5) * 2 * jitter
        sz = cz - dz / 2 + (i // cols + 0.5) * dz / rows + (self.rand(g, i, 1) - 0.5) * 2 * jitter
        sx, sz = round(sx, 2), round(sz, 2)
        fx, fz = g.get("face", self.d.get("player")["at"])
        y = round(self.on_ground(g, sx, sz, "area") + 1, 3)
        placed = {"position": [sx, y, sz], "rotation": [0, yaw_towards([sx, sz], [fx, fz]), 0]}
        # Flying over the area: a fighter's zone (its centre the area's at that height), or
        # helicopters holding one.
        if "FighterAI" in kinds or "height" in g.data:
            height = g.number("height", low=1)
            if height < y + 5:
                g.fail(f"flies at {height}, into the ground at [{sx}, {sz}]", "height")
            placed["position"][1] = height
            if "FighterAI" in kinds:
                placed["FighterAI"] = {"centerPoint": [cx, height, cz]}
        return placed

    @staticmethod
    def rand(g, i, axis):
        """0..1, the same for the same group seed, instance and axis."""
        return hash01(i, axis, g.get("seed", 1))

    def links(self):
        """The ways up for the on-foot autoplay (it reads them from the description): checked
        here, nothing built."""
        for link in self.d.items("links"):
            link.keys(["kind", "from", "to", "height"])
            if link.get("kind") not in ("elevator", "platform", "ledge"):
                link.fail("expected elevator, platform or ledge", "kind")
            for end in ("from", "to"):
                x, z = link.get(end)
                self.on_ground(link, x, z, end)
    def spawners(self):
        """Spawners at a place and height, holding the waypoint route their waves fly."""
        for sp in self.d.items("spawners"):
            sp.keys(["template", "at", "height"], ["route", "name", "overrides"])
            tpl = self.template(sp)
            x, z = sp.get("at")
            ground = self.on_ground(sp, x, z)
            name = sp.get("name") or self.catalogue[tpl]["name"] + str(self.next_number(self.numbers, tpl))
            root = {"name": name, "position": [x, round(ground + sp.number("height", low=0), 3), z]}
            if "route" in sp.data:  # the waves fly it; without one, they find their own way (tanks, a road)
                r, route = sp.get("route"), self.routes.get(sp.get("route"))
                if route is None or not route["waypoints"]:
                    sp.fail(f"no waypoint route named '{r}'", "route")
                root["MoveToWaypoint"] = {"waypoints": [f"{r}/{r}_{n}" for n in range(len(route["points"]))]}
            overrides = {"": root}
            for path, value in (sp.get("overrides") or {}).items():
                overrides.setdefault(path, {}).update(value)
            self.objects.append({"instance": tpl, "overrides": overrides})

    def commanders(self):
        """Stage-wide fire commanders (a tank gunnery commander, a launcher commander)."""
        for c in self.d.items("commanders"):
            c.keys(["template"], ["overrides"])
            self.objects.append({"instance": self.template(c), "overrides": c.get("overrides") or {}})

    def countdown(self):
        seconds = self.d.get("countdown")
        if seconds is None:
            return
        if not isinstance(seconds, int) or seconds < 1:
            self.d.fail("expected whole seconds, at least 1", "countdown")
        hud = self.objects[0]["overrides"].setdefault("HUD", {}).setdefault("children", [])
        hud.append({"name": "Countdown", "components": [
            # Under the elapsed clock ("StatusTimer"), anchored as it is.
            {"type": "RectTransform", "anchor_min": [1, 1], "anchor_max": [1, 1], "anchored_position": [-641, -84],
             "size_delta": [160, 46]},
            {"type": "Text", "text": str(seconds), "font_size": 30, "alignment": 4},
            {"type": "TimerDownCounter", "MinCount": 0, "MaxCount": seconds, "StartRedNumber": 10}]})

    def minefield(self):
        for m in self.d.items("minefield"):
            m.keys(["centre", "size"])
            (x, z), (w, dz) = m.get("centre"), m.get("size")
            for cx in (x - w / 2, x + w / 2):
                for cz in (z - dz / 2, z + dz / 2):
                    self.on_ground(m, cx, cz, "size")
            self.objects += kit_drive.minefield([x, z], [w, dz], lambda sx, sz: self.ground.height(sx, sz))

    def destinations(self):
        """The markers the player drives to in turn; the last one ends the stage."""
        points = self.d.get("destinations")
        if points is None:
            return
        dest = next((c for o in self.rig for c in o.get("components", []) if c["type"] == "Targets_Dest"), None)
        if dest is None:
            self.d.fail("this player kind does not drive to destinations", "destinations")
        d = self.d.sub("destinations", points)
        at = [[x, self.on_ground(d, x, z, i), z] for i, (x, z) in enumerate(points)]
        self.objects += kit_drive.destinations(at, stage_hud.PLAYER)
        dest["Maghsadan"] = [f"Target__{i + 1}" for i in range(len(at))]

    def build(self):
        self.d.keys(["stage", "about", "setting", "terrain", "player", "targets"],
                    ["roads", "routes", "buildings", "trees", "barrels", "countdown", "minefield", "destinations",
                     "armed", "next", "tutorial", "links", "spawners", "commanders"])
        self.roads_and_routes()
        self.setting()
        self.terrain()
        self.player()
        self.links()
        self.draw_roads()
        self.buildings()
        self.trees()
        for g in self.d.items("targets"):
            self.targets_of(g)
        if self.targets < MIN_TARGETS:
            self.d.fail(f"{self.targets} targets; a stage needs more than ten", "targets")
        self.barrels()
        self.spawners()
        self.commanders()
        self.countdown()
        self.minefield()
        self.destinations()
        if self.d.get("tutorial", False) is not False:
            if self.d.get("tutorial") is not True:
                self.d.fail("expected true or false", "tutorial")
            self.objects += stage_tutorial.tutorial()
        return {"name": f"stage{self.d.get('stage')}", "objects": self.objects}


def catalogue():
    """Every template a description may name: the kit's own and those already stored."""
    known = dict(kit_templates.templates())
    for path in (ROOT / "assets" / "templates").glob("*/*.json"):
        name = f"{path.parent.name}/{path.stem}"
        if name not in known:
            known[name] = json.loads(path.read_text())
    return known


def descriptions(folder=STAGES):
    return sorted((p for p in folder.glob("stage*.json") if p.stem[5:].isdigit()), key=lambda p: int(p.stem[5:]))


def scene_names():
    """The stage scenes, for the build list."""
    return [p.stem for p in descriptions()]


def build_all(folder=STAGES):
    known = catalogue()
    scenes = {}
    for path in descriptions(folder):
        shown = path.relative_to(ROOT) if path.is_relative_to(ROOT) else path
        try:
            data = json.loads(path.read_text())
        except json.JSONDecodeError as e:
            raise Refused(f"{shown}: not JSON: {e}")
        if data.get("stage") != int(path.stem[5:]):
            raise Refused(f"{shown}: stage: the file of stage {path.stem[5:]} says {data.get('stage')}")
        try:
            scenes[path.stem] = StageBuilder(shown, data, known).build()
        except (TypeError, ValueError, KeyError, IndexError, AttributeError) as e:
            raise Refused(f"{shown}: malformed description ({type(e).__name__}: {e})")
    return scenes


HEIGHTS_MARK = "@heights@"
_STRING = json.encoder.encode_basestring  # ensure_ascii=False, as the other generators write
_SCALARS = {True: "true", False: "false", None: "null"}


def _dump(value, pad, out):
    """Appends `value` as json.dumps(indent=1, ensure_ascii=False) writes it, `pad` being the
    line break and indent of its level; several times faster than json's own indenting writer."""
    kind = type(value)
    if kind is str:
        out.append(_STRING(value))
    elif kind is float or kind is int:
        out.append(repr(value) if kind is int or math.isfinite(value) else json.dumps(value))
    elif kind is dict:
        if not value:
            out.append("{}")
            return
        inner = pad + " "
        lead = "{" + inner
        for k, v in value.items():
            out.append(lead + _STRING(k if type(k) is str else json.dumps(k).strip('"')) + ": ")
            _dump(v, inner, out)
            lead = "," + inner
        out.append(pad + "}")
    elif kind is list or kind is tuple:
        if not value:
            out.append("[]")
            return
        inner = pad + " "
        if all(type(v) is float or type(v) is int for v in value) and all(-math.inf < v < math.inf for v in value):
            out.append("[" + inner + ("," + inner).join(map(repr, value)) + pad + "]")
            return
        lead = "[" + inner
        for v in value:
            out.append(lead)
            _dump(v, inner, out)
            lead = "," + inner
        out.append(pad + "]")
    elif value is True or value is False or value is None:
        out.append(_SCALARS[value])
    else:
        # Anything rarer (subclasses of the kinds above): json's own way, indented to this level.
        out.append(json.dumps(value, ensure_ascii=False, indent=1).replace("\n", pad))


def dumps(data):
    out = []
    _dump(data, "\n", out)
    return "".join(out)


def write(path, data, heights=None):
    """One field a line, as the other generators write; a terrain's heights one grid row a line."""
    path.parent.mkdir(parents=True, exist_ok=True)
    text = dumps(data) + "\n"
    if heights is not None:
        n = int(round(len(heights) ** 0.5))
        rows = ",\n".join(json.dumps(heights[j * n:(j + 1) * n], separators=(",", ":"))[1:-1] for j in range(n))
        text = text.replace(json.dumps(HEIGHTS_MARK), "[\n" + rows + "\n]", 1)
    path.write_text(text)


def write_scene(path, scene):
    terrain = next((c for o in scene["objects"] for c in o.get("components", []) if c["type"] == "Terrain"), None)
    if terrain is None:
        return write(path, scene)
    heights, terrain["heights"] = terrain["heights"], HEIGHTS_MARK
    write(path, scene, heights)
    terrain["heights"] = heights


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=ROOT, help="folder that receives assets/...")
    parser.add_argument("--stages", type=pathlib.Path, default=STAGES, help="folder of the descriptions")
    args = parser.parse_args()
    out = args.out
    try:
        scenes = build_all(args.stages.resolve())
    except Refused as e:
        print(f"build_stages: {e}", file=sys.stderr)
        return 1
    for name, tree in kit_templates.templates().items():
        write(out / "assets" / "templates" / f"{name}.json", tree)
    for name, scene in scenes.items():
        write_scene(out / "assets" / "scenes" / f"{name}.json", scene)
    return 0


if __name__ == "__main__":
    sys.exit(main())
