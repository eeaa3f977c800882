#!/usr/bin/env python3
"""Writes the menu scenes and the build list (assets/build.json, assets/scenes/*.json).

Run from the repository root: python3 tools/gen_menu_scenes.py
Build index 8 is the splash: the start-up loader loads it by number.
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"

BUILD = ["Startup", "MY_UI", "StageBuy", "StageBuy_Final", "stages_UI", "rahnama", "sazandegan",
         "about_us", "Splash", "Pause_scene", "GraphicSetting", "Anti Missile"]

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
    text = BRIEFINGS[n - 1] if n <= 24 else FINALE
    return f"مرحله {n} - {text}"


def text(name, value, size=32, children=None, **extra):
    o = {"name": name, "components": [{"type": "RtlText", "text": value, "font_size": size}]}
    if children:
        o["children"] = children
    o.update(extra)
    return o


def obj(name, components=None, children=None, **extra):
    o = {"name": name}
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    o.update(extra)
    return o


def camera():
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -10]}


def scene(name, objects):
    return {"name": name, "objects": [camera()] + objects}


def overlay():
    return obj("LoadingOverlay", [{"type": "LoadingScreen46"}], [text("ImageLS", "در حال بارگذاری...", 40)])


def stage_list(name):
    buttons = [obj(f"BtnStage{n}", [{"type": "CheckLockAndUnlockStage", "stageNumber": n}],
                   [text("Label", str(n), 28)]) for n in range(1, 29)]
    return scene(name, [
        overlay(),
        obj("StageButtons", None, buttons),
        obj("Pulse", [{"type": "LastUnlockedStageBtnAnimator"}]),
        text("Title", "مرحله 1", 40),
        obj("Description", [{"type": "RtlText", "font_size": 28},
                            {"type": "CenarioOfStages", "lastUnlockedAnimator": "Pulse",
                             "CenarioString": [briefing(n) for n in range(1, 29)], "typeSound": "type_key",
                             "Title": "Title"}]),
        obj("Btn_startLevel", [{"type": "PauseManagerOrvel"}], [text("Label", "شروع", 32)]),
        text("CoinText", "0", 32),
        obj("CoinHolderObject", [{"type": "CoinHolder", "CoinTextObj": "CoinText"}]),
        obj("Gift", [{"type": "AddGiftCoin", "successSound": "coin"}], [text("Label", "سکه هدیه", 28)]),
        *[text(f"{w}Text", "0", 28) for w in ["Bullets", "Rockets", "Missiles", "Drones", "Kheibar", "Khordad"]],
        obj("WeaponeList", [{"type": "weaponeCounter", "firstCoin": 2000, "bulletsN": 500, "rocketsN": 60,
                             "missilesN": 40, "droneN": 5, "kheibarN": 20, "khordadN": 10, "Coins": "CoinHolderObject",
                             "Bullets": "BulletsText", "Rockets": "RocketsText", "Missiles": "MissilesText",
                             "Drones": "DronesText", "Kheibar": "KheibarText", "Khordads": "KhordadText"}]),
    ])


def page(name, title, body):
    return scene(name, [overlay(), text("Title", title, 44), text("Body", body, 28),
                        obj("Back", [{"type": "ReturnToBack"}], [text("Label", "بازگشت", 32)])])


def main():
    scenes = {
        "Startup": scene("Startup", [text("LoadingText", "Loading...", 36),
                                     obj("Loader", [{"type": "load_loading", "loadingText": "LoadingText"}])]),
        "Splash": scene("Splash", [text("Logo", "سپر", 72), obj("Next", [{"type": "NextUI"}])]),
        "MY_UI": scene("MY_UI", [overlay(), text("Title", "سپر", 72),
                                 obj("Menu", [{"type": "ChangeLevelUI"}, {"type": "MyketRate"}, {"type": "CafeIntent"}])]
                       + [obj(n, None, [text("Label", label, 32)]) for n, label in [
                           ("Btn_start", "شروع"), ("Btn_Stages", "مراحل"), ("Btn_rahnama", "راهنما"),
                           ("Btn_sazandegan", "سازندگان"), ("Btn_about_us", "درباره ما"), ("Btn_quit", "خروج")]]),
        "StageBuy": stage_list("StageBuy"),
        "StageBuy_Final": stage_list("StageBuy_Final"),
        "stages_UI": page("stages_UI", "مراحل", "یکی از مراحل را برگزینید."),
        "rahnama": page("rahnama", "راهنما",
                        "با دکمه‌های سلاح، سلاح را برگزینید و با دکمه شلیک هدف را بزنید. "
                        "موشک‌های هدایت‌شونده پس از قفل رادار روی هدف شلیک می‌شوند."),
        "sazandegan": page("sazandegan", "سازندگان", "طراحی و برنامه‌نویسی: گروه سازنده سپر"),
        "about_us": page("about_us", "درباره ما", "سپر یک بازی اکشن نظامی تک‌نفره است."),
        "Pause_scene": page("Pause_scene", "توقف", "بازی متوقف شده است."),
        "GraphicSetting": page("GraphicSetting", "تنظیمات گرافیک", "کیفیت گرافیک را برگزینید."),
        "Anti Missile": scene("Anti Missile", [text("Title", "Anti Missile", 32)]),
    }
    assert set(scenes) == set(BUILD)
    build = json.loads((ASSETS / "build.json").read_text())
    build["scenes"] = BUILD
    (ASSETS / "build.json").write_text(json.dumps(build, ensure_ascii=False, indent=2) + "\n")
    for name, content in scenes.items():
        path = ASSETS / "scenes" / f"{name}.json"
        path.write_text(json.dumps(content, ensure_ascii=False, indent=1) + "\n")


if __name__ == "__main__":
    main()
