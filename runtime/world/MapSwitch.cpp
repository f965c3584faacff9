/*
 * Declares the map switch as taking a value and reads it, changing name only when the value is
 * non-empty.
 */
#include "runtime/world/MapSwitch.h"

#include "runtime/platform/CommandLine.h"
#include "runtime/platform/KnownSwitches.h"

namespace {
const SwitchDeclaration gMapSwitch{"map", SwitchForm::Value};
}  // namespace

bool GetMapSwitchValue(std::u16string& name) {
  std::u16string value;
  if (!GetSwitchValue(GetRuntimeCommandLine(), u"map", value) || value.empty()) return false;
  name = std::move(value);
  return true;
}
