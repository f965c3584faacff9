#pragma once
// Level files: data/levels/<Name>.json (object path "/Data/levels/<Name>.<Name>"), a JSON object
//
//   { "actors": [ { "class": "Actor" | "/Data/<folder>/<Class>.<Class>",
//                   "name": "Floor",                      (optional: "<Class>_<N>")
//                   "location": [x, y, z], "rotation": [pitch, yaw, roll], "scale": [x, y, z],
//                   "tags": ["Ground"],
//                   "members": { "<Member>": value, ... },  (by reflected member name)
//                   "components": [ <component entry>, ... ] }, ... ],
//     "streaming": [ { "name": "Cellar", "level": "Cellar" | "/Data/levels/Cellar.Cellar",
//                      "location": [...], "rotation": [...] }, ... ],
//     "script": { <an actor entry> } }   (optional: the level's script object, Level::GetScriptActor)
//
// A component entry { "name", "class", "attachTo", "socket", "location", "rotation", "scale",
// "tags", "members" } changes the actor's component of that name when it has one (its class may
// then be left out), else makes a component of the class. A new placed component hangs on
// "attachTo" (a component name) or on the root; it becomes the root of an actor without one.
// Data-defined actor classes list components the same way in their "components" section.
//
// Problems are lines "<file>: actor <i> '<name>': field '<field>': <what>" (components:
// "... component <j> '<name>': field ..."). An entry with an unknown class is left out; a bad field
// is left out of its entry; the rest of the file still loads.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/math/Transform.h"

class Actor;
class JsonValue;
class Level;
class World;

inline constexpr std::u16string_view kLevelFolderPath = u"/Data/levels/";

// "Start" or "/Data/levels/Start.Start" -> the object path, the file and the short name. False for
// a name that is no level path.
bool ResolveLevelName(std::u16string_view nameOrPath, std::u16string& objectPath, std::filesystem::path& file,
                      std::u16string& shortName);

// ResolveLevelName for a level whose file exists.
bool ResolveExistingLevel(std::u16string_view nameOrPath, std::u16string& objectPath, std::u16string& shortName);
// Whether a level file exists for the name or path.
bool DoesLevelExist(std::u16string_view nameOrPath);
// The short name of a level path ("/Data/levels/Cellar.Cellar" -> "Cellar"); a plain name stays.
std::u16string GetShortLevelName(std::u16string_view nameOrPath);

// The parsed level file, or a discarded value with a problem added when it cannot be read or is
// not a JSON object.
JsonValue ReadLevelFile(const std::filesystem::path& file, std::vector<std::string>& problems);

// Spawns the actors of a parsed level file into the level (its script object first), placed by
// their transforms * offset. Answers the number of actors spawned. Start of play is left to the
// caller.
int SpawnLevelActors(World& world, Level& level, const JsonValue& levelFile, const std::string& fileLabel,
                     const Transform& offset, std::vector<std::string>& problems);

// The "location", "rotation" and "scale" fields of an entry; a bad field is reported and left at
// its default.
Transform ReadEntryTransform(const JsonValue& entry, const std::string& where, std::vector<std::string>& problems);

// Applies component entries to an actor (before its components register). where prefixes every
// problem ("<file>: actor 0 'Floor'").
void ApplyComponentEntries(Actor& actor, const JsonValue& entries, const std::string& where,
                           std::vector<std::string>& problems);

// Every problem of a level file: it is loaded into a scratch world (never played) and torn down.
std::vector<std::string> CheckLevelFile(const std::filesystem::path& file);
