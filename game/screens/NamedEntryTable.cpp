#include "game/screens/NamedEntryTable.h"

#include "game/framework/NamedChildren.h"
#include "game/framework/OptionRow.h"
#include "runtime/reflect/Describe.h"

namespace {

bool NameIsOneOf(NameValue name, const char* const* names, int count) {
  for (int i = 0; i < count; ++i)
    if (name == NameValue(names[i])) return true;
  return false;
}

}  // namespace

bool NamedEntryTable::IsNamedEntryOn(Widget* owner, NameValue name, uint8_t mode) {
  if (mode > 1) return false;
  if (mode == 0) {
    if (NameIsOneOf(name, kModeZeroOn, 6)) return true;
    if (name == NameValue(kModeZeroOff)) return false;
  }
  if (NameIsOneOf(name, kBothModesOn, 2)) return true;
  if (NameIsOneOf(name, kBothModesOff, 3)) return false;
  // Any other name: the owner's fixed row is looked up by name, and
  // the answer is off whatever it finds.
  if (name != NameValue(kLastFixedName)) (void)ResolveNamedChild<OptionRow>(owner, NameValue(kLookedUpRow));
  return false;
}

GW_DESCRIBE_CLASS(NamedEntryTable, d) {
  d.Function("IsNamedEntryOn", &NamedEntryTable::IsNamedEntryOn, {"Owner", "Name", "Mode"});
}
