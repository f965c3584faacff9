#pragma once
// tool=save-info -slot=NAME [-save-dir=DIR]: reads the slot through the save-slot reader and prints
// its header (magic, format value, package version, build record, class name), then each
// reflected member of the loaded save data with its value, one a line. A slot that cannot be
// used (missing, wrong magic, truncated or corrupt, another class) is one error line on standard
// error and exit code 1. Nothing is written.
#include <string_view>

#include "runtime/engine/UtilityCommand.h"

class SaveInfoUtilityCmd : public UtilityCommand {
  GW_CLASS(SaveInfoUtilityCmd, UtilityCommand)

 public:
  SaveInfoUtilityCmd() { commandFlags_ = UtilityCommandFlag_Client; }
  int Run(std::u16string_view parameters) override;
};
