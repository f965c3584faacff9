#pragma once
// CategoryDataScreen: the screen behind the category item screens (the root menu while one is
// up). It keeps the chosen item of each of the seven item categories and reads the chosen entry
// from the completion statistics of its world's hub. Escape on it goes back instead of closing
// the in-game menu while the root menu has an active child.
#include <cstdint>

#include "game/screens/ScreenBase.h"

class CarouselWidget;
class CategoryScreenBase;
class CompletionEntryViewer;
class WidgetVariantM;
struct CompletionEntry;

class CategoryDataScreen : public ScreenBase {
  GW_CLASS(CategoryDataScreen, ScreenBase)

 public:
  static constexpr int32_t kCategoryCount = 7;
  // The construction step. Before the screen step the completion statistics of the screen's
  // world are refreshed. After it the list widget and the category screen are kept; outside menu
  // mode (in play) the category screen of the second name is kept instead and the statistics are
  // rebuilt from the save; last the detail widget is kept.
  void BaseInitialize() override;
  // The category screen children's names (our choices): the front end's and the one in play.
  static constexpr const char* kCategoryScreenName = "CategoryScreen";
  static constexpr const char* kPlayCategoryScreenName = "PlayCategoryScreen";
  WeakObjectPtr<CategoryScreenBase> CategoryScreen;
  // The slot of the category's chosen index; any value other than 1..6 is category 0's.
  int32_t& SelectedIndexSlot(uint8_t category);
  // The entry at the category's chosen index, wrapped into the category (a negative index gives
  // the last entry); an empty entry without statistics or entries.
  const CompletionEntry& GetSelectedRecord(uint8_t category);
  static constexpr const char* kListWidgetName = "ListWidget";
  // The fixed key of the purchase records in the saved progress (our choice, 10 letters).
  static constexpr const char16_t* kPurchaseKey = u"Purchases0";
  CompletionEntryViewer* GetListWidget();
  // Buys a locked entry when the saved count (the one collections add to) covers its cost: the
  // count drops by it, the entry is unlocked, the purchase is recorded in the saved progress and
  // a save requested. False for an owned entry, a count below the cost and a cost below 0 (which
  // would raise the count).
  bool TryUnlock(CompletionEntry& entry);
  // The base step; when the screen was the open menu at its first menu and its item list is not
  // visible (or missing), menu key B leaves it.
  void NavigateBack() override;

  // The chosen indices in the order of the statistics' category arrays: category 0, 2, 1, 3, 4,
  // 5, 6.
  int32_t SelectedIndices[kCategoryCount] = {0, 0, 0, 0, 0, 0, 0};
  // The viewer of the chosen category's items, found by its name on first use.
  WeakObjectPtr<CompletionEntryViewer> ListWidget;

  // The list widget's entry list child (our name), found once through the list widget and kept;
  // the category screens place it by their own position.
  static constexpr const char* kEntryListName = "EntryList";
  Widget* GetEntryList();
  WeakObjectPtr<Widget> EntryList;

  // The detail widget beside the item screens (our name), kept at construction, else found by
  // name on first use and kept.
  static constexpr const char* kDetailChildName = "Detail";
  GameWidgetBase* GetDetailChild();
  WeakObjectPtr<WidgetVariantM> DetailChild;
  // The entry map: the keyed value displays of the screen's carousel (our name), found on first
  // use; a purchase shows the bought look on the display under kBoughtEntryKey.
  static constexpr const char* kEntryMapName = "EntryMap";
  static constexpr uint8_t kBoughtEntryKey = 2;
  CarouselWidget* GetEntryMap();
  WeakObjectPtr<CarouselWidget> EntryMap;

 private:
  bool entryListLookedUp_ = false;
};
