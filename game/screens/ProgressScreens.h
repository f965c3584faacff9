#pragma once
// Screens and widgets whose work is done when the toolkit builds them from their asset:
//   LockedEntriesMenu    every row shown as a plain label, disabled;
//   ProgressHubScreen    brings the saved progress up to date (first track, completion
//                        statistics, unlock flags) and fills the meters its catalogue
//                        requirements earn;
//   StatsRefreshScreen   outside the front end, recounts the completion statistics from the
//                        save's keyed progress;
//   MaterialImageScreen  keeps its picture and the picture's own material; back closes it as the
//                        first menu key does when it is the open menu;
//   SortedRowsWidget     collects the option rows of its tree once and keeps them sorted;
//   ImageMaterialWidget, ImagePairWidget, ImageHolderWidget: keep their named children.
// The catalogue look-up is in the central layer (ProgressScreens namespace). Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "game/screens/ScreenBase.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/ui/UserWidget.h"
#include "runtime/ui/WidgetGeometry.h"

class ImageWidget;
class MutableMaterial;
class OptionRow;
class TextWidget;

namespace ProgressScreens {
// ProgressCatalog::RequirementMet of the context's hub's catalogue; false without one.
bool CatalogueRequirementMet(ObjectBase* context, uint8_t kind);
}  // namespace ProgressScreens

class LockedEntriesMenu : public GameWidgetBaseTwo {
  GW_CLASS(LockedEntriesMenu, GameWidgetBaseTwo)

 public:
  // The label margins every row gets (our choice: an even 20 on both sides, since the locked rows
  // show no value beside their label).
  static inline const WidgetMargin kLockedLabelMargin{20.0f, 0.0f, 20.0f, 0.0f};

  // After the base: every entry gets the fixed margins, shows no value (kind 0) and is disabled
  // (its entry-state event with 2).
  void NumberEntriesOnConstruct() override;

  // A plain number the class carries from its defaults; none of its steps reads it.
  int32_t LockedValue = 0;
};

class ProgressHubScreen : public ScreenBase {
  GW_CLASS(ProgressHubScreen, ScreenBase)

 public:
  // The catalogue requirements this screen checks and the fixed meter each fills, in that order.
  static constexpr uint8_t kRequirementKinds[3] = {14, 16, 15};
  static constexpr int32_t kMeterNumbers[3] = {6, 8, 7};

  // After the base: track 0 selected; the world's completion statistics refreshed, rebuilt from
  // the save and reported; the catalogue's unlock flags refreshed; each met requirement fills its
  // meter; last every meter the save holds completed is reported again.
  void BaseInitialize() override;
};

class StatsRefreshScreen : public ScreenBase {
  GW_CLASS(StatsRefreshScreen, ScreenBase)

 public:
  // After the base, when the manager's hub is not in menu mode: the world's completion statistics
  // recounted from the save's keyed progress map.
  void BaseInitialize() override;
};

class MaterialImageScreen : public ScreenBase {
  GW_CLASS(MaterialImageScreen, ScreenBase)

 public:
  static inline const char* const kImageName = "Picture";  // our choice

  // After the base: the image child and its mutable material (none without the image).
  void BaseInitialize() override;
  // After the base: as the open menu the first menu key closes it; otherwise it is navigated to.
  void NavigateBack() override;

  WeakObjectPtr<ImageWidget> Image;
  WeakObjectPtr<MutableMaterial> Material;
};

class SortedRowsWidget : public GameWidgetBase {
  GW_CLASS(SortedRowsWidget, GameWidgetBase)

 public:
  static inline const ScriptEvent<void(DynamicArray<OptionRow*>)> RowsCollectedEvent{"RowsCollectedEvent", {"Rows"}};
  // Below this many rows the sort is a selection sort.
  static constexpr int32_t kSelectionSortBelow = 8;

  // After the base, only while Rows is empty: every option row of the tree is collected, the
  // collected event raised with them and Rows sorted ascending by SortValue.
  void OnTreeInitialized() override;
  // The value a row sorts by (our choice: the toolkit's layout scale factor, GetFloatA; a row
  // without a live widget sorts as 0).
  static float SortValue(const WeakObjectPtr<OptionRow>& row);
  // Sorts ascending by SortValue: quicksort on the middle element, selection sort for a range
  // shorter than kSelectionSortBelow.
  static void SortRows(DynamicArray<WeakObjectPtr<OptionRow>>& rows);

  DynamicArray<WeakObjectPtr<OptionRow>> Rows;
};

class ImageMaterialWidget : public UserWidget {
  GW_CLASS(ImageMaterialWidget, UserWidget)

 public:
  static inline const char* const kImageName = "Image";  // our choice

  // After the toolkit's step: the image child and its mutable material.
  void BaseHandlerA() override;

  WeakObjectPtr<ImageWidget> Image;
  WeakObjectPtr<MutableMaterial> Material;
};

class ImagePairWidget : public UserWidget {
  GW_CLASS(ImagePairWidget, UserWidget)

 public:
  // Our choices: the child names, and the second child's class (a text, the image's caption).
  static inline const char* const kImageName = "Image";
  static inline const char* const kCaptionName = "Caption";

  // After the toolkit's step: the image child and the caption child.
  void BaseHandlerA() override;

  WeakObjectPtr<ImageWidget> Image;
  WeakObjectPtr<TextWidget> Caption;
};

class ImageHolderWidget : public UserWidget {
  GW_CLASS(ImageHolderWidget, UserWidget)

 public:
  static inline const char* const kImageName = "Image";  // our choice

  // After the toolkit's step: the image child.
  void BaseHandlerA() override;

  WeakObjectPtr<ImageWidget> Image;
};
