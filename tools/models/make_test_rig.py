#!/usr/bin/python3
"""Writes tests/data/test_rig.glb: a bent post of two bones, the smallest skinned model the
renderer's and the animator's tests need.

The post is a 0.3 x 2 x 0.3 box standing on the origin, cut at 1 m. "Root" holds the lower
half, "Upper" (its child, at 1 m) the upper half; vertices at the cut are shared half and
half. Clips: "idle" (still), "walk" (Upper swings 0 -> 70 degrees about Z and back over one
second, with a step event in the clip file beside it) and "attack" (Upper bows forward).
"""
import json
import math
import struct
import sys
from pathlib import Path


def quat_z(deg):
    a = math.radians(deg) / 2
    return [0.0, 0.0, math.sin(a), math.cos(a)]


def quat_x(deg):
    a = math.radians(deg) / 2
    return [math.sin(a), 0.0, 0.0, math.cos(a)]


def box(levels, half):
    """A closed box split at the given heights, faces wound counter-clockwise from outside."""
    pos, nrm, uv, joints, weights, idx = [], [], [], [], [], []

    def weight(y):
        if y <= 0.0:
            return [1.0, 0.0]
        if y >= 2.0:
            return [0.0, 1.0]
        return [0.5, 0.5]

    sides = [((1, 0, 0), (0, 0, -1)), ((-1, 0, 0), (0, 0, 1)), ((0, 0, 1), (1, 0, 0)), ((0, 0, -1), (-1, 0, 0))]
    for n, t in sides:
        for i in range(len(levels) - 1):
            y0, y1 = levels[i], levels[i + 1]
            base = len(pos)
            for (s, y) in [(-1, y0), (1, y0), (1, y1), (-1, y1)]:
                p = [n[0] * half + t[0] * half * s, y, n[2] * half + t[2] * half * s]
                pos.append(p)
                nrm.append(list(n))
                uv.append([(s + 1) / 2, 1 - y / 2])
                w = weight(y)
                joints.append([0, 1, 0, 0])
                weights.append([w[0], w[1], 0.0, 0.0])
            idx += [base, base + 1, base + 2, base, base + 2, base + 3]
    for y, n in [(levels[-1], 1), (levels[0], -1)]:
        base = len(pos)
        corners = [(-1, -1), (1, -1), (1, 1), (-1, 1)] if n > 0 else [(-1, 1), (1, 1), (1, -1), (-1, -1)]
        for (a, b) in corners:
            pos.append([a * half, y, -b * half])
            nrm.append([0, n, 0])
            uv.append([(a + 1) / 2, (b + 1) / 2])
            w = weight(y)
            joints.append([0, 1, 0, 0])
            weights.append([w[0], w[1], 0.0, 0.0])
        idx += [base, base + 1, base + 2, base, base + 2, base + 3]
    return pos, nrm, uv, joints, weights, idx


class Glb:
    def __init__(self):
        self.bin = bytearray()
        self.views, self.accessors = [], []

    def add(self, fmt, rows, comp, kind, target=None, minmax=False):
        while len(self.bin) % 4:
            self.bin.append(0)
        offset = len(self.bin)
        for r in rows:
            self.bin += struct.pack("<" + fmt * (len(r) if isinstance(r, list) else 1), *(r if isinstance(r, list) else [r]))
        view = {"buffer": 0, "byteOffset": offset, "byteLength": len(self.bin) - offset}
        if target:
            view["target"] = target
        self.views.append(view)
        acc = {"bufferView": len(self.views) - 1, "componentType": comp, "count": len(rows), "type": kind}
        if minmax:
            cols = len(rows[0])
            acc["min"] = [min(r[c] for r in rows) for c in range(cols)]
            acc["max"] = [max(r[c] for r in rows) for c in range(cols)]
        self.accessors.append(acc)
        return len(self.accessors) - 1


def main(out):
    pos, nrm, uv, joints, weights, idx = box([0.0, 1.0, 2.0], 0.15)
    g = Glb()
    a_pos = g.add("f", pos, 5126, "VEC3", 34962, minmax=True)
    a_nrm = g.add("f", nrm, 5126, "VEC3", 34962)
    a_uv = g.add("f", uv, 5126, "VEC2", 34962)
    a_j = g.add("H", joints, 5123, "VEC4", 34962)
    a_w = g.add("f", weights, 5126, "VEC4", 34962)
    a_idx = g.add("H", idx, 5123, "SCALAR", 34963)
    # Inverse bind matrices (column-major): Root at the origin, Upper at 1 m up.
    ident = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]
    upper = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1]
    a_ibm = g.add("f", [ident, upper], 5126, "MAT4")

    def clip(name, times, rotations):
        t = g.add("f", times, 5126, "SCALAR", minmax=False)
        g.accessors[t]["min"], g.accessors[t]["max"] = [min(times)], [max(times)]
        r = g.add("f", rotations, 5126, "VEC4")
        return {"name": name, "samplers": [{"input": t, "output": r, "interpolation": "LINEAR"}],
                "channels": [{"sampler": 0, "target": {"node": 2, "path": "rotation"}}]}

    anims = [clip("idle", [0.0, 1.0], [quat_z(0), quat_z(0)]),
             clip("walk", [0.0, 0.5, 1.0], [quat_z(0), quat_z(70), quat_z(0)]),
             clip("attack", [0.0, 0.3, 0.6], [quat_x(0), quat_x(60), quat_x(0)])]
    doc = {
        "asset": {"version": "2.0", "generator": "duskhouse tools/models/make_test_rig.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [
            {"name": "TestRig", "children": [3, 1]},
            {"name": "Root", "children": [2]},
            {"name": "Upper", "translation": [0, 1, 0]},
            {"name": "PostMesh", "mesh": 0, "skin": 0},
        ],
        "meshes": [{"name": "Post", "primitives": [{"attributes": {"POSITION": a_pos, "NORMAL": a_nrm, "TEXCOORD_0": a_uv,
                                                                  "JOINTS_0": a_j, "WEIGHTS_0": a_w},
                                                   "indices": a_idx, "material": 0}]}],
        "materials": [{"name": "PostPaint", "pbrMetallicRoughness": {"baseColorFactor": [0.8, 0.2, 0.15, 1.0],
                                                                      "metallicFactor": 0.0, "roughnessFactor": 0.8}}],
        "skins": [{"name": "PostRig", "joints": [1, 2], "skeleton": 1, "inverseBindMatrices": a_ibm}],
        "animations": anims,
        "buffers": [{"byteLength": 0}],
        "bufferViews": g.views,
        "accessors": g.accessors,
    }
    while len(g.bin) % 4:
        g.bin.append(0)
    doc["buffers"][0]["byteLength"] = len(g.bin)
    js = json.dumps(doc, separators=(",", ":")).encode()
    while len(js) % 4:
        js += b" "
    total = 12 + 8 + len(js) + 8 + len(g.bin)
    data = struct.pack("<III", 0x46546C67, 2, total) + struct.pack("<II", len(js), 0x4E4F534A) + js
    data += struct.pack("<II", len(g.bin), 0x004E4942) + bytes(g.bin)
    Path(out).write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else str(Path(__file__).resolve().parents[2] / "tests/data/test_rig.glb"))
