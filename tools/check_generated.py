#!/usr/bin/env python3
"""The rebuild check: every generator writes into a temporary folder, and what it writes must
match the checked-in assets byte for byte; a generated kind of file with no generator behind
it (a stage scene without its description, a kit template no longer made) fails too.

    python3 tools/check_generated.py        (exit 0: in step; 1: lists what differs)
"""
import filecmp
import pathlib
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
TOOLS = ROOT / "tools"
GENERATORS = ["gen_menu_scenes.py", "build_stages.py", "stage_hud.py"]
# Folders whose every file some generator writes.
OWNED = ["assets/templates/armour", "assets/templates/air", "assets/templates/sea", "assets/templates/infantry",
         "assets/templates/structures", "assets/templates/effects", "assets/templates/projectiles",
         "assets/templates/ui"]
STAGE_SCENES = "assets/scenes/stage[0-9]*.json"


def main():
    with tempfile.TemporaryDirectory(prefix="separ-rebuild-") as tmp:
        out = pathlib.Path(tmp)
        for tool in GENERATORS:
            start = time.monotonic()
            run = subprocess.run([sys.executable, str(TOOLS / tool), "--out", str(out)], capture_output=True, text=True)
            if run.returncode != 0:
                print(f"{tool} failed:\n{run.stdout}{run.stderr}")
                return 1
            print(f"{tool}: {time.monotonic() - start:.2f} s")
        made = {p.relative_to(out).as_posix() for p in out.rglob("*") if p.is_file()}
        problems = []
        for rel in sorted(made):
            kept = ROOT / rel
            if not kept.exists():
                problems.append(f"{rel}: generated but not checked in")
            elif not filecmp.cmp(out / rel, kept, shallow=False):
                problems.append(f"{rel}: differs from what its generator writes")
        kept = {p.relative_to(ROOT).as_posix() for folder in OWNED for p in (ROOT / folder).glob("**/*") if p.is_file()}
        kept |= {p.relative_to(ROOT).as_posix() for p in ROOT.glob(STAGE_SCENES)}
        problems += [f"{rel}: checked in but no generator writes it" for rel in sorted(kept - made)]
    for p in problems:
        print(p)
    if problems:
        print("Rebuild with: python3 tools/gen_menu_scenes.py && python3 tools/build_stages.py && python3 tools/stage_hud.py")
        return 1
    print(f"{len(made)} generated files in step")
    return 0


if __name__ == "__main__":
    sys.exit(main())
