#pragma once
// A setting registered together with a change handler of its own, for static initialisers:
// the record registers the setting (an int, default 0) with the SettingsRegistry, keeps it, and
// calls OnChanged whenever a set applies. The three values are the creator's, kept for it.
#include "core/WideText.h"
#include "runtime/config/SettingsRegistry.h"

#include <cstdint>

class SettingWithCallback {
 public:
  SettingWithCallback(const char16_t* name, const char16_t* help, int32_t first, int32_t second, int32_t third);
  virtual ~SettingWithCallback() = default;
  SettingWithCallback(const SettingWithCallback&) = delete;
  SettingWithCallback& operator=(const SettingWithCallback&) = delete;

  Setting* GetSetting() const { return setting_; }
  const WideText& GetName() const { return name_; }
  int32_t GetValue(int index) const { return values_[index]; }

 protected:
  virtual void OnChanged(Setting& setting) = 0;

 private:
  Setting* setting_;
  WideText name_;
  int32_t values_[3];
};
