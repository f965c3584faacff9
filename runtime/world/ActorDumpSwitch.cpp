/*
 * Formats a world's live actors as text and, when the command line names a file, replaces that
 * file's content with the result.
 */
#include "runtime/world/ActorDumpSwitch.h"

#include <cstdio>
#include <fstream>

#include "core/TextEncoding.h"
#include "runtime/log/Log.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/KnownSwitches.h"
#include "runtime/world/Actor.h"
#include "runtime/world/World.h"


namespace {
// WriteActorDumpIfAsked looks the switch up by the same spelling, so the two must change together.
const SwitchDeclaration gDumpActorsSwitch{"dump-actors", SwitchForm::Value};
}  // namespace

std::string FormatActorDump(World& world) {
  std::string out;
  world.ForEachActor([&](Actor* actor) {
    if (!actor || actor->IsPendingKill()) return;
    const Vector3 at = actor->GetLocation();
    char position[96];
    // Brings its own leading space and line end: (1, 2.5, -3) becomes " 1.0 2.5 -3.0" and closes
    // the line.
    std::snprintf(position, sizeof position, " %.1f %.1f %.1f\n", at.x, at.y, at.z);
    out += actor->GetName().ToNarrowString() + " " + actor->GetClass()->name.ToNarrowString() + position;
  });
  return out;
}

bool WriteActorDumpIfAsked(World* world) {
  std::u16string path;
  if (!GetSwitchValue(GetRuntimeCommandLine(), u"dump-actors", path) || path.empty() || !world) return false;
  const std::string narrow = Utf16ToUtf8(path);
  std::ofstream file(narrow, std::ios::binary | std::ios::trunc);
  if (file) file << FormatActorDump(*world);
  // Tested after the write, so one check covers a failed open and a stream that failed while
  // writing.
  if (!file) {
    GW_LOG(LogActorDump, Error, "-dump-actors: cannot write %s", narrow.c_str());
    return false;
  }
  return true;
}
