#pragma once
// The asset names under a data folder: "/Data/<folder>" lists the names of the data files
// data/<folder>/*.json (without ".json"), sorted. A path not of that form, or one that could
// leave the data folder, lists nothing.
#include <string>
#include <string_view>
#include <vector>

std::vector<std::u16string> ListAssetNamesInFolder(std::u16string_view folderPath);
