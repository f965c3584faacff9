#pragma once
// StatsWriteRequest: the game's statistics write handed to the platform: the named values to
// write, in the order they were set (a later value of a name replaces the earlier one).
#include <utility>
#include <vector>

#include "runtime/save/PlatformUserService.h"

class StatsWriteRequest : public PlatformStatsWrite {
 public:
  void SetNamedValue(NameValue name, float value) override {
    for (auto& entry : values_) {
      if (entry.first == name) {
        entry.second = value;
        return;
      }
    }
    values_.emplace_back(name, value);
  }
  std::vector<std::pair<NameValue, float>> GetValues() const override { return values_; }

 private:
  std::vector<std::pair<NameValue, float>> values_;
};
