/*
 * Parses debug commands from the command line and from scripted input before the game starts, then
 * runs them once the world can take them. Both loaders parse up front and keep the parsed calls.
 * Switch commands go straight into gWaiting, while scripted ones stay in gScripted until
 * QueueScriptedDebugCommands copies them over at their frame. RunWaitingDebugCommands empties
 * gWaiting in order, and ReportUnrunDebugCommands warns about what is left.
 */
#include "runtime/engine/DebugCommandSwitch.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/TextEncoding.h"
#include "runtime/input/ScriptedInput.h"
#include "runtime/log/Log.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "runtime/world/DebugCommandSet.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"

namespace {
struct WaitingCommand {
  std::string origin;  // where it came from, as a report line names it
  DebugCommandCall call;
};
std::vector<WaitingCommand> gWaiting;
struct ScriptedCommand {
  uint64_t frame = 0;
  WaitingCommand command;
};
std::vector<ScriptedCommand> gScripted;
// Index of the first scripted command not yet queued; it only moves forward until the next load
// resets it.
size_t gNextScripted = 0;
}  // namespace

bool LoadDebugCommandSwitches(std::u16string_view commandLine) {
  gWaiting.clear();
  const std::u16string prefix = u"-" + std::u16string(kDebugCommandSwitch) + u"=";
  ClassRecord* setClass = GetDebugCommandSetClass();
  // The runtime command line holds the arguments only.
  std::vector<std::u16string> tokens = TokenizeCommandLine(commandLine);
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::u16string& token = tokens[i];
    // The match ignores case but the length is fixed, so -CMD=god also passes and the text after
    // its five prefix characters is "god".
    if (!StartsWithNoCase(token, prefix)) continue;
    WaitingCommand waiting;
    const std::u16string text = token.substr(prefix.size());
    waiting.origin = "-cmd=" + QuoteDebugCommandText(text);
    std::string error;
    if (!ParseDebugCommand(setClass, text, waiting.call, error)) {
      // Straight to standard error: the run stops before any log sink would show it.
      std::fprintf(stderr, "%s: %s; the run stops\n", waiting.origin.c_str(), error.c_str());
      // All or nothing: commands read before the bad one are dropped too.
      gWaiting.clear();
      return false;
    }
    gWaiting.push_back(std::move(waiting));
  }
  return true;
}

bool LoadScriptedDebugCommands(const ScriptedInputFeed* feed) {
  gScripted.clear();
  gNextScripted = 0;
  if (!feed) return true;
  ClassRecord* setClass = GetDebugCommandSetClass();
  for (const ScriptedCommandLine& line : feed->Commands()) {
    ScriptedCommand scripted;
    scripted.frame = line.frame;
    const std::u16string text = Utf8ToUtf16(line.text);
    scripted.command.origin =
        LineForDisplayUtf8(feed->Source() + ":" + std::to_string(line.line)) + " " + QuoteDebugCommandText(text);
    std::string error;
    if (!ParseDebugCommand(setClass, text, scripted.command.call, error)) {
      std::fprintf(stderr, "-input: %s:%d: %s; the run stops\n", LineForDisplayUtf8(feed->Source()).c_str(), line.line,
                   error.c_str());
      gScripted.clear();
      return false;
    }
    gScripted.push_back(std::move(scripted));
  }
  return true;
}

void QueueScriptedDebugCommands(uint64_t frame) {
  // Stops at the first entry of a later frame, so entries must be in frame order to be queued on
  // time. With frames 3, 5, 5 and 9, a call for frame 5 after one for frame 3 adds the two middle
  // ones.
  for (; gNextScripted < gScripted.size() && gScripted[gNextScripted].frame <= frame; ++gNextScripted)
    gWaiting.push_back(gScripted[gNextScripted].command);
}

void RunWaitingDebugCommands(World* world) {
  // Returning early leaves the list untouched, so the commands are tried again on the next call.
  if (gWaiting.empty() || !world || !world->GetGameWideOwner()) return;
  PlayerControl* control = world->GetFirstLocalPlayerControl();
  if (!control) return;
  control->CreateCheatCommandSet(false);
  DebugCommandSet* set = control->GetDebugCommandSet();
  if (!set) return;
  // The list is taken over before anything runs, so a command that adds to gWaiting cannot disturb
  // this loop; its addition waits for the next call.
  std::vector<WaitingCommand> commands = std::move(gWaiting);
  gWaiting.clear();
  for (const WaitingCommand& command : commands) {
    GW_LOG(LogDebugCommands, Display, "debug command %s", command.origin.c_str());
    RunDebugCommand(set, command.call);
  }
}

void ReportUnrunDebugCommands() {
  for (const WaitingCommand& command : gWaiting)
    GW_LOG(LogDebugCommands, Warning, "%s never ran: the game had no player control with a hub",
           command.origin.c_str());
  gWaiting.clear();
}

int WaitingDebugCommandCount() { return static_cast<int>(gWaiting.size()); }
