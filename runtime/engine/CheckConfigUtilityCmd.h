#pragma once
// tool=check-config: reads every INI file the program would read (the data folder's config/ and
// the user config folder) and reports, as collected errors, each file, section or setting the
// program does not know, each value its reader could not parse, and each malformed line. With
// UtilityCommandFlag_FailOnErrors a bad configuration makes the exit code 1.
#include "runtime/engine/UtilityCommand.h"

#include <filesystem>

class CheckConfigUtilityCmd : public UtilityCommand {
  GW_CLASS(CheckConfigUtilityCmd, UtilityCommand)

 public:
  CheckConfigUtilityCmd() { commandFlags_ = UtilityCommandFlag_Client | UtilityCommandFlag_FailOnErrors; }
  int Run(std::u16string_view parameters) override;

  // The check itself: the number of problems found (each also logged as an error).
  static int CheckFolders(const std::filesystem::path& dataConfigFolder, const std::filesystem::path& userFolder);
};
