#!/usr/bin/env python3
"""Writes the level-piece files data/tiles/*.json: single cells, 2 x 2 and 3 x 3 blocks with
their open-side variants, the start, gate and exit pieces. Each piece is centred on its origin
(the layout places every piece at its centre); its floor's top is at height 0. A variant's name
lists, after its kind, the sides on which it has a wall: the layout only picks a variant whose
walls all face sides where the piece borders nothing.

Run from the source tree: scripts/make_level_tiles.py
"""
import json
import os

CELL = 1000.0
FLOOR_THICKNESS = 100.0
WALL_HEIGHT = 400.0
WALL_THICKNESS = 50.0
OUT = os.path.join(os.path.dirname(__file__), "..", "data", "tiles")


def box(name, extent, profile="BlockAll"):
    return {"name": name, "class": "BoxVolume",
            "members": {"BoxExtent": {"X": extent[0], "Y": extent[1], "Z": extent[2]},
                        "CollisionEnabled": True, "CollisionProfile": profile}}


def marker_shape(name):
    """A small shape that gives a marker its place; it collides with nothing."""
    return {"name": name, "class": "RoundVolume",
            "members": {"CapsuleRadius": 40, "CapsuleHalfHeight": 90, "CollisionEnabled": False}}


def box_actor(name, x, y, z, ex, ey, ez, tags):
    return {"class": "Actor", "name": name, "location": [x, y, z], "tags": tags,
            "components": [box(name + "Box", (ex, ey, ez))]}


def marker(name, x, y, tags, yaw=0.0, extra_components=(), cls="Actor"):
    return {"class": cls, "name": name, "location": [x, y, 100.0], "rotation": [0.0, yaw, 0.0], "tags": tags,
            "components": [marker_shape(name + "Shape")] + list(extra_components)}


def floor(size_cells, tags):
    half = size_cells * CELL / 2.0
    return box_actor("Floor", 0.0, 0.0, -FLOOR_THICKNESS / 2.0, half, half, FLOOR_THICKNESS / 2.0, ["Floor"] + tags)


def wall(name, side, index, size_cells):
    """One cell-wide wall on a side: side in L, B, R, T; index counts cells along that side in
    the order the layout counts them (left from the top down, bottom from the left, right from
    the bottom up, top from the right)."""
    half = size_cells * CELL / 2.0
    along = -half + CELL / 2.0 + index * CELL
    z = WALL_HEIGHT / 2.0
    t = WALL_THICKNESS / 2.0
    if side == "L":
        return box_actor(name, -half + t, half - CELL / 2.0 - index * CELL, z, t, CELL / 2.0, z, ["Wall"])
    if side == "B":
        return box_actor(name, along, -half + t, z, CELL / 2.0, t, z, ["Wall"])
    if side == "R":
        return box_actor(name, half - t, along, z, t, CELL / 2.0, z, ["Wall"])
    return box_actor(name, half - CELL / 2.0 - index * CELL, half - t, z, CELL / 2.0, t, z, ["Wall"])


CELL_SIDES = {"Lft": "L", "Bot": "B", "Rgt": "R", "Top": "T"}


def spawn_points(size_cells):
    """One spawn point in every cell (the first cell's marked), a switch in the first cell, and an
    optional spawn point at the centre of blocks. The rules serve them as counter actors."""
    points = []
    half = size_cells * CELL / 2.0
    for column in range(size_cells):
        for row in range(size_cells):
            x = -half + CELL / 2.0 + column * CELL + 150.0
            y = -half + CELL / 2.0 + row * CELL - 150.0
            tag = "MarkedSpawnPoint" if column == 0 and row == 0 else "SpawnPoint"
            points.append(marker("Spawn_%d_%d" % (column, row), x, y, [tag], cls="CounterActorBase"))
    corner = -half + CELL / 2.0
    points.append(marker("Switch", corner - 250.0, corner + 250.0, ["Switch"], cls="CounterActorBase"))
    if size_cells > 1:
        points.append(marker("OptionalSpawn", 0.0, 0.0, ["OptionalSpawnPoint"], cls="CounterActorBase"))
        # A labelled part of the level's counter.
        points.append(marker("CounterPart", 250.0, -250.0, ["CounterTarget"], cls="LabelledGameActor"))
    return points


def piece(kind, size_cells, walls, extra_actors=(), tags=()):
    actors = [floor(size_cells, ["LevelPiece", "Kind" + kind] + list(tags))]
    for index, (side, along) in enumerate(walls):
        actors.append(wall("Wall_%d" % index, side, along, size_cells))
    actors.extend(spawn_points(size_cells))
    actors.extend(extra_actors)
    # Every level carries its script object.
    return {"script": {"class": "SubLevelScriptObject", "name": "LevelScript"}, "actors": actors}


def write(name, level):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(level, f, indent=1)
        f.write("\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    for old in os.listdir(OUT):
        if old.endswith(".json"):
            os.remove(os.path.join(OUT, old))
    # Single cells: plain, one wall, two opposite walls.
    for sides in [(), ("Lft",), ("Bot",), ("Rgt",), ("Top",), ("Lft", "Rgt"), ("Bot", "Top")]:
        write("_".join(("Cell",) + sides), piece("C", 1, [(CELL_SIDES[s], 0) for s in sides]))
    # 2 x 2 and 3 x 3 blocks: plain, and one whole side walled.
    for prefix, kind, size, letter in (("Block", "B", 2, "B"), ("Hall", "H", 3, "H")):
        write(prefix, piece(kind, size, []))
        for side in "LBRT":
            tokens = ["%s%s%d" % (letter, side, i + 1) for i in range(size)]
            write("_".join([prefix] + tokens), piece(kind, size, [(side, i) for i in range(size)]))
    # The start piece: where the player comes in, and where the level counter display stands.
    write("Start", piece("C", 1, [], [marker("PlayerStart", 0.0, 0.0, ["PlayerStart", "StartPlace"]),
                                      marker("CounterDisplayPlace", 300.0, 300.0, ["CounterDisplayPlace"], yaw=-135.0)],
                         ["StartPiece"]))
    # The piece before the last: a gate.
    write("Gate", piece("C", 1, [], [box_actor("Gate", 0.0, 0.0, 150.0, 50.0, 400.0, 150.0, ["Gate"])], ["GatePiece"]))
    # The exits: walled on the sides that border nothing, with the next-level portal (its name
    # holds the next-level keyword, and the rules take it as the level's notice object); the
    # extra exits also hold the extra reward. An exit usually
    # joins the level on one side, but when the walk has to put it beside the level's furthest
    # cell it may join two or three pieces (or four), so every set of walled sides is shipped.
    all_sides = ["Lft", "Bot", "Rgt", "Top"]
    for mask in range(15, -1, -1):
        open_sides = [s for i, s in enumerate(all_sides) if mask & (1 << i)]
        if len(open_sides) == 4:
            continue
        walls = [(CELL_SIDES[s], 0) for s in open_sides]
        trigger = marker("NextLevel", 0.0, 0.0, ["NextLevel", "Notice"],
                         extra_components=[box("Trigger", (300.0, 300.0, 200.0), "OverlapAll")], cls="ModePortal")
        write("_".join(["Exit"] + open_sides), piece("C", 1, walls, [trigger], ["ExitPiece"]))
        extra = marker("Extra", 250.0, 250.0, ["ExtraReward"])
        write("_".join(["ExitXtra"] + open_sides), piece("C", 1, walls, [trigger, extra], ["ExitPiece", "Extra"]))

if __name__ == "__main__":
    main()
