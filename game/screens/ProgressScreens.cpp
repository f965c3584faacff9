/*
 * Start-up work for a set of small screens and widgets: each override runs its base step first,
 * then finds named children, brings statistics and meters up to date, or gathers rows. The screens
 * reach the hub's statistics, the meters and the save through accessor calls whose results are
 * tested before they are dereferenced. One widget has an algorithm of its own: it collects weak
 * references to the rows of its tree and sorts them in place by a float read from each live row.
 * The describe blocks at the end register the fields by name.
 */
#include "game/screens/ProgressScreens.h"

#include <utility>

#include "game/central/CentralAccess.h"
#include "game/framework/NamedChildren.h"
#include "game/framework/OptionRow.h"
#include "game/library/CompletionStats.h"
#include "game/screens/KeyedMeterStore.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/TextWidget.h"

namespace {
GameSaveData* SaveDataOf(ObjectBase* context) {
  GameStateManager* state = GetGameStateManager(context);
  return state ? state->GetSaveData() : nullptr;
}

MutableMaterial* MaterialOf(ImageWidget* image) { return image ? image->GetMutableMaterial() : nullptr; }
}  // namespace

void LockedEntriesMenu::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  for (const WeakObjectPtr<OptionRow>& weak : Entries) {
    OptionRow* entry = weak.Get();
    // Entries are weak references, so a row destroyed since it was listed reads as null here.
    if (!entry) continue;
    entry->LabelMargin = kLockedLabelMargin;
    entry->ShowKind(0);
    OptionRow::FireEntryStateEvent.Raise(entry, 2);
  }
}

void ProgressHubScreen::BaseInitialize() {
  ScreenBase::BaseInitialize();
  LevelChoice::SelectSavedTrack(0);
  WorldHub* hub = GetWorldHub(this);
  // The statistics are refreshed and then rebuilt before the report below, so the report follows
  // the update. The report itself runs even when there are no statistics.
  if (CompletionStats* stats = GetHubCompletionStats(hub)) {
    GameSaveData* save = SaveDataOf(this);
    stats->RefreshCompletionStats(save);
    stats->RebuildStatsFromSave(save);
  }
  ReportGlobalCompletionStats();
  LevelChoice::RefreshSavedUnlockFlags(this);
  KeyedMeterStore* meters = GetHubMeterStore(hub);
  if (!meters) return;
  // The two tables are read in step: requirement 14 fills meter 6, 16 fills 8 and 15 fills 7. An
  // entry added to one table needs its partner at the same index in the other.
  for (size_t i = 0; i < std::size(kRequirementKinds); ++i)
    if (ProgressScreens::CatalogueRequirementMet(this, kRequirementKinds[i]))
      meters->Fill(WorldMeterStore::FixedMeterName(kMeterNumbers[i]));
  // Runs after the loop, so the meters just filled come before the republishing.
  meters->RepublishCompletedMeters();
}

void StatsRefreshScreen::BaseInitialize() {
  ScreenBase::BaseInitialize();
  ScreenManager* manager = GetScreenManager();
  if (!manager || manager->IsOwnerInMenuMode()) return;
  CompletionStats* stats = GetHubCompletionStats(GetWorldHub(this));
  GameSaveData* save = SaveDataOf(this);
  // The save is dereferenced here, so it is tested along with the statistics.
  if (stats && save) stats->RebuildFromKeyedMap(save->KeyedProgress);
}

void MaterialImageScreen::BaseInitialize() {
  ScreenBase::BaseInitialize();
  // Without the named image MaterialOf gives null, and Material is cleared rather than left at an
  // older value.
  Material = MaterialOf(BindNamedChild(this, Image, kImageName));
}

void MaterialImageScreen::NavigateBack() {
  ScreenBase::NavigateBack();
  ScreenManager* manager = GetScreenManager();
  if (!manager) return;
  if (IsOpenMenu())
    manager->ToggleMenuKeyA();
  else
    manager->NavigateTo(GetClass());
}

float SortedRowsWidget::SortValue(const WeakObjectPtr<OptionRow>& row) {
  // A dead row counts as 0, so it lands after negative values and before positive ones.
  const OptionRow* live = row.Get();
  return live ? live->GetFloatA() : 0.0f;
}

namespace {
using RowList = DynamicArray<WeakObjectPtr<OptionRow>>;

void SelectionSort(RowList& rows, int32_t first, int32_t last) {
  for (int32_t i = first; i < last; ++i) {
    int32_t lowest = i;
    // The strict comparison keeps the earliest of equal rows as the lowest, so equal values cause
    // no swap by themselves.
    for (int32_t j = i + 1; j <= last; ++j)
      if (SortedRowsWidget::SortValue(rows[j]) < SortedRowsWidget::SortValue(rows[lowest])) lowest = j;
    if (lowest != i) std::swap(rows[i], rows[lowest]);
  }
}

// Sorts rows[first..last] (inclusive). The smaller side recurses, the larger one loops, so the
// depth stays logarithmic whatever the order.
void QuickSort(RowList& rows, int32_t first, int32_t last) {
  // A partition can leave j one before first. That range counts as 0 rows, so it drops out of this
  // loop and SelectionSort does nothing with it.
  while (last - first + 1 >= SortedRowsWidget::kSelectionSortBelow) {
    // Kept as a value because the swaps below move the pivot row. Adding half the distance to
    // first avoids overflowing a sum of two indices.
    const float pivot = SortedRowsWidget::SortValue(rows[first + (last - first) / 2]);
    int32_t i = first, j = last;
    // The inner scans need no bounds test: the pivot row stops them in the first pass, and rows
    // already swapped stop them later.
    while (i <= j) {
      while (SortedRowsWidget::SortValue(rows[i]) < pivot) ++i;
      while (pivot < SortedRowsWidget::SortValue(rows[j])) --j;
      if (i <= j) std::swap(rows[i++], rows[j--]);
    }
    // Values 5 1 4 2 8 3 7 6 have pivot 2 and end with j = 1 and i = 2. The left side is smaller
    // (1 < 5), so it recurses, and the loop goes on with the six rows from index 2, which
    // selection sort finishes.
    if (j - first < last - i) {
      QuickSort(rows, first, j);
      first = i;
    } else {
      QuickSort(rows, i, last);
      last = j;
    }
  }
  SelectionSort(rows, first, last);
}
}  // namespace

void SortedRowsWidget::SortRows(RowList& rows) {
  if (rows.Num() > 1) QuickSort(rows, 0, rows.Num() - 1);
}

void SortedRowsWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  // A list that already holds rows is neither collected nor sorted again.
  if (!Rows.IsEmpty()) return;
  DynamicArray<OptionRow*> collected;
  ForEachDescendant([&](Widget* visited) {
    if (auto* row = CastObject<OptionRow>(visited)) {
      collected.Add(row);
      Rows.Add(row);
    }
  });
  // Listeners get the rows in the order the walk found them. The sort reads its values afterwards,
  // so a value changed by a listener still counts.
  RowsCollectedEvent.Raise(this, collected);
  SortRows(Rows);
}

void ImageMaterialWidget::BaseHandlerA() {
  UserWidget::BaseHandlerA();
  Material = MaterialOf(BindNamedChild(this, Image, kImageName));
}

void ImagePairWidget::BaseHandlerA() {
  UserWidget::BaseHandlerA();
  BindNamedChild(this, Image, kImageName);
  BindNamedChild(this, Caption, kCaptionName);
}

void ImageHolderWidget::BaseHandlerA() {
  UserWidget::BaseHandlerA();
  BindNamedChild(this, Image, kImageName);
}

GW_DESCRIBE_CLASS(LockedEntriesMenu, d) { d.Member("LockedValue", &LockedEntriesMenu::LockedValue); }

// Nothing to register; the cast only marks the parameter as used.
GW_DESCRIBE_CLASS(ProgressHubScreen, d) { (void)d; }

GW_DESCRIBE_CLASS(StatsRefreshScreen, d) { (void)d; }

GW_DESCRIBE_CLASS(MaterialImageScreen, d) {
  d.Member("Image", &MaterialImageScreen::Image).Member("Material", &MaterialImageScreen::Material);
}

GW_DESCRIBE_CLASS(SortedRowsWidget, d) {
  d.Member("Rows", &SortedRowsWidget::Rows);
  d.Event(SortedRowsWidget::RowsCollectedEvent);
}

GW_DESCRIBE_CLASS(ImageMaterialWidget, d) {
  d.Member("Image", &ImageMaterialWidget::Image).Member("Material", &ImageMaterialWidget::Material);
}

GW_DESCRIBE_CLASS(ImagePairWidget, d) {
  d.Member("Image", &ImagePairWidget::Image).Member("Caption", &ImagePairWidget::Caption);
}

GW_DESCRIBE_CLASS(ImageHolderWidget, d) { d.Member("Image", &ImageHolderWidget::Image); }
