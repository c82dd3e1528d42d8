#!/usr/bin/env python3
"""Turns the game's data tables (game/data/*.txt, rooms/*.room, *.json) into a
gamepack source folder and the generated index header.

    build_data.py DATA_DIR STAGE_DIR HEADER

Writes STAGE_DIR/{general,options,objects,scripts,code,sprites,sounds,
backgrounds,paths,fonts,shaders,extensions}.json and copies the room files to
STAGE_DIR/rooms/ (gamepack reads them) (the pictures and sounds come
from make_art.py and make_sounds.py, which write into the same folder) and
HEADER, the C++ header that names every index. Everything it writes depends
only on its inputs, so two runs give the same bytes.
"""
import json
import os
import re
import sys

CODE_COUNT = 990
SCRIPT_FIRST, EVENT_FIRST, ROOM_CODE_FIRST, INSTANCE_CODE_FIRST = 0, 101, 597, 599
EVENT_SLOTS = ROOM_CODE_FIRST - EVENT_FIRST  # 496
# Rooms whose placed instances own a run of the instance creation code table.
INSTANCE_CODE_RUNS = [("rm_title", 599, 606), ("rm_space", 607, 613), ("rm_planet_1", 614, 683),
                      ("rm_planet_2", 684, 719), ("rm_planet_3", 720, 834), ("rm_planet_4", 835, 888),
                      ("rm_planet_5", 889, 961), ("rm_settings", 962, 989)]
ROOM_CREATION_CODE = {"rm_setup": 597, "rm_title": 598}
EVENT_KINDS = {"Create": "create", "Destroy": "destroy", "Alarm": "alarm", "Step": "step",
               "Collision": "collision", "Keyboard": "keyboard", "Mouse": "mouse", "Other": "other",
               "Draw": "draw", "KeyPress": "key_press", "KeyRelease": "key_release"}
EVENT_ORDER = list(EVENT_KINDS)


class DataError(Exception):
    pass


def rows(path):
    """The non-comment lines of a table, split on white space."""
    out = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            out.append((number, line))
    return out


def indexed(path, min_columns):
    """Rows keyed by their first column, which must count 0, 1, 2 ..."""
    table = []
    for number, line in rows(path):
        cols = line.split()
        if len(cols) < min_columns:
            raise DataError(f"{path}:{number}: expected at least {min_columns} columns")
        if int(cols[0]) != len(table):
            raise DataError(f"{path}:{number}: index {cols[0]}, expected {len(table)}")
        table.append((number, cols, line))
    return table


def read_objects(path):
    objects = []
    for number, cols, _ in indexed(path, 7):
        index, name, parent, sprite, mask, flags, depth = cols[:7]
        events = []
        for e in cols[7:]:
            m = re.fullmatch(r"([A-Za-z]+)_(\d+)", e)
            if not m or m.group(1) not in EVENT_KINDS:
                raise DataError(f"{path}:{number}: bad event {e}")
            events.append((m.group(1), int(m.group(2))))
        if len(set(events)) != len(events):
            raise DataError(f"{path}:{number}: an event is listed twice")
        events.sort(key=lambda ev: (EVENT_ORDER.index(ev[0]), ev[1]))
        if flags != "-" and set(flags) - set("spi"):
            raise DataError(f"{path}:{number}: flags are s, p, i or -")
        objects.append({"name": name, "parent": None if parent == "-" else parent,
                        "sprite": None if sprite == "-" else sprite, "mask": None if mask == "-" else mask,
                        "solid": "s" in flags, "persistent": "p" in flags, "visible": "i" not in flags,
                        "depth": int(depth), "events": events})
    return objects


def read_names(path):
    return [cols[1] for _, cols, _ in indexed(path, 2)]


def read_sprites(path):
    out = []
    for number, cols, _ in indexed(path, 8):
        _, name, frames, w, h, ox, oy, style = cols[:8]
        if cols[8:] == []:
            bbox = "auto"
        elif cols[8:] == ["full"]:
            bbox = "full"
        elif len(cols) == 9 and re.fullmatch(r"box=\d+,\d+,\d+,\d+", cols[8]):
            bbox = [int(v) for v in cols[8][4:].split(",")]  # left, top, right, bottom
        else:
            raise DataError(f"{path}:{number}: after the style only \"full\" (a collision box over the whole frame)"
                            " or \"box=L,T,R,B\" (a box of the frame's pixels, inclusive)")
        out.append({"name": name, "frames": int(frames), "width": int(w), "height": int(h),
                    "origin": [int(ox), int(oy)], "style": style, "bbox": bbox})
    return out


def read_sounds(path):
    out = []
    for number, cols, line in indexed(path, 4):
        kind = cols[2]
        if kind == "effect" or kind == "music":
            out.append({"name": cols[1], "kind": kind, "recipe": cols[3]})
        elif kind == "voice":
            if len(cols) < 6:
                raise DataError(f"{path}:{number}: a voice is INDEX NAME voice SPEAKER FRAMES TEXT")
            text = line.split(None, 5)[5]
            out.append({"name": cols[1], "kind": kind, "speaker": cols[3], "frames": int(cols[4]), "text": text})
        else:
            raise DataError(f"{path}:{number}: kind is effect, music or voice")
    return out


def code_table(scripts, objects):
    """The 990 code names in index order, and the reserved event slots."""
    names = [f"lwl_Script_{s}" for s in scripts]
    if len(names) != EVENT_FIRST:
        raise DataError(f"scripts.txt lists {len(names)} scripts, expected {EVENT_FIRST}")
    events = [f"lwl_Object_{o['name']}_{k}_{n}" for o in objects for k, n in o["events"]]
    if len(events) > EVENT_SLOTS:
        raise DataError(f"objects.txt declares {len(events)} events, the table holds {EVENT_SLOTS}")
    # Event slots no object declares yet keep their place under a name no
    # compiled function has.
    events += [f"lwl_Reserved_Event_{EVENT_FIRST + i}" for i in range(len(events), EVENT_SLOTS)]
    names += events
    names += ["lwl_Room_rm_setup_Create", "lwl_Room_rm_title_Create"]
    for room, first, last in INSTANCE_CODE_RUNS:
        names += [f"lwl_RoomCC_{room}_{n}_Create" for n in range(first, last + 1)]
    if len(names) != CODE_COUNT or len(set(names)) != CODE_COUNT:
        raise DataError(f"the code table holds {len(names)} names ({len(set(names))} distinct), expected {CODE_COUNT}")
    return names


def parse_room(path, object_index):
    """What the checks need of a room file: its name, its creation code and its
    placed instances (gamepack reads the whole file)."""
    room = {"places": []}
    with open(path, encoding="utf-8") as f:
        lines = list(enumerate(f, 1))
    for number, line in lines:
        cols = line.split()
        if not cols:
            continue
        where = f"{path}:{number}"
        if cols[0] == "room" and len(cols) == 2:
            room["name"] = cols[1]
        elif cols[0] == "creation" and len(cols) == 2:
            room["creation"] = cols[1]
        elif cols[0] == "place":
            if len(cols) not in (4, 6) or cols[1] not in object_index:
                raise DataError(f"{where}: place OBJECT X Y [code N], OBJECT an object kind")
            place = {"object": cols[1]}
            if len(cols) == 6:
                place["code"] = int(cols[5])
            room["places"].append(place)
    if "name" not in room:
        raise DataError(f"{path}: no room line")
    return room


def check_room_codes(rooms, code_names):
    """Every instance creation code index belongs to its room's run, and each is placed once."""
    seen = {}
    runs = {name: (first, last) for name, first, last in INSTANCE_CODE_RUNS}
    for room in rooms:
        for p in room["places"]:
            if "code" not in p:
                continue
            n = p["code"]
            first, last = runs.get(room["name"], (1, 0))
            if not first <= n <= last:
                raise DataError(f"{room['name']}: code {n} is not in the room's run")
            if n in seen:
                raise DataError(f"code {n} is placed twice")
            seen[n] = room["name"]
    missing = [n for _, a, b in INSTANCE_CODE_RUNS for n in range(a, b + 1) if n not in seen]
    if missing:
        raise DataError(f"instance creation codes placed by no instance: {missing[:10]}")
    for room in rooms:
        expected = ROOM_CREATION_CODE.get(room["name"])
        given = room.get("creation")
        if expected is None and given:
            raise DataError(f"{room['name']}: only rm_setup and rm_title have room creation code")
        if expected is not None and given != code_names[expected]:
            raise DataError(f"{room['name']}: its creation code is {code_names[expected]}")


def header(objects, sprites, sounds, rooms, backgrounds, paths, fonts, shaders, scripts, globals_, code_names):
    lines = ["// Generated by game/assets_src/build_data.py from game/data: every resource index",
             "// the game names, under the resource's own name. Do not edit.",
             "#pragma once",
             "#include <cstdint>",
             "",
             "namespace game_idx {",
             ""]

    def block(title, names, prefix=""):
        lines.append(f"// {title}")
        for i, n in enumerate(names):
            if n is not None:
                lines.append(f"inline constexpr int32_t {prefix}{n} = {i};")
        lines.append("")

    block("Rooms", [r["name"] for r in rooms])
    block("Object kinds", [o["name"] for o in objects])
    block("Sprites", [s["name"] for s in sprites])
    block("Sounds", [s["name"] for s in sounds])
    block("Backgrounds", backgrounds)
    block("Paths", paths)
    block("Fonts", fonts)
    block("Shaders", shaders)
    block("Scripts (code indices 0-100)", scripts, "script_")
    block("Game globals: slot (variable id 100000 + slot)", globals_, "global_")
    lines += [f"inline constexpr int32_t kCodeCount = {CODE_COUNT};",
              f"inline constexpr int32_t kFirstEventCode = {EVENT_FIRST};",
              f"inline constexpr int32_t kFirstRoomCode = {ROOM_CODE_FIRST};",
              f"inline constexpr int32_t kFirstInstanceCode = {INSTANCE_CODE_FIRST};",
              f"inline constexpr int32_t kObjectCount = {len(objects)};",
              f"inline constexpr int32_t kSpriteCount = {len(sprites)};",
              f"inline constexpr int32_t kSoundCount = {len(sounds)};",
              f"inline constexpr int32_t kRoomCount = {len(rooms)};",
              f"inline constexpr int32_t kGlobalCount = {len(globals_)};",
              "",
              "// The code table: code record i runs the compiled function named kCodeNames[i].",
              "inline constexpr const char* kCodeNames[kCodeCount] = {"]
    lines += [f'    "{n}",' for n in code_names]
    lines += ["};", "", "}  // namespace game_idx", ""]
    return "\n".join(lines)


def write_json(path, value):
    text = json.dumps(value, indent=1, ensure_ascii=False, sort_keys=False) + "\n"
    write_if_changed(path, text)


def write_if_changed(path, text):
    """Keeps the file (and its time) when the text is the same, so later steps stay cached."""
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(data, stage, header_path):
    os.makedirs(stage, exist_ok=True)
    objects = read_objects(os.path.join(data, "objects.txt"))
    object_index = {o["name"]: i for i, o in enumerate(objects)}
    if len(object_index) != len(objects):
        raise DataError("objects.txt: a name is used twice")
    scripts = read_names(os.path.join(data, "scripts.txt"))
    globals_ = read_names(os.path.join(data, "globals.txt"))
    sprites = read_sprites(os.path.join(data, "sprites.txt"))
    sprite_index = {s["name"]: i for i, s in enumerate(sprites)}
    sounds = read_sounds(os.path.join(data, "sounds.txt"))
    with open(os.path.join(data, "assets.json"), encoding="utf-8") as f:
        assets = json.load(f)
    backgrounds = [b["name"] if b else None for b in assets["backgrounds"]]
    paths = [p["name"] if p else None for p in assets["paths"]]
    fonts = [f["name"] for f in assets["fonts"]]
    shaders = [s["name"] for s in assets["shaders"]]
    code_names = code_table(scripts, objects)

    for o in objects:
        for key in ("sprite", "mask"):
            if o[key] is not None and o[key] not in sprite_index:
                raise DataError(f"objects.txt: {o['name']}: no sprite {o[key]}")
        if o["parent"] is not None and o["parent"] not in object_index:
            raise DataError(f"objects.txt: {o['name']}: no parent {o['parent']}")
        for k, n in o["events"]:
            if k == "Collision" and not 0 <= n < len(objects):
                raise DataError(f"objects.txt: {o['name']}: collision with no object {n}")

    room_dir = os.path.join(data, "rooms")
    room_files = sorted(f for f in os.listdir(room_dir) if f.endswith(".room"))
    rooms = [parse_room(os.path.join(room_dir, f), object_index) for f in room_files]
    for i, (f, r) in enumerate(zip(room_files, rooms)):
        if not f.startswith(f"{i:02d}_"):
            raise DataError(f"rooms/{f}: room files are numbered 00, 01, ... in room order")
    check_room_codes(rooms, code_names)

    write_json(os.path.join(stage, "general.json"), dict(assets["general"], room_order=list(range(len(rooms)))))
    write_json(os.path.join(stage, "options.json"), assets["options"])
    write_json(os.path.join(stage, "objects.json"), {"objects": [{
        "name": o["name"], "sprite": sprite_index[o["sprite"]] if o["sprite"] else -1,
        "visible": o["visible"], "solid": o["solid"], "persistent": o["persistent"], "depth": o["depth"],
        "parent": o["parent"] if o["parent"] else -1, "mask": sprite_index[o["mask"]] if o["mask"] else -1,
        "events": [{"kind": EVENT_KINDS[k], "sub": n, "code": f"lwl_Object_{o['name']}_{k}_{n}"}
                   for k, n in o["events"]]} for o in objects]})
    write_json(os.path.join(stage, "scripts.json"),
               {"scripts": [{"name": s, "code": f"lwl_Script_{s}"} for s in scripts]})
    write_json(os.path.join(stage, "code.json"), {
        "entries": [{"name": n} for n in code_names],
        "globals": globals_})
    os.makedirs(os.path.join(stage, "rooms"), exist_ok=True)
    stale = [os.path.join(stage, "rooms.json")]
    stale += [os.path.join(stage, "rooms", f) for f in os.listdir(os.path.join(stage, "rooms")) if f not in room_files]
    for path in stale:
        if os.path.exists(path):
            os.remove(path)
    for f in room_files:
        with open(os.path.join(room_dir, f), encoding="utf-8") as src:
            write_if_changed(os.path.join(stage, "rooms", f), src.read())
    write_json(os.path.join(stage, "sprites.json"), {"sprites": [{
        "name": s["name"], "strip": f"sprites/{s['name']}.png", "frames": s["frames"], "origin": s["origin"],
        "bbox": s["bbox"], "collision": "precise" if s["style"] == "ball" else "rectangle"}
        for s in sprites]})
    write_json(os.path.join(stage, "sounds.json"), {"groups": ["audiogroup_default"], "sounds": [{
        "name": s["name"], "file": f"sounds/{s['name']}.{'wav' if s['kind'] == 'effect' else 'ogg'}",
        "group": 0} for s in sounds]})
    write_json(os.path.join(stage, "backgrounds.json"), {"backgrounds": [
        {"name": b["name"], "image": f"backgrounds/{b['name']}.png"} if b else None for b in assets["backgrounds"]]})
    write_json(os.path.join(stage, "paths.json"), {"paths": assets["paths"]})
    write_json(os.path.join(stage, "fonts.json"), {"fonts": assets["fonts"]})
    write_json(os.path.join(stage, "shaders.json"), {"shaders": assets["shaders"]})
    write_json(os.path.join(stage, "extensions.json"), {"extensions": assets["extensions"]})
    os.makedirs(os.path.dirname(header_path) or ".", exist_ok=True)
    write_if_changed(header_path, header(objects, sprites, sounds, rooms, backgrounds, paths, fonts, shaders,
                                         scripts, globals_, code_names))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    try:
        main(*sys.argv[1:])
    except (DataError, OSError, ValueError, KeyError) as e:
        sys.exit(f"build_data: {e}")
