#include "game/types/KeyBindingLists.h"

#include "runtime/reflect/Describe.h"

const KeyRecord& DefaultListKey() {
  static const KeyRecord key = [] {
    const KeyRecord* known = InputKeys::Find(NameValue("Enter"));
    return known ? *known : KeyRecord{};
  }();
  return key;
}

KeyBindingList::KeyBindingList() {
  KeyBindingEntry& entry = Entries[Entries.AddDefaulted()];
  entry.Key = DefaultListKey();
}

KeyScaleList::KeyScaleList() {
  KeyScaleEntry& entry = Entries[Entries.AddDefaulted()];
  entry.Key = DefaultListKey();
}

GW_DESCRIBE_STRUCT(KeyBindingList, d) { d.Member("Name", &KeyBindingList::Name); }
GW_DESCRIBE_STRUCT(KeyScaleList, d) { d.Member("Name", &KeyScaleList::Name); }
GW_DESCRIBE_STRUCT(KeyBindingSet, d) {
  d.Member("Bindings", &KeyBindingSet::Bindings).Member("Scales", &KeyBindingSet::Scales);
}
GW_DESCRIBE_STRUCT(CodeTableRecord, d) {
  d.Member("Code", &CodeTableRecord::Code).Member("First", &CodeTableRecord::First).Member("Second", &CodeTableRecord::Second);
}
