"""Writes stage 1: assets/scenes/stage1.json and its projectile templates.

Run from anywhere: python3 tools/gen_stage1.py
"""
import json
import os
import pathlib

import stage_hud

ROOT = str(pathlib.Path(__file__).resolve().parent.parent / "assets")

def prim(name, mesh, pos, scale, tint):
    return {"name": name, "position": pos, "scale": scale,
            "components": [{"type": "MeshRenderer", "mesh": mesh, "material": "default", "tint": tint}]}

OLIVE = [0.35, 0.4, 0.22, 1]; SAND = [0.7, 0.62, 0.42, 1]; DARK = [0.2, 0.22, 0.2, 1]; RED = [0.7, 0.15, 0.1, 1]

def tank_model(tint):
    return [prim("Hull", "box", [0, 0, 0], [2.4, 1.0, 4.0], tint),
            prim("Turret", "box", [0, 0.75, -0.3], [1.5, 0.6, 1.8], tint),
            prim("Barrel", "cylinder", [0, 0.8, 1.4], [0.2, 1.2, 0.2], DARK)]

def truck_model():
    return [prim("Cargo", "box", [0, 0.2, -0.6], [2.2, 1.6, 3.0], SAND),
            prim("Cab", "box", [0, 0, 1.5], [2.0, 1.2, 1.2], OLIVE),
            prim("Wheels", "box", [0, -0.7, 0], [2.4, 0.4, 3.8], DARK)]

def heli_model():
    return [prim("Body", "capsule", [0, 0, 0], [1.4, 1.4, 3.2], OLIVE),
            prim("Tail", "box", [0, 0.2, -2.6], [0.3, 0.3, 2.6], OLIVE),
            prim("Rotor", "box", [0, 0.9, 0], [6.0, 0.05, 0.3], DARK)]

def enemy(name, label, pos, model, size, health, extra=None, rot=None):
    comps = [{"type": "EnemyHealth", "health": health},
             {"type": "LifeBar", "name": label},
             {"type": "EnemyAutoRegister"},
             {"type": "BoxCollider", "size": size}]
    comps += extra or []
    o = {"name": name, "tag": "Enemy", "position": pos, "components": comps, "children": model}
    if rot: o["rotation"] = rot
    return o

def route(name, points):
    return {"name": name, "children": [{"name": f"{name}_{i}", "position": p} for i, p in enumerate(points)]}

objects = [
    stage_hud.frame_instance(next_level="StageBuy"),
    {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.1}]},
    {"name": "Terrain", "position": [-100, 0, -40],
     "components": [{"type": "Terrain", "size": [200, 20, 200], "resolution": 33},
                    {"type": "TerrainCollider"}]},
    {"name": "ShooterTankPowerFire", "tag": "Player", "position": [0, 0.6, -8],
     "components": [{"type": "AudioSource", "play_on_awake": False}],
     "children": tank_model([0.3, 0.35, 0.25, 1]) [:1] + [
         {"name": "Turret", "position": [0, 1.6, 0],
          "children": [
              prim("TurretBody", "box", [0, -0.4, -0.4], [1.8, 0.7, 2.0], [0.3, 0.35, 0.25, 1]),
              {"name": "Gun", "children": [
                  {"name": "Main Camera", "tag": "MainCamera",
                   "components": [{"type": "Camera", "field_of_view": 60, "clear_flags": "skybox"},
                                  {"type": "AudioListener"}]},
                  {"name": "Launcher", "tag": "MohematTag", "position": [0, 0, 2],
                   "components": [{"type": "TankRocketLauncher_Ov"}]},
                  {"name": "KheibarRail", "position": [0, 0, 2],
                   "components": [{"type": "KheibarShooter", "Missile": {"template": "stage1/Kheibar"}}]},
              ]}]}]},
    *stage_hud.frame_objects(),
]

n = 0
def label(kind):
    global n
    n += 1
    return f"{kind} {n}"

for i, (x, z) in enumerate([(-36, 34), (-24, 40), (-12, 46), (0, 52), (12, 46), (24, 40), (36, 34)]):
    objects.append(enemy(f"Truck{i+1}", label("کامیون"), [x, 1.2, z], truck_model(), [2.4, 2.4, 4.2], 50))
for i, (x, z) in enumerate([(-30, 62), (-10, 70), (10, 70), (30, 62)]):
    objects.append(enemy(f"Tank{i+1}", label("تانک"), [x, 1.0, z], tank_model(OLIVE), [2.6, 2.2, 4.4], 100,
                         rot=[0, 180, 0]))
for i, (x, y, z) in enumerate([(-40, 16, 85), (-20, 14, 80), (0, 18, 90), (20, 14, 80), (40, 16, 85)]):
    objects.append(enemy(f"Helicopter{i+1}", label("بالگرد"), [x, y, z], heli_model(), [2.0, 2.0, 4.0], 100))
for i, (x, z) in enumerate([(-6, 36), (6, 36)]):
    objects.append({"name": f"FuelBarrel{i+1}", "tag": "barrel", "position": [x, 0.8, z],
                    "components": [{"type": "BoxCollider", "size": [1, 1.6, 1]}],
                    "children": [prim("Drum", "cylinder", [0, 0, 0], [1, 0.8, 1], RED)]})

scene = {"name": "stage1", "objects": objects}
json.dump(scene, open(f"{ROOT}/scenes/stage1.json", "w"), ensure_ascii=False, indent=1)

def projectile(name, tag, mesh, scale, tint, radius, extra=()):
    return {"name": name, "tag": tag,
            "components": [{"type": "Rigidbody", "use_gravity": False, "collision_detection": 1},
                           {"type": "SphereCollider", "radius": radius},
                           {"type": "DamageHealth"}, *extra],
            "children": [prim("Shape", mesh, [0, 0, 0], scale, tint)]}

for tpl in [projectile("Rocket", "Missile", "capsule", [0.3, 0.3, 1.2], [0.8, 0.8, 0.75, 1], 0.5),
            projectile("GunRound", "Bullet", "sphere", [0.15, 0.15, 0.15], [1, 0.85, 0.3, 1], 0.2),
            projectile("Kheibar", "Missile", "capsule", [0.4, 0.4, 1.6], [0.9, 0.9, 0.9, 1], 0.6,
                       [{"type": "newHomingKheibarShekan", "enabled": False}])]:
    json.dump(tpl, open(f"{ROOT}/templates/stage1/{tpl['name']}.json", "w"), ensure_ascii=False, indent=1)
