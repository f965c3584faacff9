#pragma once
// Small screens, menus and widgets whose behaviour is their construction step: they find their
// named children once and keep them, or bring the game's state up to date when they are built.
//   LockedEntriesMenu     every entry is shown label-only and disabled;
//   StatsRefreshScreen    outside menu mode the completion statistics follow the saved progress;
//   ProgressHubScreen     the progress screen: statistics, unlock flags and three meters;
//   MaterialImageScreen   keeps its image child and that image's own material;
//   SortedRowsWidget      collects the rows of its tree once and sorts them;
//   ImageMaterialWidget, ImagePairWidget, ImageHolderWidget: toolkit widgets that keep an image
//   child (with its material, with a second text child, with its free-placement slot).
// Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "game/screens/ScreenBase.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/reflect/ScriptEvent.h"
#include "runtime/ui/UserWidget.h"
#include "runtime/ui/WidgetGeometry.h"

class FreePlacementSlot;
class ImageWidget;
class MutableMaterial;
class OptionRow;
class TextWidget;

class LockedEntriesMenu : public GameWidgetBaseTwo {
  GW_CLASS(LockedEntriesMenu, GameWidgetBaseTwo)

 public:
  // The label margins every entry gets (our choice: the label a little in from both sides, as
  // there is no value beside it).
  static constexpr WidgetMargin kEntryLabelMargin{20.0f, 0.0f, 20.0f, 0.0f};
  // After the base: every entry gets the margins, shows its label only (kind 0) and is disabled
  // (entry-state event 2).
  void NumberEntriesOnConstruct() override;

  int32_t SpareValue = 0;
};

class StatsRefreshScreen : public ScreenBase {
  GW_CLASS(StatsRefreshScreen, ScreenBase)

 public:
  // After the base: unless the screen manager's owning hub is in menu mode, the completion
  // statistics are rebuilt from the save data's keyed progress map.
  void BaseInitialize() override;
};

class ProgressHubScreen : public ScreenBase {
  GW_CLASS(ProgressHubScreen, ScreenBase)

 public:
  // The catalogue requirements and the meters they fill, in the order they are looked at.
  struct RequirementMeter {
    uint8_t requirement;
    int32_t meter;
  };
  static constexpr RequirementMeter kRequirementMeters[3] = {{14, 6}, {16, 8}, {15, 7}};
  // After the base: progress track 0 is selected; the completion statistics are refreshed,
  // rebuilt from the save and reported; the catalogue's unlock flags follow the saved progress;
  // each met requirement of kRequirementMeters fills its meter; last the meters the save marks
  // completed are reported again. The meters are the global hub's (none without one).
  void BaseInitialize() override;
};

class MaterialImageScreen : public ScreenBase {
  GW_CLASS(MaterialImageScreen, ScreenBase)

 public:
  static constexpr const char* kImageName = "Image";  // our choice
  // After the base: keeps the image child and its mutable material (none without the image).
  void BaseInitialize() override;

  WeakObjectPtr<ImageWidget> Image;
  WeakObjectRef Material;
};

class SortedRowsWidget : public GameWidgetBase {
  GW_CLASS(SortedRowsWidget, GameWidgetBase)

 public:
  // Raised once with the collected rows, before they are sorted.
  static inline const ScriptEvent<void(DynamicArray<WeakObjectPtr<OptionRow>>)> RowsCollectedEvent{
      "RowsCollectedEvent", {"Rows"}};
  // Below this many rows a stretch is sorted by selection; longer ones by quicksort on their
  // middle element.
  static constexpr int32_t kSelectionSortBelow = 8;
  // A row's sort value: its layout scale (the toolkit float we chose to sort by).
  static float SortValueOf(const OptionRow* row);
  // After the base, only while Rows is empty: every row of the tree is collected into Rows (tree
  // order), the rows-collected event is raised with them and Rows is sorted ascending.
  void BaseInitialize() override;
  // Sorts Rows ascending by SortValueOf (null rows first).
  void SortRows();

  DynamicArray<WeakObjectPtr<OptionRow>> Rows;

 private:
  void SortRange(int32_t first, int32_t last);
};

class ImageMaterialWidget : public UserWidget {
  GW_CLASS(ImageMaterialWidget, UserWidget)

 public:
  static constexpr const char* kImageName = "Image";  // our choice
  // After the toolkit's step: keeps the image child and its mutable material.
  void BaseHandlerA() override;

  WeakObjectPtr<ImageWidget> Image;
  WeakObjectRef Material;
};

class ImagePairWidget : public UserWidget {
  GW_CLASS(ImagePairWidget, UserWidget)

 public:
  static constexpr const char* kImageName = "Image";  // our choices
  static constexpr const char* kTextName = "Text";
  // After the toolkit's step: keeps the image child and the text child.
  void BaseHandlerA() override;

  WeakObjectPtr<ImageWidget> Image;
  WeakObjectPtr<TextWidget> Text;
};

class ImageHolderWidget : public UserWidget {
  GW_CLASS(ImageHolderWidget, UserWidget)

 public:
  static constexpr const char* kImageName = "Image";  // our choice
  // After the toolkit's step: keeps the image child and, when the image sits in a free-placement
  // slot, that slot (else null).
  void BaseHandlerA() override;

  WeakObjectPtr<ImageWidget> Image;
  WeakObjectPtr<FreePlacementSlot> ImageSlot;
};
