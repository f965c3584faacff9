#pragma once
// The registry of settings by name (names compare without case). Created on first use, so
// static initialisers can register before main; settings are never removed, so pointers to them
// and to their values stay valid for the process. Thread-safe.
#include "runtime/config/Setting.h"

#include <mutex>
#include <string_view>
#include <vector>

#include "core/StdUniquePtr.h"

class SettingsRegistry {
 public:
  static SettingsRegistry& Get();

  // Registers a setting, or returns the one already registered under the name (its kind,
  // default and help stay those of the first registration; a given callback replaces the old).
  Setting* Register(std::string_view name, std::string_view help, SettingKind kind, std::u16string_view defaultText,
                    Setting::ChangeCallback callback = {}, uint32_t flags = 0);
  Setting* Find(std::string_view name) const;
  std::vector<Setting*> All() const;

  // Per-frame step: sets apply at once, so nothing waits for a frame; kept for the loop's order.
  void Tick() {}
  // Drops every change callback (their owners may go away); values stay readable.
  void Shutdown();

  SettingsRegistry() = default;  // tests may make their own

 private:
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Setting>> settings_;
};

// Registers at static-initialisation time:
//   static SettingRegistration gIdle("Frame.AllowIdle", SettingKind::Int, u"0", "idle frames sleep");
class SettingRegistration {
 public:
  SettingRegistration(std::string_view name, SettingKind kind, std::u16string_view defaultText, std::string_view help);
  // An int setting that takes no value below minimum.
  SettingRegistration(std::string_view name, std::u16string_view defaultText, std::string_view help, int32_t minimum);
  Setting* operator->() const { return setting_; }
  Setting& operator*() const { return *setting_; }
  Setting* Get() const { return setting_; }

 private:
  Setting* setting_;
};

// The int value of a setting found by name, or 0 when it is not registered.
int32_t GetSettingIntOrZero(std::string_view name);
