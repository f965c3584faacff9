/*
 * Keeps the state of the completion entries in step with the save data and turns it into lists,
 * counts and ratios. Level records flow in through MarkCategoryEntriesForRecord, which unlocks the
 * entries they name, while RefreshCategory sets the availability of locked entries from the
 * progress track. UpdateStatsEntry goes the other way and clears new flags in the save. The public
 * methods take category numbers, but the rebuild loops walk member indexes, and the two orders
 * differ for 1 and 2.
 */
#include "game/library/CompletionStats.h"
#include "runtime/reflect/Describe.h"

#include "game/central/CentralAccess.h"
#include "game/base/ShowScreenMessage.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TwoTextEntry.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "runtime/reflect/DisplayText.h"

#include <type_traits>

// Categories 1 and 2 are crossed: category 2 lives in Categories[1] and category 1 in
// Categories[2]. Number 8 has no case and would give the first array, so a search over several
// categories must expand it first, as FindCategoryEntries does.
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

namespace {

// The member arrays in the order the refreshes visit them: second, first, then third onwards.
constexpr int kRefreshOrder[CompletionStats::CategoryCount] = {1, 0, 2, 3, 4, 5, 6, 7};
// The categories that category 8 stands for.
constexpr int32_t kAllButLast[7] = {0, 1, 2, 3, 4, 5, 6};

bool NamesRecord(const CompletionEntry& entry, const TwoTextEntry& record) {
  return CompareWideTextNoCase(entry.Name.CStr(), record.FirstText.CStr()) == 0;
}

float Ratio(float completed, float count) { return count > 0.0f ? completed / count : 0.0f; }

template <class Visit>
void ForEachLevelRecord(StringKeyedMap& map, Visit&& visit) {
  using Elements = std::remove_cvref_t<decltype(map.GetElements())>;
  // The elements are taken by reference with const removed, because UpdateStatsEntry clears flags
  // in the records of the save itself; a copy would lose that change.
  for (auto& element : const_cast<Elements&>(map.GetElements())) {
    for (TwoTextEntry& record : element.value.Records) visit(record);
  }
}

void DescriptionOf(const DynamicArray<CompletionEntry>& entries, DisplayText& out, const WideText& key) {
  for (const CompletionEntry& entry : entries) {
    if (CompareWideTextNoCase(entry.Name.CStr(), key.CStr()) == 0) {
      out = DisplayText(entry.Description);
      return;
    }
  }
  out = DisplayText(WideText(CompletionStats::MissingDescription));
}

}  // namespace

const CompletionEntry& CompletionStats::GetCategoryEntryWrapped(int32_t index, int32_t category) const {
  // Static because the method returns a reference that must outlive the call. The emptiness test
  // also keeps the modulo below from dividing by zero.
  static const CompletionEntry empty;
  const DynamicArray<CompletionEntry>& entries = GetCategoryArray(category);
  if (entries.IsEmpty()) return empty;
  if (index < 0) return entries.Last();
  // With 5 entries, index 7 gives entry 2, while -1 and -3 both gave entry 4 above.
  return entries[index % entries.Num()];
}

DynamicArray<CompletionEntry>& CompletionStats::CopyCategoryEntries(DynamicArray<CompletionEntry>& out, int32_t category) const {
  // Adds behind whatever the caller already has in the array, which is not cleared.
  for (const CompletionEntry& entry : GetCategoryArray(category)) out.Add(entry);
  return out;
}

DynamicArray<DisplayText>& CompletionStats::ListCategoryEntries(DynamicArray<DisplayText>& out, int32_t category) const {
  for (const CompletionEntry& entry : GetCategoryArray(category)) out.Add(DisplayText(entry.Title));
  return out;
}

int32_t CompletionStats::CountCategoryCompleted(int32_t category) const {
  int32_t completed = 0;
  for (const CompletionEntry& entry : GetCategoryArray(category)) completed += entry.Locked == 0 ? 1 : 0;
  return completed;
}

bool CompletionStats::FindCategoryEntries(DynamicArray<CompletionEntry>& out, int32_t category) const {
  auto collect = [&](int32_t from) {
    for (const CompletionEntry& entry : GetCategoryArray(from)) {
      if (entry.New && entry.Available) out.Add(entry);
    }
  };
  if (category == AllButLastCategory) {
    for (int32_t from : kAllButLast) collect(from);
  } else {
    collect(category);
  }
  // Entries that were in the array before the call count too, so a caller that wants an answer
  // about the category alone passes an empty array, as the two methods below do.
  return !out.IsEmpty();
}

bool CompletionStats::HasAnyCategoryMatch() const {
  DynamicArray<CompletionEntry> found;
  return FindCategoryEntries(found, AllButLastCategory);
}

// Answers whether category 7 has an entry that is both new and available. It is a yes or no, not a
// number, and Locked plays no part in it.
bool CompletionStats::CountCompletedInCategory7() const {
  DynamicArray<CompletionEntry> found;
  return FindCategoryEntries(found, 7);
}

void CompletionStats::FindCategory3Entry(DisplayText& out, WideText key) const { DescriptionOf(GetCategoryArray(3), out, key); }
void CompletionStats::FindCategory4Entry(DisplayText& out, WideText key) const { DescriptionOf(GetCategoryArray(4), out, key); }

int32_t CompletionStats::MarkCategoryEntriesForRecord(DynamicArray<CompletionEntry>& entries, const TwoTextEntry& record) {
  int32_t marked = 0;
  for (CompletionEntry& entry : entries) {
    // The loop goes on after a match, so two entries that share a name are both marked and the
    // result is 2.
    if (!NamesRecord(entry, record)) continue;
    WideText message(CollectedMessagePrefix);
    message.Append(entry.Title.View());
    ShowScreenMessage(ScreenMessageInfoColour, message);
    entry.Locked = 0;
    // When several records name the same entry, the one visited last decides its new flag.
    entry.New = record.NewFlag;
    entry.Available = 1;
    ++marked;
  }
  return marked;
}

int32_t CompletionStats::CountMatchingCategoryEntries(int32_t category, const TwoTextEntry& record) {
  return MarkCategoryEntriesForRecord(GetCategoryArray(category), record);
}

void CompletionStats::RefreshCategory(DynamicArray<CompletionEntry>& entries, const TwoTrackProgressRecord* track) {
  for (CompletionEntry& entry : entries) {
    // This switch is on by default, and then neither unlock names nor the track are looked at.
    if (MakeAllAvailable) {
      entry.Locked = 0;
      entry.Available = 1;
    } else if (!entry.UnlockName.IsNone() && entry.Locked) {
      const bool unlocked = track && HasTrackName(*track, entry.UnlockName);
      // Progress byte 0 or 2 opens every locked entry that has an unlock name, whatever the name.
      // Without a track the result is 0, so such entries become unavailable when there is no save.
      entry.Available = unlocked || (track && (HasProgressByte(*track, 0) || HasProgressByte(*track, 2)));
    }
  }
}

void CompletionStats::RebuildStatsFromSave() { RebuildStatsFromSave(GetCurrentSaveData()); }

void CompletionStats::RebuildStatsFromSave(GameSaveData* save) {
  for (int member : kRefreshOrder) RefreshCategory(Categories[member], save ? &save->TrackProgress : nullptr);
}

void CompletionStats::RebuildFromKeyedMap(const StringKeyedMap& map) {
  ForEachLevelRecord(const_cast<StringKeyedMap&>(map), [&](const TwoTextEntry& record) {
    for (int member : kRefreshOrder) {
      // Member 7 is also category 7. The rebuild leaves it out, but CountMatchingCategoryEntries
      // can still mark its entries.
      if (member != 7) MarkCategoryEntriesForRecord(Categories[member], record);
    }
  });
}

void CompletionStats::UpdateStatsEntry(CompletionEntry& entry, GameSaveData* save) {
  if (!entry.New) return;
  entry.New = 0;
  if (!save) return;
  ForEachLevelRecord(save->KeyedProgress, [&](TwoTextEntry& record) {
    // The record's flag has to go as well, or the next rebuild would copy it back into the entry.
    if (record.NewFlag && NamesRecord(entry, record)) record.NewFlag = 0;
  });
}

void CompletionStats::RefreshCompletionStats() { RefreshCompletionStats(GetCurrentSaveData()); }

void CompletionStats::RefreshCompletionStats(GameSaveData* save) {
  if (!save) return;
  // The rebuild must come before the clearing. It copies the records' new flags into the entries,
  // and UpdateStatsEntry returns at once for an entry that is not new, so in the opposite order
  // the flags would survive.
  RebuildFromKeyedMap(save->KeyedProgress);
  for (int member : kRefreshOrder) {
    if (member == 7) continue;
    for (CompletionEntry& entry : Categories[member]) UpdateStatsEntry(entry, save);
  }
}

void CompletionStats::CompletionRatios(float out[5]) const {
  auto c = [&](int32_t k) { return static_cast<float>(CountCategoryCompleted(k)); };
  auto n = [&](int32_t k) { return static_cast<float>(GetCategoryArray(k).Num()); };
  float completed = 0.0f, count = 0.0f;
  // Entries are pooled before dividing, so large categories weigh more. For example, 2 of 4 in one
  // category and 6 of 6 in another give 8 / 10 = 0.8, not the mean 0.75.
  for (int32_t k : kAllButLast) {
    completed += c(k);
    count += n(k);
  }
  out[0] = Ratio(completed, count);
  out[1] = Ratio(c(2), n(2));
  out[2] = Ratio(c(1), n(1));
  out[3] = Ratio(c(6), n(6));
  // An empty category still takes its half: with category 4 complete and category 3 empty the
  // result is (1 + 0) * 0.5 = 0.5.
  out[4] = (Ratio(c(4), n(4)) + Ratio(c(3), n(3))) * PairRatioFactor;
}

void CompletionStats::ReportCompletionRatios() const {
  float ratios[5];
  CompletionRatios(ratios);
  for (int i = 0; i < 5; ++i) SetHubMeterFraction(AsWorldHub(Owner.Get()), NameValue(RatioMeterNames[i]), ratios[i]);
}

GW_DESCRIBE_STRUCT(CompletionEntry, d) {
  d.Member("Reference", &CompletionEntry::Reference)
      .Member("Title", &CompletionEntry::Title)
      .Member("Number", &CompletionEntry::Number)
      .Member("Locked", &CompletionEntry::Locked)
      .Member("Texts", &CompletionEntry::Texts)
      .Member("Name", &CompletionEntry::Name)
      .Member("Description", &CompletionEntry::Description)
      .Member("UnlockName", &CompletionEntry::UnlockName)
      .Member("Available", &CompletionEntry::Available)
      .Member("New", &CompletionEntry::New)
      .Member("Cost", &CompletionEntry::Cost)
      .Member("Offered", &CompletionEntry::Offered);
}

GW_DESCRIBE_CLASS(CompletionStats, d) {
  d.Member("MakeAllAvailable", &CompletionStats::MakeAllAvailable).Member("Categories", &CompletionStats::Categories);
}
