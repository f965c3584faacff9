#include "game/state/SaveSettingsRecord.h"

const char16_t* const DefaultSettingsText = u"en";

SaveSettingsRecord::SaveSettingsRecord() : Text10(DefaultSettingsText) {}
