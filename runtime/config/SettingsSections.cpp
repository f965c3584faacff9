/*
 * Copies configuration entries into registered settings, and declares their sections to the schema
 * during static initialisation. For each section it walks the data layer and then the user layer,
 * handing each value to SetFromText, which decides by source tag whether it applies. Settings must
 * be registered by then, as a key without one is skipped and not retried.
 */
#include "runtime/config/SettingsSections.h"

#include "runtime/config/ConfigSchema.h"
#include "runtime/config/SettingsRegistry.h"
#include "runtime/log/Log.h"
#include "runtime/platform/QuoteForDisplay.h"
#include "core/TextEncoding.h"
#include "runtime/config/ConfigStore.h"

namespace {
// Declares the five sections, so the configuration check knows them.
const bool gDeclared = [] {
  for (const char* section : kSettingsSections)
    ConfigSchema::Get().DeclareSection(kSettingsSectionsFile, section, ConfigSectionKind::Settings);
  return true;
}();
}  // namespace

int ApplySettingsSections(ConfigStore& store, uint32_t sourceTag) {
  (void)gDeclared;
  int applied = 0;
  for (const char* sectionName : kSettingsSections) {
    // The user layer's values win over the data layer's: apply data first, then user.
    for (const IniDocument& layer : {store.DataLayer(kSettingsSectionsFile), store.UserLayer(kSettingsSectionsFile)}) {
      const IniSection* section = layer.FindSection(sectionName);
      if (!section) continue;
      // Duplicates are set in file order, so the last one stays. The count is of successful sets:
      // x=1 in the data layer and x=2 in the user layer add 2.
      for (const IniEntry& entry : section->entries) {
        Setting* setting = SettingsRegistry::Get().Find(entry.key);
        if (!setting) {
          GW_LOG(LogConfig, Warning, "[%s] %s: no such setting", sectionName, entry.key.c_str());
          continue;
        }
        switch (setting->SetFromText(Utf8ToUtf16(entry.value), sourceTag)) {
          case SettingSetResult::Applied: ++applied; break;
          // A source with a higher tag, such as the command line, has already set it; that is
          // normal, so no warning.
          case SettingSetResult::IgnoredLowerSource: break;
          case SettingSetResult::Unparsable:
            GW_LOG(LogConfig, Warning, "[%s] %s: cannot take the value %s", sectionName, entry.key.c_str(),
                   QuoteForDisplayUtf8(entry.value).c_str());
            break;
        }
      }
    }
  }
  return applied;
}
