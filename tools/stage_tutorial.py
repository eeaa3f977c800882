"""The first stage's tutorial: help over the head-up display, shown step by step in the tutorial
pause and typed with sound. A stage whose description says "tutorial": true gets it.

At start `coments_level_demo` hides the help images and texts by name. A second in, the welcome
panel comes (DelayMake frees it from its holder), its start button a second later
(EnableWithDelay). The start button pauses the game and shows the first step; each continue text
("Text_edame1" to "Text_edame4") hides its step and shows the next; the last one resumes play.
Every text is typed by its `farsiWriterWithSound` (StartTyping shows it and types it), in real
time, so the typing goes on in the pause.

Layout is for the 1280x720 canvas, from its centre, beside the frame's pieces it points at.
"""
import stage_hud

TEXT = [0.93, 0.95, 0.86, 1]
ACCENT = [0.95, 0.78, 0.32, 1]
MARK = [0.95, 0.78, 0.32, 0.35]  # the highlight over a piece of the head-up display
SHADE = [0, 0, 0, 0.55]
HUD_TEXT, TITLE, CONTINUE = 26, 40, 34
RIGHT, CENTER = 5, 4
TYPE_SOUND = "type_key"
ROOT = "Tutorial"
# Over the head-up display and the results (10), under the pause menu (20): a player who
# pauses while the welcome shows reaches the menu's buttons.
HELP_ORDER = 15
PAUSE = {"target": f"{stage_hud.FRAME}/StageManager", "component": "PauseManager", "op": "Pause"}

# The steps: highlights (name, centre, size) and texts (name, text, centre, box, size, colour).
STEPS = [
    {"marks": [("Help__Tedad_doshman", [360, 328], [180, 56])],
     "texts": [("Help_titr_Text_Demo_2", "آموزش: هدف‌ها", [0, 170], [700, 60], TITLE, ACCENT),
               ("Text_Help__Tedad_doshman", "این عدد شمار هدف‌های باقی‌مانده است؛ همه را نابود کنید تا پیروز شوید.",
                [30, 250], [900, 50], HUD_TEXT, TEXT)]},  # ends left of the pause button
    {"marks": [("Help_Selahha_Demo", [495, -150], [250, 380])],
     "texts": [("Help_titr_Text_Demo_3", "آموزش: سلاح‌ها", [0, 250], [700, 60], TITLE, ACCENT),
               ("Text_Help_Selahha_Demo", "با این دکمه‌ها سلاح را برگزینید و شلیک کنید.", [-60, 180], [800, 46],
                HUD_TEXT, TEXT),
               ("Text_Tirbar", "مسلسل: گلوله‌های پیاپی برای کامیون‌ها و بالگردها.", [-60, 130], [800, 46], HUD_TEXT,
                TEXT),
               ("Text_Rocket", "راکت: انفجاری سنگین برای تانک‌ها.", [-60, 84], [800, 46], HUD_TEXT, TEXT),
               ("Text_Rocket_Hedaiati", "خیبر: موشک هدایت‌شونده؛ پس از قفل رادار، خودش هدف را دنبال می‌کند.",
                [-60, 38], [800, 46], HUD_TEXT, TEXT)]},
    {"marks": [("Help_JoyStick_Demo", [-450, -180], [130, 130])],
     "texts": [("Help_titr_Text_Demo_4", "آموزش: نشانه‌گیری", [0, 170], [700, 60], TITLE, ACCENT),
               ("Text_Help_JoyStick_Demo", "با این دسته نشانه‌گیر را بچرخانید و هدف را در دایره بگیرید.",
                [-120, -110], [760, 50], HUD_TEXT, TEXT)]},
    {"marks": [("Help_Pause_doshman", [560, 265], [150, 62]), ("Help_Rahnama_Demo", [0, -260], [200, 200])],
     "texts": [("Help_titr_Text_Demo_5", "آموزش: توقف و رادار", [0, 170], [700, 60], TITLE, ACCENT),
               ("Text_Help_Pause_doshman", "با دکمه توقف بازی را نگه دارید.", [250, 200], [600, 46], HUD_TEXT, TEXT),
               ("Text_Help_Rahnama_Demo", "رادار جای دشمنان را در گرداگرد شما نشان می‌دهد.", [0, -130], [700, 46],
                HUD_TEXT, TEXT),
               ("Text_click_Mojadad", "برای آغاز نبرد دکمه «شروع نبرد» را بزنید.", [0, 10], [700, 46], HUD_TEXT, ACCENT)]},
]
CONTINUE_AT = [0, -40]


def _rect(pos, size):
    return {"type": "RectTransform", "anchored_position": pos, "size_delta": size}


def _typed(name, text, pos, box, size, colour, extra=()):
    return {"name": name, "components": [
        _rect(pos, box), {"type": "RtlText", "text": text, "font_size": size, "color": colour, "alignment": RIGHT
                          if size == HUD_TEXT else CENTER, "raycast_target": bool(extra)},
        {"type": "farsiWriterWithSound", "enabled": False, "typingSpeed": 0.03, "typeSound": TYPE_SOUND,
         "volume": 0.6}, *extra]}


def _path(name):
    return f"{ROOT}/{name}"


def _show(step):
    return ([{"target": _path(n), "component": "Image", "op": "enabled", "arg": True} for n, _, _ in step["marks"]]
            + [{"target": _path(t[0]), "component": "farsiWriterWithSound", "op": "StartTyping"}
               for t in step["texts"]])


def _hide(step, n):
    return ([{"target": _path(m), "component": "Image", "op": "enabled", "arg": False} for m, _, _ in step["marks"]]
            + [{"target": _path(t[0]), "component": "RtlText", "op": "enabled", "arg": False}
               for t in step["texts"] + [(f"Text_edame{n}",)]])


def _continue(n):
    return {"target": _path(f"Text_edame{n}"), "component": "farsiWriterWithSound", "op": "StartTyping"}


def _shade(on):
    return {"target": _path("Shade"), "component": "Image", "op": "enabled", "arg": on}


def tutorial():
    """The help canvas and the welcome panel's holder, as scene objects."""
    children = [{"name": "Shade", "components": [
        {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "size_delta": [0, 0]},
        {"type": "Image", "sprite": "white", "color": SHADE, "enabled": False, "raycast_target": False}]}]
    for n, step in enumerate(STEPS, start=1):
        children += [{"name": name, "components": [_rect(at, size), {"type": "Image", "sprite": "white",
                                                                       "color": MARK, "raycast_target": False}]}
                     for name, at, size in step["marks"]]
        children += [_typed(*t) for t in step["texts"]]
        last = n == len(STEPS)
        clicks = _hide(step, n) + ([_shade(False), PAUSE] if last else _show(STEPS[n]) + [_continue(n + 1)])
        children.append(_typed(f"Text_edame{n}", "شروع نبرد" if last else "ادامه", CONTINUE_AT, [260, 60], CONTINUE,
                               ACCENT, [{"type": "Button", "on_click": clicks}]))
    help_canvas = {"name": ROOT, "layer": "UI", "components": [{"type": "Canvas", "sort_order": HELP_ORDER},
                                                               {"type": "coments_level_demo"}],
                   "children": children}

    start = [PAUSE, {"target": "TutorialStarter/TutorialWelcome", "op": "SetActive", "arg": False}, _shade(True)]
    start += _show(STEPS[0]) + [_continue(1)]
    welcome = {"name": "TutorialWelcome", "active": False, "layer": "UI",
               "components": [{"type": "Canvas", "sort_order": HELP_ORDER + 1},
                              {"type": "EnableWithDelay", "child": "TutorialStarter/TutorialWelcome/Btn_StartTutorial",
                               "delay": 1}],
               "children": [
                   {"name": "Panel", "components": [_rect([0, 200], [620, 190]),
                                                    {"type": "Image", "sprite": "ui_panel", "color": [1, 1, 1, 1]}]},
                   {"name": "Welcome", "components": [
                       _rect([0, 250], [580, 60]),
                       {"type": "RtlText", "text": "به آموزش خوش آمدید", "font_size": TITLE, "color": ACCENT,
                        "alignment": CENTER},
                       {"type": "farsiWriterWithSound", "typingSpeed": 0.04, "typeSound": TYPE_SOUND, "volume": 0.6}]},
                   {"instance": "ui/menu_button", "name": "Btn_StartTutorial", "active": False, "overrides": {
                       "": {"RectTransform": {"anchored_position": [0, 165], "size_delta": [300, 60]},
                            "Button": {"on_click": start}},
                       "Label": {"RtlText": {"text": "آموزش را ببینید"}}}}]}
    starter = {"name": "TutorialStarter", "components": [
        {"type": "DelayMake", "child": "TutorialStarter/TutorialWelcome", "Delay": 1}], "children": [welcome]}
    return [help_canvas, starter]
