// The render settings the user options drive (our choice of names, defaults and meaning): the
// view distance scale and the screen percentage. Values only: nothing renders.
#include "runtime/config/SettingsRegistry.h"

namespace {
const SettingRegistration gViewDistanceScale("Render.ViewDistanceScale", SettingKind::Float, u"1.0",
                                             "scale of the view distance");
const SettingRegistration gScreenPercentage("Render.ScreenPercentage", SettingKind::Float, u"100.0",
                                            "render resolution in percent of the screen");
}  // namespace
