#include "game/library/CompletionStats.h"
#include "runtime/reflect/Describe.h"

#include "game/state/TwoTextEntry.h"

static int MemberIndexOfCategory(int32_t category) {
  switch (category) {
    case 2: return 1;
    case 1: return 2;
    case 3: return 3;
    case 4: return 4;
    case 5: return 5;
    case 6: return 6;
    case 7: return 7;
    default: return 0;
  }
}

DynamicArray<CompletionEntry>& CompletionStats::GetCategoryArray(int32_t category) {
  return Categories[MemberIndexOfCategory(category)];
}
const DynamicArray<CompletionEntry>& CompletionStats::GetCategoryArray(int32_t category) const {
  return Categories[MemberIndexOfCategory(category)];
}

bool CompletionStats::HasEntryForRecord(const TwoTextEntry& record) const {
  for (int32_t category = 0; category < CategoryCount; ++category) {
    for (const CompletionEntry& entry : GetCategoryArray(category)) {
      if (CompareWideTextNoCase(entry.Name.CStr(), record.FirstText.CStr()) == 0) return true;
    }
  }
  return false;
}

GW_DESCRIBE_STRUCT(CompletionEntry, d) {
  d.Member("Title", &CompletionEntry::Title)
      .Member("Number", &CompletionEntry::Number)
      .Member("Locked", &CompletionEntry::Locked)
      .Member("Texts", &CompletionEntry::Texts)
      .Member("Name", &CompletionEntry::Name)
      .Member("Description", &CompletionEntry::Description)
      .Member("UnlockName", &CompletionEntry::UnlockName)
      .Member("Available", &CompletionEntry::Available)
      .Member("New", &CompletionEntry::New);
}

GW_DESCRIBE_CLASS(CompletionStats, d) {
  d.Member("MakeAllAvailable", &CompletionStats::MakeAllAvailable).Member("Categories", &CompletionStats::Categories);
}
