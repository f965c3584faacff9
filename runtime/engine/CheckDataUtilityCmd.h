#pragma once
// tool=check-data: loads every JSON file under the data folder by its kind and prints each
// problem (file, entry and field) on standard output:
//   - levels/*.json and tiles/*.json: level files (LevelFile.h);
//   - curves/*.json: float curves (FloatCurve.h);
//   - the folders of JSON asset kinds (fonts, textures, materials: JsonAssetFile.h);
//   - a JSON object with a "parent": a data-defined class (DataClassLoader.h);
//   - a JSON array: a data table, checked against the row struct registered for its path
//     (DataTableRowStructs.h); a table with none registered is listed as not checked.
// Any other JSON file is listed as not checked; a file that is not valid JSON is a problem. The
// exit code is 1 when any problem was found, else 0.
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/engine/UtilityCommand.h"

class CheckDataUtilityCmd : public UtilityCommand {
  GW_CLASS(CheckDataUtilityCmd, UtilityCommand)

 public:
  CheckDataUtilityCmd() { commandFlags_ = UtilityCommandFlag_Client; }
  int Run(std::u16string_view parameters) override;

  // The check itself over a data folder: every problem line, in file order; notes gets the
  // files that were not checked.
  static std::vector<std::string> CheckFolder(const std::filesystem::path& dataFolder, std::vector<std::string>* notes,
                                              int* files);
};
