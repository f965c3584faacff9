#pragma once
// The menus that show the saved progress and statistics, and two small widgets that act on their
// own show:
//   NamedMenu              the run summary: its panel shows the saved record, choosing its row
//                          commits the level it names;
//   RankedTotalsMenu       the same panel showing the totals of the ranked records;
//   ProgressLabelsMenu     one label per object of the saved active track list;
//   CatalogueSectionsMenu  one section per catalogue group and a last one of the catalogue's
//                          extra texts; outside menu mode it pauses the game;
//   FirstItemWidget        its first item becomes the current one on every show;
//   HiddenStartWidget      with its start-hidden byte set, a show leaves it transparent.
// The look-ups of the catalogue, the save and the player control are in the central layer
// (ProgressMenus namespace). Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "runtime/object/NameValue.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/math/LinearColour.h"
#include "runtime/reflect/ScriptEvent.h"

class LabelledWidgetA;
class OptionRow;
class Panel;
class PanelSlot;
class ScrollContainer;
class SummaryPanelWidget;
class ValueDisplayWidget;

namespace ProgressMenus {
// One section of the catalogue: its title (already localised) and the labels of its entries.
struct Section {
  DisplayText Title;
  DynamicArray<DisplayText> Entries;
};
// The catalogue's label of each object of the saved progress record's active track list, in
// order (empty labels included); nothing without a catalogue or save.
void CollectActiveTrackLabels(ObjectBase* context, DynamicArray<DisplayText>& out);
// One section per catalogue group, in order, with its localised title and its entries' labels.
void CollectGroupSections(ObjectBase* context, DynamicArray<Section>& out);
// The catalogue's extra texts (empty without a catalogue).
void CollectExtraTexts(ObjectBase* context, DynamicArray<DisplayText>& out);
// Raises the local player control's menu-mode script event; nothing without a control.
void RaiseMenuModeEvent(ObjectBase* context, uint8_t flag);
}  // namespace ProgressMenus

class NamedMenu : public GameWidgetBaseTwo {
  GW_CLASS(NamedMenu, GameWidgetBaseTwo)

 public:
  // Child names (our choice).
  static inline const char* const kSummaryPanelName = "SummaryPanel";
  static inline const char* const kLabelledName = "Labelled";
  static inline const char* const kValueDisplayName = "LevelLabel";
  // The key of the display's label (twenty characters, our choice).
  static inline const char16_t* const kLabelKey = u"MENU_RESULTS_SUMMARY";
  // The level the row commits: the front end, where a finished run goes back to (our choice).
  static inline const char* const kLevelName = "FrontEnd";

  void NumberEntriesOnConstruct() override;
  // Before the base: the row is enabled, the display labelled and the panel shows the saved
  // record. After it: the secondary negative event with false.
  void RefreshEntries() override;
  // After the base: the labelled row commits LevelName.
  void SetActiveEntry(OptionRow* entry) override;
  ValueDisplayWidget* GetValueDisplay();

  NameValue LevelName{kLevelName};
  WeakObjectPtr<SummaryPanelWidget> SummaryPanel;
  WeakObjectPtr<LabelledWidgetA> Labelled;
  WeakObjectPtr<OptionRow> LabelledRow;  // the row of Labelled
  WeakObjectPtr<ValueDisplayWidget> ValueDisplay;
};

class RankedTotalsMenu : public GameWidgetBaseTwo {
  GW_CLASS(RankedTotalsMenu, GameWidgetBaseTwo)

 public:
  static inline const char* const kSummaryPanelName = "SummaryPanel";  // our choice

  void NumberEntriesOnConstruct() override;
  // After the base: the panel shows the totals of the ranked records.
  void RefreshEntries() override;

  WeakObjectPtr<SummaryPanelWidget> SummaryPanel;
};

class ProgressLabelsMenu : public GameWidgetBaseTwo {
  GW_CLASS(ProgressLabelsMenu, GameWidgetBaseTwo)

 public:
  static inline const char* const kLabelPanelName = "LabelList";  // our choice
  static inline const ScriptEvent<void(DisplayText)> AddLabelEvent{"AddLabelEvent", {"Label"}};

  // After the base: the panel is emptied and every non-empty label of the active track's objects
  // raises AddLabelEvent, in order.
  void RefreshEntries() override;
  // The event's native handling: a text child showing the label is added to the panel.
  void OnAddLabel(DisplayText label);
  Panel* GetLabelPanel();

  WeakObjectPtr<Panel> LabelPanel;
};

class CatalogueSectionsMenu : public GameWidgetBaseTwo {
  GW_CLASS(CatalogueSectionsMenu, GameWidgetBaseTwo)

 public:
  static inline const char* const kSectionPanelName = "SectionPanel";  // our choice
  // The last section's title key (seventeen characters, our choice).
  static inline const char16_t* const kExtraTitleKey = u"MENU_EXTRA_TITLES";
  // The open menu's colour in menu mode: plain opaque white, so a faded menu shows at full
  // strength in the front end (our choice).
  static inline const LinearColour kMenuModeColour{1.0f, 1.0f, 1.0f, 1.0f};
  // The section texts (our choice): a title's size, an entry's size.
  static constexpr float kTitleFontSize = 28.0f;
  static constexpr float kEntryFontSize = 20.0f;
  static inline const ScriptEvent<void(DisplayText, DynamicArray<DisplayText>)> AddSectionEvent{
      "AddSectionEvent", {"Title", "Entries"}};

  // Before the base: the panel is found and emptied, then one AddSectionEvent per catalogue
  // group and one for the extra texts. After it: the control is told the menu mode; in menu
  // mode the open menu is coloured, otherwise the overlay shows and the game pauses.
  void RefreshEntries() override;
  // Close: after the base, in menu mode the open menu is coloured.
  void HideAndPrompt() override;
  // The event's native handling: the title and each entry as text children of the panel.
  void OnAddSection(DisplayText title, DynamicArray<DisplayText> entries);

  WeakObjectPtr<ScrollContainer> SectionPanel;
  WeakObjectPtr<PanelSlot> SectionPanelSlot;

 private:
  void ColourOpenMenu();
};

class FirstItemWidget : public GameWidgetBase {
  GW_CLASS(FirstItemWidget, GameWidgetBase)

 public:
  // The panel whose children are the items (our choice: taken once the tree is made).
  static inline const char* const kItemPanelName = "ItemList";

  void OnTreeInitialized() override;
  // After the base show: the first item, when there is one, becomes the current item.
  void Show() override;

  DynamicArray<WeakObjectPtr<Widget>> Items;
  WeakObjectPtr<Widget> CurrentItem;
};

class HiddenStartWidget : public GameWidgetBase {
  GW_CLASS(HiddenStartWidget, GameWidgetBase)

 public:
  // After the base show: with StartHidden set the opacity the show comes back to is 0.
  void Show() override;

  uint8_t StartHidden = 0;
};
