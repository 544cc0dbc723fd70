#!/usr/bin/python3
"""Seed corpora for the fuzzing targets, made from what the game ships and the tests use.

    tools/fuzz/make_corpora.py OUT_DIR

writes OUT_DIR/<target>/<name> for the targets config, values, preferences, replay and
level. The kept regression inputs (tests/fuzz/regressions/<target>) are seeds too, so the
fuzzers start from every fault found so far. The config and values targets read a first
byte that picks a mode or a type (see tests/fuzz/fuzz_config.cpp and fuzz_values.cpp).
"""
import hashlib
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]


def write(out, target, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    folder = out / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()[:16]).write_bytes(data)


def config_seeds():
    bindings = [("Forward", "W"), ("Backward", "S"), ("Left", "A"), ("Right", "D"), ("Jump", "Space"),
                ("Run", "LeftShift"), ("Crouch", "C"), ("Use", "E"), ("Pickup", "G"), ("Fire", "Mouse0"),
                ("Inventory", "Tab"), ("Flashlight", "F")]
    game = "[Input]\n" + "".join(f'{k} "{v}"\n' for k, v in bindings) + '\n[Game]\nVolume "1"\nSensitivity "15"\n'
    yield b"\x00" + game.encode()
    yield b"\x00" + b'\n[Graphic]\r\nQuality "2"\r\n[Game]\rVolume "0.5"\r'
    yield b"\x00" + b'Key before "header"\n[S]\nA "1" "2" "3"\nB ""\n'
    ops = ["s\x1fInput\x1fUse\x1fE", "s\x1fGame\x1fVolume\x1f0.5", "r\x1fInput\x1fUse\x1f", "R\x1fGame\x1f\x1f"]
    yield b"\x01" + "\x1f".join(ops).encode()


def value_seeds():
    texts = {0: ["42", " -7 ", "+2147483647", "-2147483648"], 1: ["4294967295", "0"], 2: ["-9223372036854775808"],
             3: ["18446744073709551615"], 4: ["0.5", "-1e-3", "Infinity", "NaN", ".25", "3.4028235e38"],
             5: ["1e308", "-0", "2.5e-320"], 6: ["True", " false "], 7: ["a", "é", "中"], 8: ["-32768", "32767"],
             9: ["255", "0"], 10: ["#FFF", "#11223344", "red", "Magenta", "nonsense"], 11: ["E", "Mouse0", "LeftControl", "None"]}
    for kind, values in texts.items():
        for v in values:
            yield bytes([kind]) + v.encode("utf-8")


def preference_seeds():
    yield json.dumps({"level": 2, "chacater": 1, "time": "638712345678901234", "GameConfig": "GameConfig"})
    yield json.dumps({"volume": 0.25, "tiny": 1.17549435e-38, "name": "Kelvane \u4e2d"}, ensure_ascii=False)
    yield "{}"


def replay_seeds():
    for f in sorted(ROOT.glob("tests/**/*.replay")):
        yield f.read_bytes()
    yield "1 cursor locked\n2 pointer down 0 10 20\n3 pointer 11 21\n4 pointer up 0 11 21\n5 axis Mouse X -0.5\n"


def level_seeds():
    for f in sorted((ROOT / "content/levels").rglob("*.json")):
        text = f.read_text(encoding="utf-8")
        # A whole house built per input runs a hundred times slower than a room; the fuzzer
        # learns the format from the small levels and templates.
        if len(text) < 40_000:
            yield text
    for f in sorted(ROOT.glob("tests/engine/scene_io/*.cpp")):
        for raw in re.findall(r'R"\((\{.*?\})\)"', f.read_text(encoding="utf-8"), re.S):
            yield raw


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = pathlib.Path(sys.argv[1])
    makers = {"config": config_seeds, "values": value_seeds, "preferences": preference_seeds,
              "replay": replay_seeds, "level": level_seeds}
    for target, make in makers.items():
        for seed in make():
            write(out, target, seed)
        for kept in sorted((ROOT / "tests/fuzz/regressions" / target).glob("*")):
            write(out, target, kept.read_bytes())
        print(f"{target}: {len(list((out / target).iterdir()))} seeds")


if __name__ == "__main__":
    main()
