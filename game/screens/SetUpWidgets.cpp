/*
 * Construction steps for a group of menus, screens and toolkit widgets. Each override runs its
 * base step first and then either binds named children or brings game state up to date from the
 * save. The image classes share one helper that keeps an image together with its material. The row
 * widget gathers the rows of its tree and orders them with a quicksort that hands short stretches
 * to a selection sort.
 */
#include "game/screens/SetUpWidgets.h"

#include <utility>

#include "game/central/CentralAccess.h"
#include "game/framework/NamedChildren.h"
#include "game/framework/OptionRow.h"
#include "game/library/CompletionStats.h"
#include "game/library/GameScriptLibrary.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/TextWidget.h"

namespace {
// Without a screen manager there is no owning hub, so no menu mode.
bool OwnerInMenuMode(GameWidgetBase* widget) {
  ScreenManager* manager = widget->GetScreenManager();
  return manager && manager->IsOwnerInMenuMode();
}

// The named image child and its own material; both null without the image.
void KeepImageAndMaterial(Widget* owner, WeakObjectPtr<ImageWidget>& image, WeakObjectRef& material, const char* name) {
  ImageWidget* found = BindNamedChild(owner, image, name);
  // The material is read from the image once, at binding time, and kept as a weak reference.
  material = WeakObjectRef(found ? found->GetMutableMaterial() : nullptr);
}
}  // namespace

void LockedEntriesMenu::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  for (const WeakObjectPtr<OptionRow>& weak : Entries) {
    OptionRow* entry = weak.Get();
    if (!entry) continue;
    entry->LabelMargin = kEntryLabelMargin;
    entry->ShowKind(0);
    OptionRow::FireEntryStateEvent.Raise(entry, 2);
  }
}

void StatsRefreshScreen::BaseInitialize() {
  ScreenBase::BaseInitialize();
  // A missing screen manager counts as being outside menu mode, so the rebuild runs in that case
  // too.
  if (OwnerInMenuMode(this)) return;
  CompletionStats* stats = GameScriptLibrary::GetCompletionStatsOf(this);
  GameSaveData* save = GetCurrentSaveData();
  if (stats && save) stats->RebuildFromKeyedMap(save->KeyedProgress);
}

void ProgressHubScreen::BaseInitialize() {
  ScreenBase::BaseInitialize();
  LevelChoice::SelectSavedTrack(0);
  if (CompletionStats* stats = GameScriptLibrary::GetCompletionStatsOf(this)) {
    stats->RefreshCompletionStats();
    stats->RebuildStatsFromSave();
  }
  ReportGlobalCompletionStats();
  LevelChoice::RefreshSavedUnlockFlags(this);
  // The meter store comes from the global hub, while the catalogue comes from the hub of this
  // screen's own world.
  KeyedMeterStore* store = GetHubMeterStore(GetGlobalWorldHub());
  ObjectBase* catalogue = GetHubProgressCatalogObject(GetWorldHub(this));
  // Requirement 14 fills meter 6, 16 fills meter 8 and 15 fills meter 7; an unmet requirement
  // leaves its meter alone.
  if (store)
    for (const RequirementMeter& pair : kRequirementMeters)
      if (CatalogueRequirementMet(catalogue, pair.requirement)) store->Fill(WorldMeterStore::FixedMeterName(pair.meter));
  // Comes after the loop, so the store republishes with the fills above already made.
  if (store) store->RepublishCompletedMeters();
}

void MaterialImageScreen::BaseInitialize() {
  ScreenBase::BaseInitialize();
  KeepImageAndMaterial(this, Image, Material, kImageName);
}

float SortedRowsWidget::SortValueOf(const OptionRow* row) { return row ? row->GetFloatA() : 0.0f; }

void SortedRowsWidget::BaseInitialize() {
  GameWidgetBase::BaseInitialize();
  // Once rows are held, a repeated initialisation neither collects, raises the event nor sorts
  // again.
  if (Rows.Num() > 0) return;
  ForEachDescendant([this](Widget* widget) {
    if (auto* row = CastObject<OptionRow>(widget)) Rows.Add(row);
  });
  RowsCollectedEvent.Raise(this, Rows);
  SortRows();
}

// With no rows the range is 0 to -1, which both loops in SortRange pass over.
void SortedRowsWidget::SortRows() { SortRange(0, Rows.Num() - 1); }

// Sorts the stretch from first to last, both ends included. Rows with equal values may change
// their order.
void SortedRowsWidget::SortRange(int32_t first, int32_t last) {
  // A null row sorts before every row.
  auto less = [](const WeakObjectPtr<OptionRow>& a, const WeakObjectPtr<OptionRow>& b) {
    // A null row is less than a live one, a live row is not less than a null one, and two null
    // rows are equal. This keeps the ordering consistent if a row has expired.
    if (!a.Get() || !b.Get()) return !a.Get() && b.Get();
    return SortValueOf(a.Get()) < SortValueOf(b.Get());
  };
  // A stretch of 8 rows (0 to 7) is still partitioned, while 7 rows go to the selection sort
  // below.
  while (last - first + 1 >= kSelectionSortBelow) {
    // The pivot is copied because the swaps may move its element. For first 4 and last 13 the
    // middle is 4 + 9 / 2 = 8.
    const WeakObjectPtr<OptionRow> pivot = Rows[first + (last - first) / 2];
    int32_t i = first;
    int32_t j = last;
    // The scans stop at rows equal to the pivot, which keeps them inside the stretch and the split
    // even. With ten equal rows (0 to 9) every step swaps, and the loop ends with j at 4 and i at
    // 5.
    while (i <= j) {
      while (less(Rows[i], pivot)) ++i;
      while (less(pivot, Rows[j])) --j;
      if (i <= j) std::swap(Rows[i++], Rows[j--]);
    }
    // The shorter side is sorted by recursion, the longer one by the loop: the depth stays
    // logarithmic whatever the values.
    if (j - first < last - i) {
      SortRange(first, j);
      first = i;
    } else {
      SortRange(i, last);
      last = j;
    }
  }
  // Each pass moves the smallest remaining row to position i. The last position needs no pass,
  // since a single row is left for it.
  for (int32_t i = first; i < last; ++i) {
    int32_t smallest = i;
    for (int32_t k = i + 1; k <= last; ++k)
      if (less(Rows[k], Rows[smallest])) smallest = k;
    if (smallest != i) std::swap(Rows[i], Rows[smallest]);
  }
}

void ImageMaterialWidget::BaseHandlerA() {
  UserWidget::BaseHandlerA();
  KeepImageAndMaterial(this, Image, Material, kImageName);
}

void ImagePairWidget::BaseHandlerA() {
  UserWidget::BaseHandlerA();
  BindNamedChild(this, Image, kImageName);
  BindNamedChild(this, Text, kTextName);
}

void ImageHolderWidget::BaseHandlerA() {
  UserWidget::BaseHandlerA();
  ImageWidget* image = BindNamedChild(this, Image, kImageName);
  // The slot can only be asked for when the image was found, and the cast gives null for any other
  // slot type.
  ImageSlot = image ? CastObject<FreePlacementSlot>(image->GetSlot()) : nullptr;
}

GW_DESCRIBE_CLASS(LockedEntriesMenu, d) { d.Member("SpareValue", &LockedEntriesMenu::SpareValue); }
GW_DESCRIBE_CLASS(StatsRefreshScreen, d) { (void)d; }
GW_DESCRIBE_CLASS(ProgressHubScreen, d) { (void)d; }
GW_DESCRIBE_CLASS(MaterialImageScreen, d) { d.Member("Image", &MaterialImageScreen::Image); }
GW_DESCRIBE_CLASS(SortedRowsWidget, d) {
  d.Member("Rows", &SortedRowsWidget::Rows);
  d.Event(SortedRowsWidget::RowsCollectedEvent);
}
GW_DESCRIBE_CLASS(ImageMaterialWidget, d) { d.Member("Image", &ImageMaterialWidget::Image); }
GW_DESCRIBE_CLASS(ImagePairWidget, d) { d.Member("Image", &ImagePairWidget::Image).Member("Text", &ImagePairWidget::Text); }
GW_DESCRIBE_CLASS(ImageHolderWidget, d) { d.Member("Image", &ImageHolderWidget::Image); }
