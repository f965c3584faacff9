#include "runtime/engine/DebugCommandSwitch.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/TextEncoding.h"
#include "runtime/log/Log.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "runtime/world/DebugCommandSet.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"

namespace {
struct WaitingCommand {
  std::u16string text;
  DebugCommandCall call;
};
std::vector<WaitingCommand> gWaiting;
}  // namespace

bool LoadDebugCommandSwitches(std::u16string_view commandLine) {
  gWaiting.clear();
  const std::u16string prefix = u"-" + std::u16string(kDebugCommandSwitch) + u"=";
  ClassRecord* setClass = GetDebugCommandSetClass();
  // The runtime command line holds the arguments only.
  std::vector<std::u16string> tokens = TokenizeCommandLine(commandLine);
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::u16string& token = tokens[i];
    if (!StartsWithNoCase(token, prefix)) continue;
    WaitingCommand waiting;
    waiting.text = token.substr(prefix.size());
    std::string error;
    if (!ParseDebugCommand(setClass, waiting.text, waiting.call, error)) {
      // Straight to standard error: the run stops before any log sink would show it.
      std::fprintf(stderr, "-cmd=%s: %s; the run stops\n", QuoteForDisplay(waiting.text).c_str(), error.c_str());
      gWaiting.clear();
      return false;
    }
    gWaiting.push_back(std::move(waiting));
  }
  return true;
}

void RunWaitingDebugCommands(World* world) {
  if (gWaiting.empty() || !world || !world->GetGameWideOwner()) return;
  PlayerControl* control = world->GetFirstLocalPlayerControl();
  if (!control) return;
  control->CreateCheatCommandSet(false);
  DebugCommandSet* set = control->GetDebugCommandSet();
  if (!set) return;
  std::vector<WaitingCommand> commands = std::move(gWaiting);
  gWaiting.clear();
  for (const WaitingCommand& command : commands) {
    GW_LOG(LogDebugCommands, Display, "debug command %s", QuoteForDisplay(command.text).c_str());
    RunDebugCommand(set, command.call);
  }
}

void ReportUnrunDebugCommands() {
  for (const WaitingCommand& command : gWaiting)
    GW_LOG(LogDebugCommands, Warning, "-cmd=%s never ran: the game had no player control with a hub",
           QuoteForDisplay(command.text).c_str());
  gWaiting.clear();
}

int WaitingDebugCommandCount() { return static_cast<int>(gWaiting.size()); }
