#include "launch/SettingWithCallback.h"

SettingWithCallback::SettingWithCallback(const char16_t* name, const char16_t* help, int32_t first, int32_t second,
                                         int32_t third)
    : values_{first, second, third} {
  const WideText nameText(name);
  const WideText helpText(help);
  // The registry keeps a handler that calls back into this record; records live for the
  // process (static), and the registry drops the handler at its shutdown.
  setting_ = SettingsRegistry::Get().Register(nameText.ToUtf8(), helpText.ToUtf8(), SettingKind::Int, u"0",
                                              [this](Setting& setting) { OnChanged(setting); });
  name_ = nameText;
}
