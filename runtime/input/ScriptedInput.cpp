/*
 * Turns a text script of frame-stamped input into two lists, key events and command lines, and
 * plays the events into a PlayerInput frame by frame. Parse checks the whole text before it stores
 * anything, so ApplyFrame works on events already in frame order, with known keys and finite
 * values. A cursor into the event list moves only forward during playback, and a new Parse sets it
 * back to the start. Command lines are only stored here, with their frame and line number.
 */
#include "runtime/input/ScriptedInput.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "core/TextEncoding.h"
#include "runtime/input/InputKeys.h"
#include "runtime/input/PlayerInput.h"
#include "runtime/log/Log.h"
#include "runtime/platform/CommandLine.h"
#include "runtime/platform/KnownSwitches.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "runtime/platform/RegularFile.h"

namespace {

const SwitchDeclaration gInputSwitch("input", SwitchForm::Value);

// Our bound: a script of a million lines is far beyond any test run.
constexpr std::size_t kMaxScriptBytes = 16u << 20;

// Not owned: whoever sets a feed keeps it alive while it is set.
ScriptedInputFeed* gFeed = nullptr;

// The fields are views into the line, not copies; Parse relies on that to work out offsets from
// their addresses. A carriage return counts as a blank, so lines ending in CR LF read the same as
// those ending in LF.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
    if (at >= line.size()) break;
    size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    fields.push_back(line.substr(at, end - at));
    at = end;
  }
  return fields;
}

// Our bound on a field echoed in an error: enough to recognise it, never a line of megabytes.
constexpr std::size_t kMaxEchoedFieldBytes = 64;

// A field of the script as it is shown in an error: cut at a character boundary, then quoted.
std::string Shown(std::string_view field) {
  if (field.size() <= kMaxEchoedFieldBytes) return QuoteForDisplayUtf8(field);
  // UTF-8 continuation bytes have the top bits 10, so the cut steps back until it stands on the
  // first byte of a character. If byte 64 is the third byte of a character, the cut moves to 62
  // and the whole character is left out.
  std::size_t cut = kMaxEchoedFieldBytes;
  while (cut > 0 && (static_cast<unsigned char>(field[cut]) & 0xC0) == 0x80) --cut;
  return QuoteForDisplayUtf8(field.substr(0, cut)) + "... (" + std::to_string(field.size()) + " bytes)";
}

// The number must fill the field: from_chars stops at the x of "12x" and reports success, and only
// the end pointer shows that something was left over. A leading plus sign is refused too.
template <class T>
bool ParseWhole(std::string_view text, T& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

bool ScriptedInputFeed::Parse(std::string_view text, const std::string& source, std::string& error) {
  // The old contents go first and the new ones are built in locals, so a refused text leaves the
  // feed empty rather than half filled; the source name is set either way.
  events_.clear();
  commands_.clear();
  source_ = source;
  next_ = 0;
  std::vector<ScriptedInputEvent> events;
  std::vector<ScriptedCommandLine> commands;
  int lineNumber = 0;
  size_t at = 0;
  uint64_t lastFrame = 0;
  while (at <= text.size()) {
    // Without a further newline, find gives npos and min turns it into the end of the text, so a
    // last line with no newline is still read. Text that ends in a newline yields one more, empty
    // line, which ends the loop.
    const size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    // Cut before the fields are split, so a "#" ends a command line too, even inside quotes.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.empty()) {
      if (end == text.size()) break;
      continue;
    }
    auto fail = [&](const std::string& why) {
      error = source + ":" + std::to_string(lineNumber) + ": " + why;
      return false;
    };
    // Tested before the field count, since a command may have any number of arguments while an
    // input line has exactly three fields.
    if (fields.size() >= 2 && fields[1] == "cmd") {
      ScriptedCommandLine command;
      command.line = lineNumber;
      if (!ParseWhole(fields[0], command.frame) || command.frame == 0)
        return fail("frame " + Shown(fields[0]) + " is not a frame number (1 or more)");
      // Events and commands share lastFrame, so the order holds across both kinds: 5 after 5 is
      // accepted, 4 after 5 is refused.
      if (command.frame < lastFrame) return fail("frame " + std::to_string(command.frame) + " comes after frame " +
                                                 std::to_string(lastFrame));
      if (fields.size() < 3) return fail("expected FRAME cmd NAME ARG ...");
      // The rest of the line as it stands: a quoted text keeps its blanks.
      const std::size_t from = static_cast<std::size_t>(fields[2].data() - line.data());
      // Both ends are offsets from the start of the line. For 7 cmd Say "a  b" they are 6 and 16,
      // which keeps the two blanks inside the quotes and drops any blanks after the last field.
      const std::size_t to = static_cast<std::size_t>(fields.back().data() + fields.back().size() - line.data());
      const std::string_view rest = line.substr(from, to - from);
      if (rest.size() > kMaxScriptedCommandBytes)
        return fail("command " + Shown(rest) + " is longer than " + std::to_string(kMaxScriptedCommandBytes) +
                    " bytes");
      command.text.assign(rest);
      lastFrame = command.frame;
      commands.push_back(std::move(command));
      if (end == text.size()) break;
      continue;
    }
    if (fields.size() != 3) return fail("expected FRAME KEY-OR-AXIS VALUE");
    ScriptedInputEvent event;
    event.line = lineNumber;
    if (!ParseWhole(fields[0], event.frame) || event.frame == 0)
      return fail("frame " + Shown(fields[0]) + " is not a frame number (1 or more)");
    if (event.frame < lastFrame) return fail("frame " + std::to_string(event.frame) + " comes after frame " +
                                             std::to_string(lastFrame));
    const KeyRecord* key = InputKeys::Find(NameValue(fields[1]));
    if (!key) return fail(Shown(fields[1]) + " is not a key or axis name");
    event.key = key->name;
    event.isAxis = key->IsAxis();
    // from_chars also reads "inf" and "nan" as floats, hence the separate test for a finite value.
    if (!ParseWhole(fields[2], event.value) || !std::isfinite(event.value))
      return fail("value " + Shown(fields[2]) + " is not a number");
    if (!event.isAxis && event.value != 0.0f && event.value != 1.0f)
      return fail("a button takes 1 (down) or 0 (up), not " + Shown(fields[2]));
    lastFrame = event.frame;
    events.push_back(event);
    if (end == text.size()) break;
  }
  events_ = std::move(events);
  commands_ = std::move(commands);
  return true;
}

bool ScriptedInputFeed::LoadFile(const std::filesystem::path& file, std::string& error) {
  std::string text;
  const RegularFileResult read = ReadRegularFile(file, kMaxScriptBytes, text);
  if (!read) {
    error = file.string() + ":0: " + read.Describe();
    return false;
  }
  return Parse(text, file.string(), error);
}

// Frames must be asked for in rising order. With events at frames 2, 5 and 5, asking for 3 drops
// the first and asking for 5 hands over both; asking for 5 again gives nothing.
void ScriptedInputFeed::ApplyFrame(uint64_t frame, PlayerInput& input) {
  while (next_ < events_.size() && events_[next_].frame < frame) ++next_;  // frames nobody took
  for (; next_ < events_.size() && events_[next_].frame == frame; ++next_) {
    const ScriptedInputEvent& event = events_[next_];
    if (event.isAxis) input.InputAxis(event.key, event.value);
    else input.InputKey(event.key, event.value != 0.0f ? InputEvent::Pressed : InputEvent::Released);
  }
}

bool LoadScriptedInputSwitch(std::u16string_view commandLine) {
  std::u16string value;
  if (!GetSwitchValue(commandLine, u"input", value)) return true;
  // Never deleted, so the pointer given out by GetScriptedInputFeed stays valid until the process
  // ends. It is published only after a successful load.
  static ScriptedInputFeed* feed = new ScriptedInputFeed;
  std::string error;
  if (!feed->LoadFile(std::filesystem::path(Utf16ToUtf8(value)), error)) {
    GW_LOG(LogInput, Error, "-input: %s; the run stops", error.c_str());
    return false;
  }
  gFeed = feed;
  return true;
}

ScriptedInputFeed* GetScriptedInputFeed() { return gFeed; }
void SetScriptedInputFeed(ScriptedInputFeed* feed) { gFeed = feed; }
