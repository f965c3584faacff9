/*
 * Supplies the starting contents of the key lists and of the fixed code table. Both list
 * constructors take their key from one shared default, and the table builder appends its records
 * to whatever array it is given.
 */
#include "game/types/KeyBindingLists.h"

#include <iterator>

#include "runtime/reflect/Describe.h"

const KeyRecord& DefaultListKey() {
  // The lookup runs once, on the first call, and its result is kept. If the key is unknown at that
  // moment, an empty key record is kept instead.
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

void CodeTableBuilder(DynamicArray<CodeTableRecord>& out) {
  static constexpr uint32_t kCodes[] = {
      0x371B1B01, 0x381B1B02, 0x391B1B03, 0x3A1B1B04, 0x50232305, 0x97141406, 0x55240207, 0x53290708, 0x942A0809,
      0x9528090A, 0x962B060B, 0x5222220C, 0x422C040D, 0x4327030E, 0x3B25000F, 0x51240210, 0x4A290711, 0x54260112,
      0x362A0813, 0x3B280914, 0x94240215, 0x3D260116, 0x51270317, 0x492B0618, 0x55240019, 0x9615151A, 0x4F330E1B,
      0x392B061C, 0x3A29071D, 0x3720201E, 0x942D001F, 0x362A0820, 0x3B280921, 0x982B0622, 0x5C2B0623, 0x4B320D24,
      0x41310C25, 0x40300B26, 0x49270327, 0x4F2D0429, 0x4D2D0428};
  // Counts the records already in out, which are kept, so the loop appends without growing the
  // array step by step.
  out.Reserve(out.Num() + static_cast<int32_t>(std::size(kCodes)));
  // Only the code is set; both key sets stay as a new record has them.
  for (uint32_t code : kCodes) out[out.AddDefaulted()].Code = code;
}

GW_DESCRIBE_STRUCT(KeyBindingList, d) { d.Member("Name", &KeyBindingList::Name); }
GW_DESCRIBE_STRUCT(KeyScaleList, d) { d.Member("Name", &KeyScaleList::Name); }
GW_DESCRIBE_STRUCT(KeyBindingSet, d) {
  d.Member("Bindings", &KeyBindingSet::Bindings).Member("Scales", &KeyBindingSet::Scales);
}
GW_DESCRIBE_STRUCT(CodeTableRecord, d) {
  d.Member("Code", &CodeTableRecord::Code).Member("First", &CodeTableRecord::First).Member("Second", &CodeTableRecord::Second);
}
GW_DESCRIBE_STRUCT(CodeTableList, d) { d.Member("Records", &CodeTableList::Records); }
