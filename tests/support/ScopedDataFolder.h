#pragma once
// ScopedDataFolder: a temporary data folder that the program's data paths point at while it
// lives (the previous data folder comes back after). Write files into it with Write().
#include <filesystem>

#include "runtime/platform/Paths.h"
#include "tests/support/TempDir.h"

class ScopedDataFolder : public TempDir {
 public:
  ScopedDataFolder() : TempDir("gw-data"), previous_(GetDataDirectory()) { SetDataDirectory(Path()); }
  ~ScopedDataFolder() { SetDataDirectory(previous_); }

 private:
  std::filesystem::path previous_;
};
