#pragma once
// CompletionStats: eight categories of completion entries, configured in the class's data; an
// entry is collected when a level record of the save data names it.
#include "game/library/CompletionEntry.h"
#include "core/DynamicArray.h"
#include "runtime/object/ObjectBase.h"

#include <cstdint>

class WorldHub;
struct TwoTextEntry;

class CompletionStats : public ObjectBase {
  GW_CLASS(CompletionStats, ObjectBase)

 public:
  static constexpr int CategoryCount = 8;

  WorldHub* Owner = nullptr;
  uint8_t MakeAllAvailable = 1;
  // The eight category arrays in member order; GetCategoryArray maps category numbers to them.
  DynamicArray<CompletionEntry> Categories[CategoryCount];

  // Does any entry of the eight categories, in category order 0 to 7, have a name equal to the
  // record's first text without case.
  bool HasEntryForRecord(const TwoTextEntry& record) const;

  // The member array of a category: 0 (and any unlisted number) -> first, 2 -> second,
  // 1 -> third, 3..7 -> fourth..eighth.
  DynamicArray<CompletionEntry>& GetCategoryArray(int32_t category);
  const DynamicArray<CompletionEntry>& GetCategoryArray(int32_t category) const;
};
