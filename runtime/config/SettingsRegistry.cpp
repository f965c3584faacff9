/*
 * Keeps a list of settings and finds them by a linear scan under one lock. Each Setting is its own
 * heap object, so growing the list moves only the owning pointers and not the settings. Code that
 * reads a setting often should keep the pointer instead of searching again.
 */
#include "runtime/config/SettingsRegistry.h"

#include "runtime/config/IniDocument.h"

SettingsRegistry& SettingsRegistry::Get() {
  // Kept for the process: cached value pointers may be read during static destruction.
  static SettingsRegistry* registry = new SettingsRegistry;
  return *registry;
}

Setting* SettingsRegistry::Register(std::string_view name, std::string_view help, SettingKind kind,
                                    std::u16string_view defaultText, Setting::ChangeCallback callback, uint32_t) {
  Setting* setting = nullptr;
  {
    // The search and the insertion share one lock, so two threads registering the same name get
    // the same setting.
    std::lock_guard guard(mutex_);
    for (const auto& existing : settings_)
      if (IniNameEquals(existing->Name(), name)) setting = existing.get();
    if (!setting) {
      settings_.push_back(std::make_unique<Setting>(std::string(name), std::string(help), kind, defaultText));
      setting = settings_.back().get();
    }
  }
  // Attached after construction, so the default value does not run it.
  if (callback) setting->SetChangeCallback(std::move(callback));
  return setting;
}

Setting* SettingsRegistry::Find(std::string_view name) const {
  std::lock_guard guard(mutex_);
  for (const auto& setting : settings_)
    if (IniNameEquals(setting->Name(), name)) return setting.get();
  return nullptr;
}

std::vector<Setting*> SettingsRegistry::All() const {
  std::lock_guard guard(mutex_);
  std::vector<Setting*> out;
  for (const auto& setting : settings_) out.push_back(setting.get());
  return out;
}

void SettingsRegistry::Shutdown() {
  // All() returns a copy of the list, so the registry lock is free while each setting takes its
  // own.
  for (Setting* setting : All()) setting->SetChangeCallback({});
}

SettingRegistration::SettingRegistration(std::string_view name, SettingKind kind, std::u16string_view defaultText,
                                         std::string_view help)
    : setting_(SettingsRegistry::Get().Register(name, help, kind, defaultText)) {}

SettingRegistration::SettingRegistration(std::string_view name, std::u16string_view defaultText,
                                         std::string_view help, int32_t minimum)
    : setting_(SettingsRegistry::Get().Register(name, help, SettingKind::Int, defaultText)) {
  // The default was parsed before this, so the minimum governs later sets only.
  setting_->SetMinimum(minimum);
}

int32_t GetSettingIntOrZero(std::string_view name) {
  const Setting* setting = SettingsRegistry::Get().Find(name);
  return setting ? setting->GetInt() : 0;
}
