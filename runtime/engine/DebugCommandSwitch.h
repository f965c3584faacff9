#pragma once
// The command channel of a run: every -cmd="NAME ARG ..." switch (repeatable) names a debug
// command of the program's command set (DebugCommandSet.h). All of them are read before the game
// starts: one that does not read stops the run with one line naming the switch. They run in the
// order given, at the first frame at which the game world has its game-wide owner (the hub) and
// its first local player control; that control makes its command set then. A command still
// waiting when the run ends is reported with one warning.
// The scripted input's command lines ("FRAME cmd NAME ARG ...") are read the same way, before
// start-up (one that does not read stops the run with one line naming the file and line); each
// joins the waiting list at the start of its frame, after the commands that wait already.
#include <cstdint>
#include <string_view>

inline constexpr std::u16string_view kDebugCommandSwitch = u"cmd";

// Reads the switches into the waiting list; false (after the error line) when one does not read.
bool LoadDebugCommandSwitches(std::u16string_view commandLine);
class ScriptedInputFeed;
// Reads the feed's command lines (none without a feed); false (after the error line) when one does
// not read.
bool LoadScriptedDebugCommands(const ScriptedInputFeed* feed);
// Adds the scripted commands of the frames up to this one to the waiting list, in file order.
void QueueScriptedDebugCommands(uint64_t frame);
class World;
// Runs the waiting commands once the world is ready for them (see above); nothing otherwise.
void RunWaitingDebugCommands(World* world);
// One warning for each command that never ran; the list is emptied.
void ReportUnrunDebugCommands();
// How many wait (tests).
int WaitingDebugCommandCount();
