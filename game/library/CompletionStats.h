#pragma once
// CompletionStats: eight categories of completion entries, configured in the class's data; an
// entry is collected when a level record of the save data names it.
#include "game/state/StringKeyedMap.h"
#include "game/library/CompletionEntry.h"
#include "core/DynamicArray.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/GameWideObjectBase.h"
#include "runtime/object/ObjectBase.h"

#include <cstdint>

class DisplayText;
class GameSaveData;
class WorldHub;
struct TwoTextEntry;
struct TwoTrackProgressRecord;

class CompletionStats : public ObjectBase {
  GW_CLASS(CompletionStats, ObjectBase)

 public:
  static constexpr int CategoryCount = 8;
  // Category 8 stands for categories 0 to 6 in the searches.
  static constexpr int32_t AllButLastCategory = 8;
  // The fixed texts and the factor of the last ratio (our choice).
  static constexpr const char16_t* MissingDescription = u"No description of this entry has been written down yet.";
  static constexpr const char16_t* CollectedMessagePrefix = u"Entry collected: ";
  static constexpr float PairRatioFactor = 0.5f;  // the last ratio is the mean of categories 3 and 4
  // The meters the ratios are reported to, in the order of CompletionRatios (our choice).
  static constexpr const char16_t* RatioMeterNames[5] = {u"CompletionOverall", u"CompletionCategory2",
                                                          u"CompletionCategory1", u"CompletionCategory6",
                                                          u"CompletionCategories3And4"};

  WeakObjectPtr<GameWideObjectBase> Owner;  // the hub (a central class: held by its base)
  uint8_t MakeAllAvailable = 1;
  // The eight category arrays in member order; GetCategoryArray maps category numbers to them.
  DynamicArray<CompletionEntry> Categories[CategoryCount];

  // Does any entry of the eight categories, in category order 0 to 7, have a name equal to the
  // record's first text without case.
  bool HasEntryForRecord(const TwoTextEntry& record) const;

  // The entry at index modulo the count (a negative index gives the last entry); an empty
  // entry for an empty category.
  const CompletionEntry& GetCategoryEntryWrapped(int32_t index, int32_t category) const;
  DynamicArray<CompletionEntry>& CopyCategoryEntries(DynamicArray<CompletionEntry>& out, int32_t category) const;
  DynamicArray<DisplayText>& ListCategoryEntries(DynamicArray<DisplayText>& out, int32_t category) const;
  // Entries whose locked byte is 0.
  int32_t CountCategoryCompleted(int32_t category) const;
  // Appends every entry that is both new and available (category 8: categories 0 to 6, not 7);
  // answers whether out holds any.
  bool FindCategoryEntries(DynamicArray<CompletionEntry>& out, int32_t category) const;
  bool HasAnyCategoryMatch() const;
  bool CountCompletedInCategory7() const;
  // The description of the first entry of category 3 (or 4) named by the key without case, else
  // MissingDescription.
  void FindCategory3Entry(DisplayText& out, WideText key) const;
  void FindCategory4Entry(DisplayText& out, WideText key) const;

  // Marks every entry named by the record's first text (without case) collected and available,
  // with the record's new flag; answers how many were marked.
  int32_t MarkCategoryEntriesForRecord(DynamicArray<CompletionEntry>& entries, const TwoTextEntry& record);
  int32_t CountMatchingCategoryEntries(int32_t category, const TwoTextEntry& record);
  // Availability of the locked entries with an unlock name, from the active track (null: no save).
  void RefreshCategory(DynamicArray<CompletionEntry>& entries, const TwoTrackProgressRecord* track);
  void RebuildStatsFromSave();
  void RebuildStatsFromSave(GameSaveData* save);
  void RebuildFromKeyedMap(const StringKeyedMap& map);
  // Clears the entry's new flag and the new flags of the save's level records that name it.
  void UpdateStatsEntry(CompletionEntry& entry, GameSaveData* save);
  void RefreshCompletionStats();
  void RefreshCompletionStats(GameSaveData* save);
  // The five ratios (a category without entries counts as 0, not as 0/0), then their report to
  // the owner hub's meters.
  void CompletionRatios(float out[5]) const;
  void ReportCompletionRatios() const;

  // The member array of a category: 0 (and any unlisted number) -> first, 2 -> second,
  // 1 -> third, 3..7 -> fourth..eighth.
  DynamicArray<CompletionEntry>& GetCategoryArray(int32_t category);
  const DynamicArray<CompletionEntry>& GetCategoryArray(int32_t category) const;
};
