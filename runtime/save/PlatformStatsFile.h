#pragma once
// PlatformStatsFile: what the platform service keeps for one local user, in the save folder as
// stats.<user number>.json: the named statistics and the score rows. A write goes to a temporary
// file in the same folder that is flushed and then renamed over the old one, so a failed write
// leaves the previous file as it was. Game thread only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/WideText.h"

struct PlatformStatEntry {
  WideText name;
  float value = 0.0f;
};

// One score row: the board it was written to, the order value the service gave it and the score.
struct PlatformScoreRow {
  WideText name;
  int64_t order = 0;
  int32_t score = 0;
};

struct PlatformUserRecord {
  std::vector<PlatformStatEntry> stats;
  std::vector<PlatformScoreRow> scores;
};

std::filesystem::path PlatformStatsFilePath(const std::filesystem::path& folder, int32_t userNumber);
// The record as the file's text; parsing that text gives the record back.
std::string FormatPlatformStats(const PlatformUserRecord& record);
// False with the problem for a text that is not such a record (record left empty).
bool ParsePlatformStats(std::string_view text, PlatformUserRecord& record, std::string& problem);
// A missing file reads as an empty record; an unreadable or malformed one is false with the
// problem, and the file is left alone.
bool ReadPlatformStatsFile(const std::filesystem::path& file, PlatformUserRecord& record, std::string& problem);
bool WritePlatformStatsFile(const std::filesystem::path& file, const PlatformUserRecord& record, std::string& problem);
