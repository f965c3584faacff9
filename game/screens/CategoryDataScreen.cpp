/*
 * Keeps one chosen index per item category, resolves it to an entry of the completion statistics,
 * and carries out the purchase of locked entries. The indices live on this screen, while the
 * entries belong to the statistics of the owner hub, so both must be addressed with the same
 * category. Child widgets are held weakly and looked up by name, which means the getters can
 * answer null and callers have to check.
 */
#include "game/screens/CategoryDataScreen.h"
#include "game/framework/NamedChildren.h"

#include "game/central/CentralAccess.h"
#include "game/framework/CarouselWidget.h"
#include "game/framework/StateHost.h"
#include "game/library/CompletionEntry.h"
#include "game/library/CompletionStats.h"
#include "game/library/GameScriptLibrary.h"
#include "game/screens/CategoryScreens.h"
#include "game/screens/CompletionEntryViewer.h"
#include "game/screens/WidgetVariantM.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/KeyedProgressEntry.h"
#include "game/state/SaveOptionsRecord.h"
#include "game/state/SharedAccessors.h"
#include "game/state/TwoTextEntry.h"
#include "runtime/world/WorldQueries.h"
#include "runtime/reflect/Describe.h"

void CategoryDataScreen::BaseInitialize() {
  CompletionStats* stats = GameScriptLibrary::GetCompletionStatsOf(this);
  if (stats) stats->RefreshCompletionStats();
  ScreenBase::BaseInitialize();
  BindNamedChild(this, ListWidget, kListWidgetName);
  BindNamedChild(this, CategoryScreen, kCategoryScreenName);
  // Without a screen manager there is no owning hub to be in menu mode.
  ScreenManager* manager = GetScreenManager();
  if (!manager || !manager->IsOwnerInMenuMode()) {
    // Binds the same member again, so code that reads CategoryScreen gets the in-play child
    // without asking for the mode.
    BindNamedChild(this, CategoryScreen, kPlayCategoryScreenName);
    if (stats) stats->RebuildStatsFromSave();
  }
  BindNamedChild(this, DetailChild, kDetailChildName);
}

int32_t& CategoryDataScreen::SelectedIndexSlot(uint8_t category) {
  // Categories 1 and 2 trade places in the member order.
  constexpr int32_t kSlotOfCategory[kCategoryCount] = {0, 2, 1, 3, 4, 5, 6};
  // The range check comes before the table read, which keeps a stray category from reading past
  // the table. Category 2 gives slot 1, category 1 gives slot 2, and category 9 falls back to slot
  // 0.
  return SelectedIndices[category >= 1 && category <= 6 ? kSlotOfCategory[category] : 0];
}

const CompletionEntry& CategoryDataScreen::GetSelectedRecord(uint8_t category) {
  // Static, because the function returns a reference that must outlive the call.
  static const CompletionEntry kEmpty;
  ScreenManager* manager = GetScreenManager();
  CompletionStats* stats = manager ? GetHubCompletionStats(manager->GetOwnerHub()) : nullptr;
  if (!stats) return kEmpty;
  const int32_t index = SelectedIndexSlot(category);
  // An out-of-range category falls back to 0 just as in SelectedIndexSlot, so the index and the
  // entry come from the same category.
  return stats->GetCategoryEntryWrapped(index, category >= 1 && category <= 6 ? category : 0);
}

CompletionEntryViewer* CategoryDataScreen::GetListWidget() {
  CachedNamedChild(this, ListWidget, kListWidgetName);
  return ListWidget.Get();
}

GameWidgetBase* CategoryDataScreen::GetDetailChild() { return CachedNamedChild(this, DetailChild, kDetailChildName); }
CarouselWidget* CategoryDataScreen::GetEntryMap() {
  CachedNamedChild(this, EntryMap, kEntryMapName);
  return EntryMap.Get();
}

Widget* CategoryDataScreen::GetEntryList() {
  // The flag is set only once the list widget exists, so an early call is tried again later. After
  // that a missing child stays null and is not searched for again.
  if (!entryListLookedUp_)
    if (CompletionEntryViewer* viewer = GetListWidget()) {
      entryListLookedUp_ = true;
      EntryList = viewer->FindChildByName(NameValue(kEntryListName));
    }
  return EntryList.Get();
}

bool CategoryDataScreen::TryUnlock(CompletionEntry& entry) {
  if (entry.Locked == 0) return false;
  GameStateManager* state = GetGameStateManager(this);
  GameSaveData* data = state ? state->GetSaveData() : nullptr;
  // A negative cost would raise the count: refused like a cost above it.
  if (!data || entry.Cost < 0 || !SubtractFromInt20IfEnough(*data->GetOptions(), entry.Cost)) return false;
  entry.Locked = 0;
  TwoTextEntry record;
  record.FirstText = WideText(GetCurrentLevelName(this, true));
  // The title is the entry's alternative name; a title of one letter or none gives the name.
  record.SecondText = entry.Title.Length() > 1 ? entry.Title : entry.Name;
  TwoTextEntry& added = AppendTwoTextEntry(FindOrAddKeyedProgress(*data, WideText(kPurchaseKey)).Records, record);
  // Cleared on the stored record that the append returned; the local record is only its source.
  added.NewFlag = 0;
  SaveOptionsRecord& options = *data->GetOptions();
  options.AddUniqueName(added.SecondText);
  // The menu overlay's number shows the balance that is left.
  if (ScreenManager* manager = GetScreenManager())
    if (GameWidgetBase* overlay = manager->GetMenuOverlay()) {
      const int32_t balance = options.OptionInt;
      overlay->SetChildNumberText(&balance);
    }
  ReportGlobalCompletionStats();
  // Requested after the count, the records and the unique name have changed, so the request
  // follows all of them.
  state->RequestSave(true);
  return true;
}

GW_DESCRIBE_CLASS(CategoryDataScreen, d) {
  d.Member("CategoryScreen", &CategoryDataScreen::CategoryScreen).Member("DetailChild", &CategoryDataScreen::DetailChild);
  d.Function("GetListWidget", &CategoryDataScreen::GetListWidget);
}
