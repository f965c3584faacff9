#pragma once
// -dump-actors=FILE: at the end of the run the game world's actors are written to FILE, one line
// per actor in the world's order: "name class x y z", the location with one decimal.
#include <string>

class World;

// The lines for the world's live actors (pending-kill ones left out).
std::string FormatActorDump(World& world);
// Writes the dump to the file the switch names; false without the switch, without a world, or
// when the file cannot be written (reported in the log).
bool WriteActorDumpIfAsked(World* world);
