#include "game/screens/CategoryDataScreen.h"

#include "game/central/CentralAccess.h"
#include "game/library/CompletionEntry.h"
#include "game/library/CompletionStats.h"
#include "game/screens/ScreenManager.h"
#include "runtime/reflect/Describe.h"

int32_t& CategoryDataScreen::SelectedIndexSlot(uint8_t category) {
  // Categories 1 and 2 trade places in the member order.
  constexpr int32_t kSlotOfCategory[kCategoryCount] = {0, 2, 1, 3, 4, 5, 6};
  return SelectedIndices[category >= 1 && category <= 6 ? kSlotOfCategory[category] : 0];
}

const CompletionEntry& CategoryDataScreen::GetSelectedRecord(uint8_t category) {
  static const CompletionEntry kEmpty;
  ScreenManager* manager = GetScreenManager();
  CompletionStats* stats = manager ? GetHubCompletionStats(manager->GetOwnerHub()) : nullptr;
  if (!stats) return kEmpty;
  const int32_t index = SelectedIndexSlot(category);
  return stats->GetCategoryEntryWrapped(index, category >= 1 && category <= 6 ? category : 0);
}

GW_DESCRIBE_CLASS(CategoryDataScreen, d) { (void)d; }
