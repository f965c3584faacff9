#pragma once
// Objects the game loads by a fixed object path: each is declared once, beside the code that loads
// it, so the data check can name the file when a copy of the data folder lacks one.
#include <string>
#include <vector>

struct FixedDataPath {
  explicit FixedDataPath(const char16_t* objectPath);
  const char16_t* path;
};

// Appends "FILE: missing (loaded by a fixed path)" for each declared path whose file is not there.
void CheckFixedDataPaths(std::vector<std::string>& problems);
