#!/usr/bin/env python3
"""Writes the menu scenes, their widget templates and the build list.

Run from the repository root: python3 tools/gen_menu_scenes.py
Outputs assets/build.json, assets/scenes/*.json (all but BrickBall.json),
assets/templates/ui/*.json and the menus' texture, clip and video recipes. The output depends only on this file.

Layout is for a 1280x720 canvas (the canvas scales it to the screen); x runs right,
y up, from the screen's centre. Persian screens read right to left, so lists start at
the right.
"""
import argparse
import json
import pathlib

import build_stages

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"

# Build index 8 is the splash: the start-up loader loads it by number.
MENUS = ["Startup", "MY_UI", "StageBuy", "StageBuy_Final", "stages_UI", "rahnama", "sazandegan",
         "about_us", "Splash", "Pause_scene", "GraphicSetting", "Anti Missile", "BrickBall",
         "stage_list_12", "stage_list_9", "Stage_1"]
# What the older lists load: "stage_" + N of the twelve-stage list (its "stage_1" is
# "Stage_1" above, as scene names ignore case) and "Stage__" + N of the nine-stage list.
TWELVE_STAGES = [f"stage_{n}" for n in range(2, 13)]
NINE_STAGES = [f"Stage__{n}" for n in [*range(1, 10), 100, 200]]
# Scenes with files of their own: the mini-game, the stage test, the rendering demo, the
# stage frame's test scene and the stages the stage builder makes ("stage" + N).
OTHER_SCENES = ["stage_test", "render_demo", "hud_test", *build_stages.scene_names()]
BUILD = MENUS + TWELVE_STAGES + NINE_STAGES + OTHER_SCENES
WRITTEN_ELSEWHERE = {"BrickBall", *OTHER_SCENES}

# ---------------------------------------------------------------- style
TEXT = [0.93, 0.95, 0.86, 1]
ACCENT = [0.95, 0.78, 0.32, 1]
MUTED = [0.68, 0.74, 0.6, 1]
BUTTON = [0.33, 0.42, 0.26, 1]
BUTTON_HOT = [0.62, 0.38, 0.16, 1]
PANEL = [0.12, 0.16, 0.1, 0.92]
DIM = [0, 0, 0, 0.6]
GREY = [0.5, 0.5, 0.5, 1]
OVERLAY = [0.05, 0.07, 0.04, 0.96]

TITLE, HEADING, BUTTON_TEXT, BODY, SMALL = 64, 40, 30, 26, 20
RIGHT, CENTER = 5, 4  # RtlText alignment: the middle-right and middle-centre anchors


def rect(pos=(0, 0), size=(100, 100), stretch=False, inset=0):
    if stretch:
        return {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
                "anchored_position": [0, 0], "size_delta": [-2 * inset, -2 * inset]}
    return {"type": "RectTransform", "anchored_position": list(pos), "size_delta": list(size)}


def obj(name, components=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def rtl(value, size=BODY, color=TEXT, align=CENTER, **extra):
    c = {"type": "RtlText", "text": value, "font_size": size, "color": color, "alignment": align}
    c.update(extra)
    return c


def shown(active):
    return {} if active else {"active": False}


def text(name, value, pos=(0, 0), box=(400, 50), size=BODY, color=TEXT, align=CENTER, stretch=False, active=True):
    return obj(name, [rect(pos, box, stretch), rtl(value, size, color, align)], **shown(active))


def image(name, sprite, color, pos=(0, 0), size=(100, 100), children=None, stretch=False, active=True, **fields):
    c = {"type": "Image", "sprite": sprite, "color": color}
    c.update(fields)
    return obj(name, [rect(pos, size, stretch), c], children, **shown(active))


def call(target, op, arg=None, component=None):
    entry = {"target": target}
    if component:
        entry["component"] = component
    entry["op"] = op
    if arg is not None:
        entry["arg"] = arg
    return entry


def instance(template, name, overrides, **extra):
    o = {"instance": f"ui/{template}", "name": name}
    o.update(extra)
    o["overrides"] = overrides
    return o


def button(name, label, pos, clicks, size=None, color=None, font=None, interactable=True, **extra):
    root = {"RectTransform": {"anchored_position": list(pos)}, "Button": {"on_click": clicks}}
    if size:
        root["RectTransform"]["size_delta"] = list(size)
    if color:
        root["Image"] = {"color": color}
    if not interactable:
        root["Button"]["interactable"] = False
    label_fields = {"text": label}
    if font:
        label_fields["font_size"] = font
    return instance("menu_button", name, {"": root, "Label": {"RtlText": label_fields}}, **extra)


def canvas(children, **fields):
    return obj("Canvas", [{"type": "Canvas", **fields}], [image("Background", "ui_background", [1, 1, 1, 1], stretch=True,
                                                      raycast_target=False)] + children, layer="UI")


def scene(name, objects):
    # A click anywhere on the menus beeps (the listener is made by the first, and kept).
    beep = obj("ButtonBeep", [{"type": "GlobalButtonBeep", "beepSound": "ui_click"}])
    # Behind the panels the camera clears to the simple sky.
    camera = obj("Main Camera", [{"type": "Camera"}, {"type": "SimpleSky"}], tag="MainCamera", position=[0, 1, -10])
    return {"name": name, "objects": [camera, beep] + objects}


def overlay():
    """The loading overlay: the first copy stays for the whole run, later ones remove themselves."""
    return obj("LoadingOverlay", [{"type": "Canvas", "sort_order": 100},
                                  {"type": "LoadingScreen46", "loadingScreenImage": "LoadingOverlay/ImageLS"}],
               [image("ImageLS", "white", OVERLAY, stretch=True, active=False, children=[
                   text("Label", "در حال بارگذاری...", (0, 0), (600, 80), HEADING, ACCENT)])], layer="UI")


def menu_component():
    return obj("Menu", [{"type": "NewBehaviourScript1"}])


# The first-run amounts of the store (the full reset's), one template for every screen that
# holds the stock manager: start-up runs the first-run set-up with it before any stage.
FIRST_RUN = {"firstCoin": 2000, "bulletsN": 500, "rocketsN": 60, "missilesN": 40, "droneN": 5, "kheibarN": 20,
             "khordadN": 10}


def stock_manager(fields=None):
    return instance("stock_manager", "WeaponeList", {"": {"weaponeCounter": fields}} if fields else {})


def back_button(pos=(-540, 320)):
    return button("Btn_back", "بازگشت", pos, [call("Menu", "Btn_main_munu_in_Stages", component="NewBehaviourScript1")],
                  size=(180, 56))


# ---------------------------------------------------------------- templates
# References inside a template are paths from its root: "." is the root itself.
def templates():
    # Every menu button glows softly, grows a little when pressed, and now and then a light
    # streak crosses its face (the button masks it). The streak is taller than the button:
    # its path is 0.6 of its own width and height, wide enough to cross the face.
    shine = obj("Shine", [rect((0, 0), (70, 600)),
                          {"type": "Image", "sprite": "ui_shine", "color": [1, 1, 1, 0], "raycast_target": False},
                          {"type": "ShineImageSweep", "direction": [1, 0], "speed": 900, "repeatDelay": 3.5,
                           "maxAlpha": 0.35, "fadeWidth": 110}])
    menu_button = obj("MenuButton", [rect((0, 0), (340, 64)), {"type": "Image", "sprite": "ui_button", "color": BUTTON},
                                     {"type": "Button", "on_click": []}, {"type": "Mask"},
                                     {"type": "ButtonGlowPulse", "pulseSpeed": 1.5, "maxGlow": 0.12},
                                     {"type": "SoftScalePressRepeat"}],
                      [shine, obj("Label", [rect(stretch=True, inset=8), rtl("", BUTTON_TEXT)])],
                      layer="UI")
    def numbered_button(name, lock_components, effects):
        return obj(name, [rect((0, 0), (76, 76)), {"type": "Image", "sprite": "ui_stage_button", "color": BUTTON},
                          {"type": "Button", "on_click": []}, *effects],
                   [obj("Label", [rect(stretch=True), rtl("", BUTTON_TEXT)]),
                    obj("Lock", [rect((24, -24), (32, 32)),
                                 {"type": "Image", "sprite": "ui_lock", "color": ACCENT, "raycast_target": False}]
                        + lock_components)], layer="UI")
    # The 28-stage list's locks follow the store themselves; the older lists' are set by their list.
    stage_button = numbered_button("BtnStage", [{"type": "CheckLockAndUnlockStage"}],
                                   [{"type": "ButtonGlowPulse", "pulseSpeed": 1.5, "maxGlow": 0.1}])
    level_button = numbered_button("LevelButton", [], [{"type": "Animator", "controller": "button_press"},
                                                       {"type": "ButtonPressAnimator"}])
    # Segment 1 on the right, filling leftwards; the buy button after the last.
    segments = [image(str(i), "ui_segment", GREY, (92 - (i - 1) * 20, -10), (16, 26), raycast_target=False)
                for i in range(1, 9)]
    buy = obj("Buy", [rect((-84, -10), (34, 34)), {"type": "Image", "sprite": "ui_button", "color": BUTTON_HOT},
                      {"type": "Button", "on_click": [call("Buy", "BuyBar", component="BuyByCoin")]},
                      {"type": "SoftScalePressRepeat"},
                      {"type": "BuyByCoin", "payment": 150, "successSound": "coin", "failureSound": "ui_denied"}],
              [obj("Label", [rect(stretch=True), rtl("+", BUTTON_TEXT)])])
    # The caption on the right, the price of the next segment (or "max") on the left.
    bar = obj("UpgradeBar", [rect((0, 0), (200, 76)), {"type": "UpgradeBar"}],
              [text("Caption", "", (45, 22), (110, 28), SMALL, MUTED),
               text("Price", "", (-60, 22), (100, 28), 17, ACCENT)] + segments + [buy], layer="UI")
    offer = obj("Offer", [rect((0, 0), (110, 50)), {"type": "Image", "sprite": "ui_button", "color": GREY},
                          {"type": "Button", "on_click": [call(".", "buttonText", component="ChangeBuyText")]},
                          {"type": "ChangeBuyText"}, {"type": "SoftScalePressRepeat", "multiplier": 1.08}],
                [obj("Label", [rect((0, 9), (104, 26)), rtl("", SMALL)]),
                 obj("price", [rect((0, -12), (104, 22)), rtl("", 17, ACCENT)])],
                tag="Btn", layer="UI")
    placeholder_back = obj("BackButton", [rect((0, -220), (320, 64)),
                                          {"type": "Image", "sprite": "ui_button", "color": BUTTON},
                                          {"type": "Button", "on_click": []},
                                          {"type": "ButtonGlowPulse", "pulseSpeed": 1.5, "maxGlow": 0.12},
                                          {"type": "SoftScalePressRepeat"}],
                           [obj("Label", [rect(stretch=True, inset=8), rtl("بازگشت", BUTTON_TEXT)])],
                           layer="UI")
    # A settings switch: the box with its tick on the right, the label to its left.
    switch = obj("SettingToggle", [rect((0, 0), (320, 54)), {"type": "Image", "sprite": "ui_button", "color": BUTTON},
                                   {"type": "Toggle", "is_on": False, "graphic": "Box/Tick", "on_value_changed": []},
                                   {"type": "SoftScalePressRepeat", "multiplier": 1.06}],
                 [obj("Box", [rect((128, 0), (42, 42)), {"type": "Image", "sprite": "white", "color": [0.08, 0.1, 0.07, 1],
                                                          "raycast_target": False}],
                      [obj("Tick", [rect(stretch=True), {"type": "Image", "sprite": "ui_ok", "color": [0.5, 1, 0.5, 1],
                                                         "raycast_target": False}])]),
                  obj("Label", [rect((-28, 0), (236, 46)), rtl("", BUTTON_TEXT, align=RIGHT)])], layer="UI")
    manager = obj("WeaponeList", [{"type": "weaponeCounter", **FIRST_RUN}])
    return {"stock_manager": manager, "menu_button": menu_button, "stage_button": stage_button, "level_button": level_button, "upgrade_bar": bar, "offer": offer,
            "back_button": placeholder_back, "setting_toggle": switch}


# ---------------------------------------------------------------- texture recipes
PANEL_FILL, PANEL_FRAME = [0.13, 0.17, 0.11, 0.94], [0.55, 0.62, 0.42, 1]


def textures():
    def rr(color, border_color, radius=0.3, border=0.06):
        return {"shape": "rect", "rect": [0.02, 0.04, 0.96, 0.92], "corner_radius": radius, "color": color,
                "border": border, "border_color": border_color}
    shine = {"shape": "gradient", "from": [1, 1, 1, 0.18], "to": [1, 1, 1, 0], "direction": "vertical"}
    return {
        # Light faces so that the Image colour tints them.
        "ui_button": {"width": 256, "height": 80, "layers": [rr([0.86, 0.88, 0.8, 1], [1, 1, 1, 1], 0.35), shine]},
        "ui_stage_button": {"width": 96, "height": 96, "layers": [rr([0.86, 0.88, 0.8, 1], [1, 1, 1, 1], 0.2, 0.07),
                                                                   shine]},
        "ui_segment": {"width": 16, "height": 32, "layers": [
            {"shape": "rect", "rect": [0.05, 0.05, 0.9, 0.9], "corner_radius": 0.25, "color": [1, 1, 1, 1]}]},
        # Panels are stretched to their rects: drawn near the size they are shown at, so the
        # frame stays a thin line at the sides as on the top (one for boxes, one for the long rows).
        "ui_panel": {"width": 512, "height": 256, "layers": [
            {**rr(PANEL_FILL, PANEL_FRAME, 0.06, 0.014), "rect": [0.005, 0.01, 0.99, 0.98]}]},
        "ui_panel_row": {"width": 1024, "height": 72, "layers": [
            {**rr(PANEL_FILL, PANEL_FRAME, 0.16, 0.045), "rect": [0.002, 0.03, 0.996, 0.94]}]},
        "ui_background": {"width": 256, "height": 144, "filter": "bilinear", "layers": [
            {"shape": "gradient", "from": [0.17, 0.22, 0.14, 1], "to": [0.06, 0.08, 0.05, 1], "direction": "vertical"},
            {"shape": "noise", "seed": 7, "scale": 24, "color": [0, 0, 0, 0], "color2": [1, 1, 1, 0.05]}]},
        "ui_lock": {"width": 64, "height": 64, "layers": [
            {"shape": "ring", "center": [0.5, 0.38], "radius": 0.24, "thickness": 0.08},
            {"shape": "rect", "rect": [0.2, 0.42, 0.6, 0.46], "corner_radius": 0.08, "color": [1, 1, 1, 1]}]},
        "ui_ok": {"width": 64, "height": 64, "layers": [
            {"shape": "line", "from": [0.22, 0.52], "to": [0.42, 0.72], "thickness": 0.1},
            {"shape": "line", "from": [0.42, 0.72], "to": [0.8, 0.3], "thickness": 0.1}]},
        "ui_cancel": {"width": 64, "height": 64, "layers": [
            {"shape": "line", "from": [0.26, 0.26], "to": [0.74, 0.74], "thickness": 0.1},
            {"shape": "line", "from": [0.74, 0.26], "to": [0.26, 0.74], "thickness": 0.1}]},
        # A crack in the screen's glass where an enemy round came close.
        "ui_glass_crack": {"width": 128, "height": 128, "layers": [
            {"shape": "ring", "center": [0.5, 0.5], "radius": 0.1, "thickness": 0.03, "color": [1, 1, 1, 0.7]},
            {"shape": "line", "from": [0.5, 0.5], "to": [0.08, 0.2], "thickness": 0.015, "color": [1, 1, 1, 0.6]},
            {"shape": "line", "from": [0.5, 0.5], "to": [0.9, 0.12], "thickness": 0.015, "color": [1, 1, 1, 0.6]},
            {"shape": "line", "from": [0.5, 0.5], "to": [0.95, 0.7], "thickness": 0.012, "color": [1, 1, 1, 0.55]},
            {"shape": "line", "from": [0.5, 0.5], "to": [0.3, 0.95], "thickness": 0.012, "color": [1, 1, 1, 0.55]},
            {"shape": "line", "from": [0.5, 0.5], "to": [0.04, 0.62], "thickness": 0.01, "color": [1, 1, 1, 0.5]}]},
        "ui_coin": {"width": 64, "height": 64, "layers": [
            {"shape": "circle", "radius": 0.46, "color": [0.95, 0.78, 0.32, 1]},
            {"shape": "ring", "radius": 0.36, "thickness": 0.06, "color": [0.7, 0.52, 0.14, 1]}]},
        # The streak that sweeps across a button: a soft white glow, brightest along its middle
        # (stretched tall, the button shows a slice of its middle).
        "ui_shine": {"width": 32, "height": 128, "layers": [
            {"shape": "gradient", "from": [1, 1, 1, 1], "to": [1, 1, 1, 0], "direction": "radial"}]},
        # An owned unlock's badge: a gold ring with a tick.
        "ui_owned": {"width": 64, "height": 64, "layers": [
            {"shape": "circle", "radius": 0.46, "color": [0.2, 0.3, 0.16, 1]},
            {"shape": "ring", "radius": 0.46, "thickness": 0.07, "color": [0.95, 0.78, 0.32, 1]},
            {"shape": "line", "from": [0.3, 0.52], "to": [0.45, 0.67], "thickness": 0.09, "color": [0.6, 1, 0.55, 1]},
            {"shape": "line", "from": [0.45, 0.67], "to": [0.72, 0.35], "thickness": 0.09, "color": [0.6, 1, 0.55, 1]}]},
        **intro_cards(),
    }


def intro_cards():
    """The intro video's two stills: the studio's shield, then the game's emblem over the desert at dusk."""
    gold, dark = [0.95, 0.78, 0.32, 1], [0.06, 0.08, 0.05, 1]
    studio = {"width": 640, "height": 360, "layers": [
        {"shape": "gradient", "from": [0.1, 0.13, 0.09, 1], "to": dark, "direction": "radial"},
        {"shape": "ring", "center": [0.5, 0.46], "radius": 0.3, "thickness": 0.025, "color": gold},
        {"shape": "circle", "center": [0.5, 0.46], "radius": 0.24, "color": [0.2, 0.28, 0.16, 1]},
        {"shape": "arrow_up", "rect": [0.45, 0.24, 0.1, 0.42], "color": gold},
        {"shape": "line", "from": [0.3, 0.86], "to": [0.7, 0.86], "thickness": 0.012, "color": [0.68, 0.74, 0.6, 1]}]}
    emblem = {"width": 640, "height": 360, "layers": [
        {"shape": "gradient", "from": [0.36, 0.2, 0.12, 1], "to": [0.85, 0.55, 0.3, 1], "direction": "vertical"},
        {"shape": "circle", "center": [0.5, 0.7], "radius": 0.2, "color": [1, 0.82, 0.5, 0.9]},
        {"shape": "rect", "rect": [0, 0.7, 1, 0.3], "color": [0.42, 0.3, 0.18, 1]},
        {"shape": "noise", "seed": 11, "scale": 40, "color": [0, 0, 0, 0], "color2": [0, 0, 0, 0.12]},
        {"shape": "line", "from": [0.1, 0.3], "to": [0.62, 0.18], "thickness": 0.01, "color": [1, 1, 1, 0.7]},
        {"shape": "arrow_up", "rect": [0.47, 0.3, 0.06, 0.36], "color": [0.14, 0.12, 0.1, 1]},
        {"shape": "ring", "center": [0.5, 0.46], "radius": 0.34, "thickness": 0.02, "color": gold}]}
    return {"intro_studio": studio, "intro_emblem": emblem}


def videos():
    """The splash's intro: the studio's shield fades in and out, then the emblem zooms slowly in.
    It is short: the splash waits 3 seconds in all, and the flight takes the rest."""
    return {"intro": {"duration": 1.8, "background": [0, 0, 0, 1], "stills": [
        {"texture": "intro_studio", "from": 0, "to": 0.9, "fade_in": 0.25, "fade_out": 0.25},
        {"texture": "intro_emblem", "from": 0.8, "to": 1.8, "fade_in": 0.25, "fade_out": 0.2,
         "scale_from": 1.0, "scale_to": 1.12}]}}


def clips():
    return {"ui_denied": {
        "description": "Interface refusal: two short low buzzes.",
        "normalise": 0.45, "seed": 17,
        "layers": [
            {"tone": {"wave": "square", "frequency": 180}, "duration": 0.08, "envelope": {"attack": 0.002,
                                                                                         "decay": 0.06}},
            {"tone": {"wave": "square", "frequency": 150}, "duration": 0.1, "start": 0.11,
             "envelope": {"attack": 0.002, "decay": 0.08}}]}}


# ---------------------------------------------------------------- stage list of 28
BRIEFINGS = [
    "پاسگاه مرزی در روز؛ کامیون‌ها و بالگردهای دشمن را با مسلسل، راکت و موشک خیبر نابود کنید.",
    "ستون تانک و کامیون در جاده دره؛ تانک‌ها می‌چرخند، نشانه می‌گیرند و شلیک می‌کنند.",
    "تپه‌ها؛ دسته‌های بالگرد و بالگردهای راکت‌انداز. موشک خرداد را به کار بگیرید.",
    "پایگاه هوایی در غروب؛ جنگنده‌ها و بمب‌افکن‌ها بمب می‌ریزند. به هشدار موشک گوش کنید.",
    "ساحل؛ کشتی‌ها و قایق‌های گشتی را با موشک ضد کشتی از آتشبار ساحلی بزنید.",
    "فلات؛ سکوهای اسکاد دشمن به پایگاه شلیک می‌کنند. پیش از پایان زمان با اسکاد پاسخ دهید.",
    "انبار دشمن در شب؛ پهپاد را با دسته هدایت کنید و سنگرها و بشکه‌های سوخت را منفجر کنید.",
    "مجتمع؛ پیاده با سربازانی بجنگید که دیده‌بانی، گشت و تعقیب می‌کنند.",
    "جنگل در شب؛ تانک‌ها و سکوهای پرتاب پنهان را با دید در شب پیدا کنید.",
    "دریای آزاد؛ ناو هواپیمابر جنگنده به پرواز درمی‌آورد و ناوهای همراه با توپ شلیک می‌کنند.",
    "میدان مین؛ خودرو را به مقصدها برسانید، از مین‌ها دوری کنید و زمان را از دست ندهید.",
    "کوهستان؛ با هواپیما اوج بگیرید و فرود آیید و بالگردها و پدافند روی یال‌ها را بزنید.",
    "روستا؛ همراه سربازان خودی با سربازان تازه‌رسیده و سکوهای پرتاب دشمن بجنگید.",
    "پایگاه در محاصره؛ موج‌های پی‌درپی دشمن را تا پایان زمان عقب برانید.",
    "تنگه؛ کشتی‌های بزرگ را بزنید تا در زنجیره‌ای از انفجارها بسوزند.",
    "بیابان؛ نیروی زرهی بزرگ با ۱۴۰ هدف. با نابودی ۱۲۰ هدف پیروز می‌شوید.",
    "کارخانه؛ پیاده از آسانسورها و سکوهای متحرک بالا بروید و سربازان روی راهروها را بزنید.",
    "جزیره؛ پایگاه مستحکم جزیره را با ضربه دوربرد نابود کنید.",
    "دشت در سپیده‌دم؛ موج‌های بمب‌افکن را پیش از پایان زمان سرنگون کنید.",
    "بندر؛ توپ‌های دریایی کشتی‌ها موشک‌ها را می‌زنند. برجک‌ها را هم از کار بیندازید.",
    "ویرانه‌ها در شب؛ پیاده از میان مین‌ها بگذرید و سربازان تیرانداز را خاموش کنید.",
    "پایگاه هوایی دشمن؛ با پهپاد و پرتابگر جنگنده‌های پارک‌شده و بالگردها را بزنید.",
    "دره تنگ؛ سکوهای راکت‌انداز بالا می‌آیند، شلیک می‌کنند و جمع می‌شوند. اسکادها را هم بزنید.",
    "مرز؛ هر آنچه تاکنون دیده‌اید یک‌جا به میدان می‌آید. پیش از پایان زمان پیروز شوید.",
]
FINALE = "نبرد پایانی؛ آمیزه‌ای فزاینده از همه تهدیدها. همه آموخته‌هایتان را به کار بگیرید."


def briefing(n):
    return f"مرحله {n} - {BRIEFINGS[n - 1] if n <= 24 else FINALE}"


def stage_panel(active=True):
    p = "Canvas/StagePanel"
    buttons = []
    for n in range(1, 29):
        row, col = divmod(n - 1, 7)
        buttons.append(instance("stage_button", f"BtnStage{n}", {
            "": {"RectTransform": {"anchored_position": [240 - col * 80, 135 - row * 90]},
                 "Button": {"on_click": [call(f"{p}/DescriptionPanel/Description", "StartTyping", n,
                                              "CenarioOfStages")]}},
            "Label": {"RtlText": {"text": str(n)}},
            "Lock": {"CheckLockAndUnlockStage": {"stageNumber": n}}}))
    description = obj("Description", [rect(stretch=True, inset=24), rtl("", BODY, align=RIGHT),
                                      {"type": "CenarioOfStages", "lastUnlockedAnimator": f"{p}/Pulse",
                                       "CenarioString": [briefing(n) for n in range(1, 29)],
                                       "typeSound": "type_key", "Title": f"{p}/Title"}])
    start = button("Btn_startLevel", "شروع مرحله", (-330, -245),
                   [call(f"{p}/Btn_startLevel", "LoadSelectedLevel", component="PauseManagerOrvel")],
                   color=BUTTON_HOT, interactable=False,
                   components=[{"type": "PauseManagerOrvel", "notOpenMessage": f"{p}/StageNotOpen"}])
    return obj("StagePanel", [rect(stretch=True)], [
        obj("StageButtons", [rect((330, -10), (600, 400))], buttons),
        obj("Pulse", [{"type": "LastUnlockedStageBtnAnimator"}]),
        text("Title", "مرحله‌ای را برگزینید", (-330, 220), (560, 56), HEADING, ACCENT),
        image("DescriptionPanel", "ui_panel", [1, 1, 1, 1], (-330, -10), (560, 360), [description]),
        start,
        button("Btn_next", "بعدی", (330, -245), [call(f"{p}/DescriptionPanel/Description", "NextStage",
                                                      component="CenarioOfStages")], size=(200, 64)),
        dialog("StageNotOpen", "این مرحله هنوز باز نشده است", p),
    ], active=active)


# Weapon rows: stock field of weaponeCounter, name, bars (column 0 power, 1 accuracy, 2 speed)
# and offers (units, price).
WEAPONS = [
    ("Bullets", "گلوله مسلسل", {0: "BulletsPowerBar", 1: "BulletsDeghatBar", 2: "BulletsSpeedBar"}, [(100, 50), (500, 200)]),
    ("Rockets", "راکت", {0: "RocketsPowerBar", 1: "RocketsDeghatBar", 2: "RocketsSpeedBar"}, [(10, 80), (50, 350)]),
    ("Missiles", "موشک اسکاد", {0: "MissilesPowerBar", 1: "MissilesDeghatBar", 2: "MissilesSpeedBar"},
     [(5, 100), (20, 350)]),
    ("Drones", "پهپاد", {0: "DronesPowerBar", 2: "DronesSpeedBar"}, [(2, 150), (5, 350)]),
    ("Kheibar", "موشک خیبر", {0: "KheibarPowerBar", 1: "KheibarDeghatBar", 2: "KheibarSpeedBar"}, [(5, 150), (20, 500)]),
    ("Khordads", "موشک خرداد", {0: "KhordadPowerBar", 1: "KhordadDeghatBar", 2: "KhordadSpeedBar"},
     [(5, 150), (20, 500)]),
]
CAPTIONS = ["قدرت", "دقت", "سرعت"]
UNLOCKS = [("Btn_FullOption", "BuyFullOption", "همه سلاح‌ها بی‌پایان", 5000),
           ("Btn_OpenAllStages", "BuyFullBuyOpenAllStage", "باز کردن همه مراحل", 3000),
           ("Btn_FullLife", "BuyFullHeath", "جان بی‌پایان", 4000)]
DIALOGS = "Canvas/Dialogs"


def buyer(**fields):
    b = {"type": "BuyByCoin", "successSound": "coin", "failureSound": "ui_denied",
         "needMoreCoinDialog": f"{DIALOGS}/NeedMoreCoin", "SuccessDialog": f"{DIALOGS}/Success"}
    b.update(fields)
    return b


def weapon_row(index, field, name, bars, offers):
    p = f"Canvas/EquipmentPanel/Row_{field}"
    children = [text("Name", name, (528, 0), (160, 40), 24, TEXT, RIGHT),
                text(f"{field}Count", "0", (420, 0), (90, 40), 30, ACCENT)]
    for column, bar in bars.items():
        children.append(instance("upgrade_bar", bar, {
            "": {"RectTransform": {"anchored_position": [215 - column * 210, 0]}},
            "Caption": {"RtlText": {"text": CAPTIONS[column]}},
            "Buy": {"BuyByCoin": {"needMoreCoinDialog": f"{DIALOGS}/NeedMoreCoin"}}}))
    group = []
    for i, (units, price) in enumerate(offers):
        group.append(instance("offer", f"Offer{i + 1}", {
            "": {"RectTransform": {"anchored_position": [60 - i * 120, 18]},
                 "ChangeBuyText": {"buyButton": f"{p}/Offers/BuyStock"}},
            "Label": {"RtlText": {"text": f"{units} عدد"}},
            "price": {"RtlText": {"text": f"{price} سکه"}}}))
    group.append(button("BuyStock", "یک بسته را برگزینید", (0, -24),
                        [call(f"{p}/Offers/BuyStock", "Buy", component="BuyByCoin")], size=(240, 36), font=SMALL,
                        color=BUTTON_HOT, components=[buyer(total=f"{p}/{field}Count")]))
    children.append(obj("Offers", [rect((-480, 0), (250, 88))], group))
    return image(f"Row_{field}", "ui_panel_row", [1, 1, 1, 1], (0, 235 - index * 92), (1250, 88), children,
                 raycast_target=False)


def equipment_panel():
    rows = [weapon_row(i, *w) for i, w in enumerate(WEAPONS)]
    unlocks = [button(name, f"{label} - {price} سکه", (400 - i * 400, -315),
                      [call(f"Canvas/EquipmentPanel/{name}", op, component="BuyByCoin")], size=(380, 56), font=24,
                      color=BUTTON_HOT, components=[buyer(payment=price)])
               for i, (name, op, label, price) in enumerate(UNLOCKS)]
    return obj("EquipmentPanel", [rect(stretch=True)], rows + unlocks, active=False)


def dialog(name, message, parent=DIALOGS):
    return obj(name, [rect(stretch=True), {"type": "Image", "sprite": "white", "color": DIM}], [
        image("Panel", "ui_panel", [1, 1, 1, 1], (0, 0), (620, 260), [
            text("Message", message, (0, 40), (560, 100), HEADING),
            button("Close", "باشه", (0, -70), [call(f"{parent}/{name}", "SetActive", False)], size=(220, 60))])],
        active=False)


def tabs():
    stage, equip = "Canvas/StagePanel", "Canvas/EquipmentPanel"
    return [button("Btn_TabStages", "مراحل", (80, 320), [call(stage, "SetActive", True), call(equip, "SetActive", False)],
                   size=(200, 56)),
            button("Btn_TabEquipment", "تجهیزات", (-130, 320),
                   [call(equip, "SetActive", True), call(stage, "SetActive", False)], size=(200, 56))]


def stage_buy(name):
    top = [image("CoinIcon", "ui_coin", [1, 1, 1, 1], (600, 320), (44, 44), raycast_target=False),
           text("CoinText", "0", (500, 320), (140, 50), HEADING, ACCENT),
           button("Btn_Gift", "سکه هدیه +100", (310, 320), [call("Canvas/Btn_Gift", "AddCoin", 100, "AddGiftCoin")],
                  size=(220, 56), font=24, components=[{"type": "AddGiftCoin", "successSound": "coin"}])]
    return scene(name, [
        overlay(), menu_component(),
        obj("CoinHolderObject", [{"type": "CoinHolder", "CoinTextObj": "Canvas/CoinText"}]),
        stock_manager({"Coins": "CoinHolderObject",
                       **{field: f"Canvas/EquipmentPanel/Row_{field}/{field}Count" for field, *_ in WEAPONS},
                       **{bar: f"Canvas/EquipmentPanel/Row_{field}/{bar}"
                          for field, _, bars, _ in WEAPONS for bar in bars.values()}}),
        obj("PurchasedItems", [{"type": "Purchased_Item_dialog", "Stages": "Canvas/StagePanel",
                                "panel": "Canvas/Purchased", "lifeBuy": "Canvas/Purchased/lifeBuy",
                                "openBuy": "Canvas/Purchased/openBuy", "openDiamond": "Canvas/Purchased/openDiamond"}]),
        canvas(top + tabs() + [back_button(), stage_panel(), equipment_panel(), purchased_panel(),
                               obj("Dialogs", [rect(stretch=True)], [
                                   dialog("NeedMoreCoin", "سکه کافی ندارید"),
                                   dialog("Success", "خرید با موفقیت انجام شد")])]),
    ])


def purchased_panel():
    """Badges of the unlocks already bought, in the gap between the stage list's two buttons."""
    badges = [obj(name, [rect((120 - i * 120, 0), (110, 40))], [
        image("Icon", "ui_owned", [1, 1, 1, 1], (34, 0), (34, 34), raycast_target=False),
        text("Label", label, (-18, 0), (74, 34), 17, MUTED)], active=False)
        for i, (name, label) in enumerate([("lifeBuy", "جان"), ("openBuy", "مراحل"), ("openDiamond", "سلاح‌ها")])]
    return obj("Purchased", [rect((0, -300), (380, 44))], badges)


def stages_ui():
    return scene("stages_UI", [overlay(), menu_component(), canvas([
        text("Heading", "مراحل", (420, 320), (300, 56), HEADING, ACCENT), back_button(), stage_panel()])])


# ---------------------------------------------------------------- main menu and pages
def main_menu():
    m = "Menu"
    left = [("Btn_start", "شروع", "Btn_start", "ChangeLevelUI"), ("Btn_Stages", "مراحل", "Btn_Stages", "ChangeLevelUI"),
            ("Btn_rahnama", "راهنما", "Btn_rahnama", "ChangeLevelUI"),
            ("Btn_sazandegan", "سازندگان", "Btn_sazandegan", "ChangeLevelUI"),
            ("Btn_about_us", "درباره ما", "about_us_main", "ChangeLevelUI"),
            ("Btn_quit", "خروج", "Btn_quit", "ChangeLevelUI")]
    right = [("Btn_GraphicSetting", "تنظیمات گرافیک", "Btn_GraphicSetting", "NewBehaviourScript1"),
             ("Btn_paus", "صفحه توقف", "Btn_paus", "ChangeLevelUI"),
             ("Btn_reset", "بازنشانی مراحل", "Show_Kadr_Confirm_Reset", "ChangeLevelUI")]
    side = [button(name, label, (0, 0), [call(m, op, component=comp)],
                   color=BUTTON_HOT if i == 0 else None) for i, (name, label, op, comp) in enumerate(left)]
    # The aligner puts each button's right edge 150 units right of the column's: the column
    # stands 300 units in from the screen's right edge, so the buttons end 150 from it.
    column = obj("SideColumn", [{"type": "RectTransform", "anchor_min": [1, 0], "anchor_max": [1, 1], "pivot": [1, 0.5],
                                 "anchored_position": [-300, 0], "size_delta": [0, 0]},
                                {"type": "RightButtonAligner", "buttons": [f"Canvas/SideColumn/{b['name']}" for b in side],
                                 "topBottomMargin": 130, "buttonHeight": 64}], side)
    buttons = [column]
    buttons += [button(name, label, (-330, 200 - i * 80), [call(m, op, component=comp)])
                for i, (name, label, op, comp) in enumerate(right)]
    buttons.append(button("Btn_BrickBall", "آجر و توپ", (-330, -40), [call(m, "LoadLevel", "BrickBall", "GotoLevel")]))
    links = [("Btn_rate", "امتیاز به بازی", [call(m, "OpenMyketForRating", component="MyketRate")]),
             ("Btn_developer", "بازی‌های سازنده", [call(m, "OpenDeveloperWeb", "separ-studio", "CafeIntent")]),
             ("Btn_otherGame", "بازی دیگر ما", [call(m, "Open", component="openWeb")])]
    buttons += [button(name, label, (-330, -120 - i * 74), clicks, size=(300, 58), font=24)
                for i, (name, label, clicks) in enumerate(links)]
    reset = [
        obj("PanelReset", [rect(stretch=True), {"type": "Image", "sprite": "white", "color": DIM, "enabled": False}]),
        image("ConfirmBox", "ui_panel", [1, 1, 1, 1], (0, 0), (640, 260), enabled=False),
        obj("TextResetKadr", [rect((0, 50), (580, 110)),
                              rtl("همه مراحل از نو بسته شوند؟", HEADING, enabled=False)]),
        obj("ButtonOkReset", [rect((120, -70), (96, 72)),
                              {"type": "Image", "sprite": "ui_ok", "color": [0.5, 1, 0.5, 1], "enabled": False},
                              {"type": "Button", "on_click": [
                                  call("WeaponeList", "resetAllWeaponesAndCoin", component="weaponeCounter"),
                                  call(m, "Cancel_Kadr_Confirm_Reset", component="ChangeLevelUI")]},
                              {"type": "SoftScalePressRepeat"}]),
        obj("ButtonCancelReset", [rect((-120, -70), (96, 72)),
                                  {"type": "Image", "sprite": "ui_cancel", "color": [1, 0.45, 0.4, 1], "enabled": False},
                                  {"type": "Button", "on_click": [call(m, "Cancel_Kadr_Confirm_Reset",
                                                                       component="ChangeLevelUI")]},
                                  {"type": "SoftScalePressRepeat"}]),
    ]
    return scene("MY_UI", [
        overlay(), stock_manager(),
        obj(m, [{"type": "ChangeLevelUI"}, {"type": "NewBehaviourScript1"}, {"type": "GotoLevel"},
                {"type": "MyketRate"}, {"type": "CafeIntent"}, {"type": "openWeb"}]),
        canvas([text("Title", "سپر", (0, 300), (400, 90), TITLE + 16, ACCENT)] + buttons + reset),
    ])


def page(name, title, lines, extra=()):
    body = [text(f"Line{i + 1}", line, (0, 200 - i * 52), (1100, 48), BODY, TEXT, RIGHT) for i, line in enumerate(lines)]
    return scene(name, [overlay(), menu_component(), canvas(
        [text("Title", title, (0, 300), (800, 70), TITLE - 8, ACCENT)] + body + list(extra) +
        [button("Btn_back", "بازگشت به منو", (0, -300),
                [call("Menu", "Btn_main_munu_in_Stages", component="NewBehaviourScript1")])])])


HELP = [
    "با دکمه‌های سلاح، گلوله، راکت، اسکاد، پهپاد یا موشک خیبر و خرداد را برگزینید.",
    "با دسته روی صفحه نشانه بگیرید و با دکمه شلیک آتش کنید.",
    "موشک‌های هدایت‌شونده پس از قفل رادار روی هدف، خودشان آن را دنبال می‌کنند.",
    "پهپاد را با دسته هدایت کنید تا به هدف بخورد.",
    "هر مرحله با نابودی هدف‌ها پیروز می‌شود و مرحله بعد باز می‌شود.",
    "اگر جان شما تمام شود یا زمان به پایان برسد، مرحله را باخته‌اید.",
    "با سکه‌ها در بخش تجهیزات سلاح بخرید و قدرت، دقت و سرعت سلاح‌ها را بالا ببرید.",
    "دکمه سکه هدیه هر چند ثانیه یک بار سکه می‌دهد.",
]
CREDITS = [
    "طراحی بازی: گروه سازندگان سپر",
    "برنامه‌نویسی: تیم فنی سپر",
    "صدا و موسیقی: ساخته‌شده در خود بازی",
    "آزمون و بازخورد: بازیکنان نخستین نسخه‌ها",
    "با سپاس از همه کسانی که بازی را آزمودند.",
]


# The quality toggles from the highest level down: object (and GraphicSetting field), label
# and the choice its change calls.
QUALITY = [("GVerybala", "خیلی بالا", "Check_Graphic_Very_bala"), ("GAli", "عالی", "check_graphic_Ali"),
           ("GBala", "بالا", "check_graphic_bala"), ("Gmotavaset", "متوسط", "check_graphic_motavaset"),
           ("GPaeen", "پایین", "check_graphic_Paeen"), ("GVeryPaeen", "خیلی پایین", "Check_Graphic_Very_paeen")]
SETTINGS_PANEL = "Canvas/Panel"


def setting_toggle(name, label, pos, changes, is_on=False, components=()):
    o = instance("setting_toggle", name, {"": {"RectTransform": {"anchored_position": list(pos)},
                                              "Toggle": {"is_on": is_on, "on_value_changed": changes}},
                                         "Label": {"RtlText": {"text": label}}})
    if components:
        o["components"] = list(components)
    return o


def graphic_setting():
    """Quality toggles on the right, volume and vibration on the left, all inside the panel
    that the safe area fits; the level list of the immediate-mode GUI at the top left."""
    quality = [setting_toggle(name, label, (0, 150 - i * 64), [call("Settings", op, component="GraphicSetting")])
               for i, (name, label, op) in enumerate(QUALITY)]
    slider = obj("VolumeSlider", [rect((0, 20), (360, 30)),
                                  {"type": "Image", "sprite": "white", "color": [0.08, 0.1, 0.07, 1]},
                                  {"type": "Slider", "value": 1, "fill_rect": f"{SETTINGS_PANEL}/Sound/VolumeSlider/Fill",
                                   "handle_rect": f"{SETTINGS_PANEL}/Sound/VolumeSlider/Handle"}],
                 [obj("Fill", [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
                               {"type": "Image", "sprite": "white", "color": ACCENT, "raycast_target": False}]),
                  obj("Handle", [{"type": "RectTransform", "anchor_min": [1, 0.5], "anchor_max": [1, 0.5],
                                  "size_delta": [26, 48]},
                                 {"type": "Image", "sprite": "ui_button", "color": TEXT, "raycast_target": False}])])
    sound = obj("Sound", [rect((-300, 60), (420, 300))], [
        text("Heading", "صدای بازی", (0, 80), (400, 50), HEADING, ACCENT), slider,
        setting_toggle("Vibrate", "لرزش گوشی", (0, -90), [], is_on=True, components=[{"type": "VibrateSetting"}])])
    panel = obj("Panel", [rect(stretch=True), {"type": "SafeAreaFitter"}], [
        text("Title", "تنظیمات گرافیک", (0, 300), (800, 70), TITLE - 8, ACCENT),
        text("Caption", "کیفیت تصویر، صدا و لرزش را به دلخواه خود تنظیم کنید", (-260, 232), (760, 40), SMALL, MUTED),
        obj("Quality", [rect((320, 40), (340, 420))],
            [text("Heading", "کیفیت گرافیک", (0, 215), (340, 50), HEADING, ACCENT)] + quality),
        sound,
        button("Btn_back", "بازگشت به منو", (0, -300),
               [call("Menu", "Btn_main_munu_in_Stages", component="NewBehaviourScript1")])])
    settings = obj("Settings", [
        {"type": "GraphicSetting", **{name: f"{SETTINGS_PANEL}/Quality/{name}" for name, _, _ in QUALITY},
         "Checked_Tick_Ali": False},
        {"type": "MasterVolumeControl", "volumeSlider": f"{SETTINGS_PANEL}/Sound/VolumeSlider"},
        {"type": "moveTextInGraphicSetting", "TextRight2Left": f"{SETTINGS_PANEL}/Caption"}])
    # Heights fit on every landscape screen: the wide ones add room at the sides.
    return scene("GraphicSetting", [overlay(), menu_component(), settings,
                                    canvas([panel], match_width_or_height=1)])


def credits():
    """The makers' names scroll up through a window below the title, from under its bottom edge."""
    names = text("matnSazandegan", "\n".join(CREDITS), (0, -430), (1100, 52 * len(CREDITS)), BODY, TEXT)
    window = obj("CreditsWindow", [rect((0, -20), (1120, 480)), {"type": "Image", "sprite": "white", "color": [0, 0, 0, 0.2]},
                                   {"type": "Mask", "show_mask_graphic": True}], [names])
    scroller = obj("Credits", [{"type": "ScrollSazandegan", "matnSazandegan": "Canvas/CreditsWindow/matnSazandegan",
                                "speedup": 30}])
    screen = page("sazandegan", "سازندگان", [], [window])
    screen["objects"].append(scroller)
    return screen


def about_us():
    """The makers' message, typed one sentence a line."""
    message = obj("Message", [rect((0, -10), (1120, 460)), rtl("", BODY, TEXT, 2),  # from the top right down
                              {"type": "farsiWriterWithSound3", "typingSpeed": 0.04, "waitTime": 0.5}])
    return page("about_us", "درباره ما", [], [message])


def startup():
    return scene("Startup", [stock_manager(), canvas([text("LoadingText", "Loading...", (0, 0), (600, 80), HEADING, ACCENT)]),
                             obj("Loader", [{"type": "load_loading", "loadingText": "Canvas/LoadingText"},
                                            {"type": "SetQualityGraphic"}])])


def splash():
    """The intro video over the opening flight: when the card has played it is hidden, and the
    camera flies low over the desert until it passes the gate that raises the game's emblem."""
    flight = obj("Main Camera", [{"type": "Camera", "field_of_view": 55, "clear_flags": "skybox"},
                                 {"type": "AudioListener"},
                                 {"type": "SphereCollider", "radius": 1.5},
                                 {"type": "Rigidbody", "is_kinematic": True, "use_gravity": False},
                                 {"type": "Animation", "clips": ["splash_flight"], "clip": "splash_flight"}],
                 tag="MainCamera", position=[0, 14, -120], rotation=[12, 0, 0])
    sand = [0.78, 0.62, 0.4, 1]
    dunes = [obj(f"Dune{i}", [{"type": "MeshRenderer", "mesh": "sphere", "material": "default", "tint": sand}],
                 position=[x, -1.5, z], scale=[w, 5, w * 1.6])
             for i, (x, z, w) in enumerate([(-30, -40, 26), (34, -10, 30), (-22, 30, 34), (28, 60, 40), (0, 95, 60)])]
    world = [obj("Render Settings", [{"type": "RenderSettings", "ambient_light": [0.5, 0.42, 0.36, 1], "fog": True,
                                      "fog_color": [0.86, 0.62, 0.42, 1], "fog_mode": "linear",
                                      "fog_start_distance": 40, "fog_end_distance": 220,
                                      "sky_top_color": [0.3, 0.24, 0.4, 1], "sky_horizon_color": [0.95, 0.62, 0.38, 1]}]),
             obj("Sun", [{"type": "Light", "intensity": 1.0}], rotation=[18, -20, 0]),
             obj("Ground", [{"type": "MeshRenderer", "mesh": "plane", "material": "default", "tint": sand}],
                 scale=[40, 1, 40]),
             *dunes,
             # The gate the flight passes, and the emblem it raises ahead of the camera.
             obj("TitleGate", [{"type": "BoxCollider", "is_trigger": True, "size": [40, 40, 2]},
                               {"type": "ShowTextInBesmeAllah"}], position=[0, 8, -40]),
             obj("TextGroupBazi", [{"type": "MeshRenderer", "mesh": "quad", "material": "intro_emblem", "enabled": False}],
                 position=[0, 4.6, 4], scale=[14, 7.9, 1])]
    intro = obj("Intro", [{"type": "VideoPlayer", "clip": "intro"},
                          {"type": "DeactivateTargetOnVideoEnd", "videoPlayer": "Intro", "targetObject": "Intro"}])
    titles = obj("Canvas", [{"type": "Canvas"}], [
        text("Logo", "سپر", (0, 250), (600, 160), 120, ACCENT),
        # A plain label: FarsiWriter gives it the joined letters in drawing order.
        obj("Tagline", [rect((0, -280), (800, 60)),
                        {"type": "Text", "text": "نبرد برای آسمان و مرز", "font_size": HEADING, "color": TEXT,
                         "alignment": CENTER},
                        {"type": "FarsiWriter"}])], layer="UI")
    return {"name": "Splash", "objects": [flight, *world, intro, titles,
                                          obj("Next", [{"type": "NextUI"}])]}


def placeholder(name, title, clicks, extra=()):
    return scene(name, [canvas([text("Title", title, (0, 120), (900, 80), HEADING, ACCENT),
                                text("Note", "این مرحله هنوز ساخته نشده است.", (0, 30), (900, 50), BODY, MUTED),
                                instance("back_button", "Btn_back", {"": {"Button": {"on_click": clicks}}}),
                                *extra]),
                        obj("Menu", [{"type": "NewBehaviourScript1"}, {"type": "GotoLevel"}])])


def twelve_list():
    buttons = []
    for n in range(1, 13):
        row, col = divmod(n - 1, 6)
        buttons.append(instance("level_button", f"stage_{n}", {
            "": {"RectTransform": {"anchored_position": [300 - col * 120, 80 - row * 140], "size_delta": [96, 96]},
                 "Button": {"on_click": [call("Menu", "LoadLevel", n, "ChangeLevelUI")]}},
            "Label": {"RtlText": {"text": str(n)}},
            "Lock": {"name": f"stage_{n}Locked"}}))
    return scene("stage_list_12", [overlay(), obj("Menu", [{"type": "ChangeLevelUI"}]), canvas(
        [text("Title", "دوازده مرحله", (0, 280), (600, 70), TITLE - 8, ACCENT)] + buttons +
        [button("Btn_back", "بازگشت به منو", (0, -280), [call("Menu", "Btn_main_munu_in_Stages",
                                                              component="ChangeLevelUI")])])])


NINE_NOTES = ["نگهبانی از پاسگاه مرزی", "ستون تانک در دره", "پدافند در برابر بالگردها", "کمین در جاده",
              "حمله به انبار سوخت", "دفاع از بندر", "نبرد در تپه‌ها", "شکستن محاصره", "نبرد پایانی"]


def nine_list():
    c = "Canvas"
    names = ["Demo"] + [str(n) for n in range(1, 10)]
    texts = [text(f"TXT_stage_{k}", "مرحله نمایشی" if k == "Demo" else f"مرحله {k}", (-330, 150), (500, 60),
                  HEADING, ACCENT, active=(k == "Demo")) for k in names]
    pictures = [image(f"IMG_stage_{k}", "ui_panel", [0.5 + 0.05 * i, 0.6, 0.45, 1], (-330, -20), (420, 240),
                      active=(k == "Demo")) for i, k in enumerate(names)]
    buttons = []
    for n in range(1, 10):
        row, col = divmod(n - 1, 3)
        stage = instance("level_button", f"stage_{n}", {
            "": {"RectTransform": {"anchored_position": [460 - col * 120, 140 - row * 130], "size_delta": [96, 96]},
                 "Button": {"on_click": [call(c, "SelectStage", n, "Stages"),
                                         call(f"{c}/stage_{n}", "setStageDescription", component="getButtonCaption")]}},
            "Label": {"RtlText": {"text": str(n)}},
            "Lock": {"name": f"stage_{n}Locked"}}, components=[{"type": "getButtonCaption"}])
        stage["children"] = [text("note", NINE_NOTES[n - 1], (0, 0), (96, 20), SMALL, active=False)]
        buttons.append(stage)
    stages = {"type": "Stages", "start_stage": f"{c}/start_stage", "pic_load": f"{c}/IMG_stage_Demo",
              **{f"stage_{n}": f"{c}/stage_{n}" for n in range(1, 10)},
              **{f"TXT_stage_{k}": f"{c}/TXT_stage_{k}" for k in names},
              **{f"IMG_stage_{k}": f"{c}/IMG_stage_{k}" for k in names}}
    canvas_obj = canvas(texts + pictures + buttons + [
        image("Lock_Main_Page", "ui_lock", ACCENT, (-330, -20), (120, 120), enabled=False, raycast_target=False),
        text("StageDescription", "مرحله‌ای را برگزینید", (-330, -170), (520, 50), BODY, MUTED),
        button("start_stage", "شروع", (-330, -240), [call(f"{c}/start_stage", "Play", component="load_bazi")],
               color=BUTTON_HOT, components=[{"type": "load_bazi", "shOru_bazi": f"{c}/start_stage",
                                              "loadingText": f"{c}/start_stage/Label"}]),
        button("Btn_back", "بازگشت به منو", (330, -240), [call("Menu", "Btn_main_munu_in_Stages",
                                                                 component="NewBehaviourScript1")])])
    canvas_obj["components"].append(stages)
    return scene("stage_list_9", [overlay(), obj("Menu", [{"type": "NewBehaviourScript1"}, {"type": "SaveLevel1"}]
                                                 + [{"type": f"HideLoced{n}"} for n in range(1, 10)]),
                                  canvas_obj])


def nine_loading():
    # Its own "Canvas" with the list's selection, which the loader reads at its start.
    return scene("Stage_1", [obj("Canvas", [{"type": "Canvas"}, {"type": "Stages"}], [
        text("Label", "Loading...", (0, 0), (600, 80), HEADING, ACCENT)], layer="UI"),
        obj("Loader", [{"type": "load_bazi_loading"}])])


def placeholders():
    out = {}
    for name in TWELVE_STAGES:
        n = name.split("_")[1]
        out[name] = placeholder(name, f"مرحله {n}", [call("Menu", "LoadLevel", "stage_list_12", "GotoLevel")])
    for name in NINE_STAGES:
        n = int(name.split("__")[1])
        title = {100: "مرحله نمایشی", 200: "این مرحله بسته است"}.get(n, f"مرحله {n}")
        out[name] = placeholder(name, title, [call("Menu", "LoadLevel", "stage_list_9", "GotoLevel")])
    # After the demo: go on, back to the list, or the main menu.
    demo = out["Stage__100"]
    choice = [button(bname, label, (300 - i * 300, -120), [call("Chooser", op, component="loaind_code")], size=(260, 60))
              for i, (bname, label, op) in enumerate([("continu", "ادامه", "Continu"),
                                                       ("obur_az_stage", "فهرست مراحل", "OburAzStage"),
                                                       ("main_menu", "منوی اصلی", "MainMenu")])]
    next(o for o in demo["objects"] if o["name"] == "Canvas")["children"] += choice
    demo["objects"].append(obj("Chooser", [{"type": "loaind_code", "pic_loding": "Canvas/Title",
                                            "continu": "Canvas/continu", "obur_az_stage": "Canvas/obur_az_stage",
                                            "main_menu": "Canvas/main_menu"}]))
    return out


def all_scenes():
    scenes = {
        "Startup": startup(),
        "Splash": splash(),
        "MY_UI": main_menu(),
        "StageBuy": stage_buy("StageBuy"),
        "StageBuy_Final": stage_buy("StageBuy_Final"),
        "stages_UI": stages_ui(),
        "rahnama": page("rahnama", "راهنما", HELP),
        "sazandegan": credits(),
        "about_us": about_us(),
        "Pause_scene": page("Pause_scene", "توقف", ["بازی متوقف شده است.", "برای ادامه به منو بازگردید."]),
        "GraphicSetting": graphic_setting(),
        "Anti Missile": scene("Anti Missile", [canvas([text("Title", "Anti Missile", (0, 0), (600, 80), HEADING)])]),
        "stage_list_12": twelve_list(),
        "stage_list_9": nine_list(),
        "Stage_1": nine_loading(),
        **placeholders(),
    }
    assert set(scenes) | WRITTEN_ELSEWHERE == set(BUILD), set(BUILD) ^ set(scenes)
    return scenes


def write(path, content, indent=1):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(content, ensure_ascii=False, indent=indent) + "\n")


def main():
    parser = argparse.ArgumentParser(description="Writes the menu scenes, their templates and the build list.")
    parser.add_argument("--out", type=pathlib.Path, default=ROOT, help="folder that receives assets/...")
    out = parser.parse_args().out / "assets"
    build = json.loads((ASSETS / "build.json").read_text())
    build["scenes"] = BUILD
    write(out / "build.json", build, 2)
    for name, content in all_scenes().items():
        write(out / "scenes" / f"{name}.json", content)
    for name, content in templates().items():
        write(out / "templates" / "ui" / f"{name}.json", content)
    for name, content in textures().items():
        write(out / "textures" / f"{name}.json", content)
    for name, content in clips().items():
        write(out / "clips" / f"{name}.json", content)
    for name, content in videos().items():
        write(out / "videos" / f"{name}.json", content)


if __name__ == "__main__":
    main()
