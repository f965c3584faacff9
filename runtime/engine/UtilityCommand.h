#pragma once
// The base of utility commands: a command runs instead of the game (tool=NAME on the command
// line) and its result is the process exit code. A command class is found by name: NAME with
// hyphens dropped, plus "UtilityCmd" when such a class exists ("check-config" ->
// CheckConfigUtilityCmd); only a class derived from UtilityCommand (not the base itself) counts.
// The class's default object carries the flag word and parses the parameters; a fresh object of
// the class runs.
#include "runtime/object/ObjectBase.h"

#include <cstdint>
#include <string_view>

enum UtilityCommandFlag : uint32_t {
  UtilityCommandFlag_Server = 0x1,           // copied into the first command flag
  UtilityCommandFlag_Client = 0x2,           // copied into the second command flag
  UtilityCommandFlag_FlagsOnly = 0x4,        // the command only sets the flags: exit at once
  UtilityCommandFlag_NoSessionOutput = 0x8,  // keep the session output off the log hub
  UtilityCommandFlag_FailOnErrors = 0x10,    // result 0 becomes 1 when errors were collected
};

// The 10-character suffix of command class names.
inline constexpr std::u16string_view kUtilityCommandClassSuffix = u"UtilityCmd";

class UtilityCommand : public ObjectBase {
  GW_CLASS(UtilityCommand, ObjectBase)

 public:
  uint32_t GetCommandFlags() const { return commandFlags_; }

  // On the class default object: reads the command's parameters from the command line after
  // the command token. False when they are not acceptable (the command then does not run).
  virtual bool ParseParameters(std::u16string_view parameters) {
    (void)parameters;
    return true;
  }
  // Runs the command; the result becomes the exit code. The base has nothing to run.
  virtual int Run(std::u16string_view parameters) {
    (void)parameters;
    return 1;
  }

 protected:
  uint32_t commandFlags_ = 0;  // set by each command's constructor
};

// The command class for a command name, or null when there is none (no such class, or a class
// that is not a command). Never creates anything.
ClassRecord* FindUtilityCommandClass(std::u16string_view commandName);
