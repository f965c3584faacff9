#pragma once
// DebugCommandSet: the base of a player's set of debug commands. The player's control creates
// the set inside itself (PlayerControl::CreateCheatCommandSet) and runs a command by name: a
// command is a script-callable function of the set's class without a result. Command texts are
// "NAME ARG ...": the name is found without case, and each argument is read by the kind of its
// parameter (see ParseDebugCommand); nothing is run unless every argument reads.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/WideText.h"
#include "runtime/object/ObjectBase.h"

class ClassRecord;
class FunctionDescriptor;
class PlayerControl;
class World;

class DebugCommandSet : public ObjectBase {
  GW_CLASS(DebugCommandSet, ObjectBase)

 public:
  // Run once after the owner created the set; the base has nothing to set up.
  virtual void Initialise() {}
  // The runtime's damage-immunity toggle; the base has no such switch.
  virtual void ToggleDamageImmunity() {}
  // The control the set was created in (its owner), or null.
  PlayerControl* GetOwnerControl() const;
  // The world of its owner.
  World* GetWorld() const override;
};

// The longest text or name argument a command takes (our choice: longer ones are refused before
// they reach anything the command changes).
constexpr size_t kMaxDebugArgumentLength = 64;

// Outside text (a command, one of its words) as an error or log line shows it: quoted by
// QuoteForDisplay and cut after kMaxDebugArgumentLength characters, with its full length noted.
std::string QuoteDebugCommandText(std::u16string_view text);

// A command text read against a command-set class: the function, and the argument words.
struct DebugCommandCall {
  const FunctionDescriptor* function = nullptr;
  std::vector<std::u16string> arguments;
};

// Reads "NAME ARG ..." (blanks separate words; a double-quoted text is one word) against the
// class's functions. Argument kinds: int (decimal, within int32), float (finite), bool (0, 1,
// true, false), byte (0 to 255), name, key and text (at most kMaxDebugArgumentLength printable
// characters). False with a one-line reason in error when the name is unknown, the count of
// arguments is wrong or an argument does not read.
bool ParseDebugCommand(ClassRecord* setClass, std::u16string_view text, DebugCommandCall& out, std::string& error);
// Runs a parsed call on the set (whose class must be the parsed class or derive from it).
void RunDebugCommand(DebugCommandSet* set, const DebugCommandCall& call);
// Parse, then run; false (nothing run) when the text does not read.
bool RunDebugCommandText(DebugCommandSet* set, std::u16string_view text, std::string& error);

// The command-set class of the program (the game registers its own); null until one is.
void RegisterDebugCommandSetClass(ClassRecord* (*getter)());
ClassRecord* GetDebugCommandSetClass();
