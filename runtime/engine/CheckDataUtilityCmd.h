#pragma once
// tool=check-data: loads every JSON file under the data folder by its kind and prints each
// problem (file, entry and field) on standard output:
//   - levels/*.json and tiles/*.json: level files (LevelFile.h);
//   - curves/*.json: float curves (FloatCurve.h);
//   - sounds/*.json and meshes/*.json: small data assets (SoundAsset.h, SkeletalMeshAsset.h);
//   - the folders of JSON asset kinds (fonts, textures, materials: JsonAssetFile.h);
//   - a file with a row struct registered for its path: a data table (DataTableRowStructs.h),
//     whose root must be a JSON array;
//   - a JSON object with a "parent": a data-defined class (DataClassLoader.h);
//   - another JSON array: a table nothing reads, listed as not checked.
// Anything else is a problem: a file that is not valid JSON, a root of the wrong type, and an
// entry named *.json that is no readable regular file (a pipe, device, folder or broken link).
// Then the game's own check runs, when the game set one and every file could be read. Problem lines carrying control
// characters from the data are printed quoted (QuoteForDisplay.h). The exit code is 1 when any
// problem was found, else 0.
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/engine/UtilityCommand.h"

// The game's check of its data as a whole (tables against the tables and files they name):
// appends one line per problem, naming the file. Set from a static initialiser of the game.
using GameDataCheck = void (*)(std::vector<std::string>& problems);
void SetGameDataCheck(GameDataCheck check);

class CheckDataUtilityCmd : public UtilityCommand {
  GW_CLASS(CheckDataUtilityCmd, UtilityCommand)

 public:
  CheckDataUtilityCmd() { commandFlags_ = UtilityCommandFlag_Client; }
  int Run(std::u16string_view parameters) override;

  // The check itself over a data folder: every problem line, in file order; notes gets the
  // files that were not checked, unreadable the count of entries that could not be read.
  static std::vector<std::string> CheckFolder(const std::filesystem::path& dataFolder, std::vector<std::string>* notes,
                                              int* files, int* unreadable = nullptr);
};
