#pragma once
// Scripted input (-input=FILE): one event a line, "FRAME KEY-OR-AXIS VALUE", fields apart by
// blanks; "#" starts a comment that runs to the end of the line; blank lines are skipped.
//   FRAME  the engine frame it belongs to, counting from 1 (the first engine tick is frame 1);
//          frames must not go down from one line to the next;
//   KEY-OR-AXIS  a key name (InputKeys.h), button or axis key;
//   VALUE  for a button 1 (goes down) or 0 (goes up); for an axis key its value (a number).
// A line "FRAME cmd NAME ARG ..." is a debug command instead (the rest of the line as the -cmd
// switch takes it, DebugCommandSwitch.h): the feed keeps its text, the engine reads it against
// the program's command set before start-up and runs it at the start of that frame.
// The events of a frame reach the first local player of the game world at the start of that
// frame, before the world ticks, in file order. A file that cannot be read, a line that cannot be
// read, an unknown key name or frames out of order make the whole file refused: the run stops
// before start-up (exit 1) with one error naming the file and the line.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/object/NameValue.h"

class PlayerInput;

struct ScriptedInputEvent {
  uint64_t frame = 0;
  NameValue key;
  bool isAxis = false;
  float value = 0.0f;
  int line = 0;
};

struct ScriptedCommandLine {
  uint64_t frame = 0;
  std::string text;  // "NAME ARG ...", as UTF-8
  int line = 0;
};

// Our bound on the text of a command line: far beyond any command with its arguments.
inline constexpr std::size_t kMaxScriptedCommandBytes = 1024;

class ScriptedInputFeed {
 public:
  // Parses the text; on the first bad line answers false with error = "SOURCE:LINE: why".
  bool Parse(std::string_view text, const std::string& source, std::string& error);
  bool LoadFile(const std::filesystem::path& file, std::string& error);

  // Hands the events of the frame to the player's waiting input (each frame once, in order).
  void ApplyFrame(uint64_t frame, PlayerInput& input);
  const std::vector<ScriptedInputEvent>& Events() const { return events_; }
  const std::vector<ScriptedCommandLine>& Commands() const { return commands_; }
  // The file (or source) the feed was read from, for errors naming a line.
  const std::string& Source() const { return source_; }
  bool IsEmpty() const { return events_.empty() && commands_.empty(); }

 private:
  std::vector<ScriptedInputEvent> events_;
  std::vector<ScriptedCommandLine> commands_;
  std::string source_;
  size_t next_ = 0;
};

// The process's feed: filled from -input=FILE. False (the error logged) when the switch names a
// file that is refused; true without the switch.
bool LoadScriptedInputSwitch(std::u16string_view commandLine);
// The process's feed, or null when none was loaded.
ScriptedInputFeed* GetScriptedInputFeed();
void SetScriptedInputFeed(ScriptedInputFeed* feed);  // tests; not owned
