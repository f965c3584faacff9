#pragma once
// The category item screens (one per item category, 0 to 6, on a common base), the small menu
// that keeps a child and a class, and the intermediate menu base whose show puts it on screen.
// Their behaviour lives in the menus' operations; here stand what each construction stores.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/EntryTextWidget.h"
#include "game/framework/GameWidgetBaseTwo.h"

class OptionRow;
class Panel;

class CategoryScreenBase : public GameWidgetBaseTwo {
  GW_CLASS(CategoryScreenBase, GameWidgetBaseTwo)

 public:
  CategoryScreenBase() { SpareFlag = 1; }
  // After the base: the value row's selector reports its index changes to OnValueIndexChanged
  // and a committed choice moves on to the next entry; clicks on its halves do not step it, its
  // arrows show (visibility 2), the row's indicator shows when the category has new available
  // entries, and the manager's category broadcast reaches OnCategoryUpdated.
  void OnTreeInitialized() override;
  // After the base refresh: the root menu's category data screen (when it is one) shows this
  // category: the value row's selector lists the category's entries at the stored index, the
  // data screen's entry viewer shows (code 4) and follows that selector, and the row's indicator
  // shows when the stored entry is new. Last PlaceEntryList.
  void RefreshEntries() override;
  // When this screen and the data screen's entry list are both freely placed: the list goes to
  // (the value row's desired width x kEntryListRowFactor, this screen's y - the list's desired
  // height x kEntryListHeightFactor).
  void PlaceEntryList();
  // After the base: the data screen's entry viewer is collapsed.
  void HideAndPrompt() override;
  // Applies the entry at the value row's index (wrapped): an owned one makes the data screen's
  // list widget its active child and tells it the content changed; a new one is refreshed in the
  // statistics and the row's indicator follows it. A locked one runs the screen's script function
  // kLockedItemFunction (nothing when the class has none).
  virtual void ApplySelectedItem();
  static constexpr const char* kLockedItemFunction = "LockedItemEvent";
  // Choosing a row: an owned entry (at the value row's index, wrapped) goes to OnItemChosen; a
  // locked one that is offered and affordable (the saved balance at least its cost) asks whether
  // to buy it, the answers being OnPurchaseConfirmed and OnPurchaseDeclined.
  void SetActiveEntry(OptionRow* entry) override;
  // An owned item chosen: it is applied (ApplySelectedItem).
  virtual void OnItemChosen(OptionRow* row);
  // The purchase declined: the entry stays locked and is applied as one, so the screen's
  // locked-item function runs (our choice: that is the apply step meant for an item not owned).
  virtual void OnPurchaseDeclined();
  static constexpr const char16_t* kPurchaseQuestionKey = u"BuyItemMessage";  // our key, fourteen characters
  // The value row moved to an index: its indicator follows the entry's new byte, its label says
  // whether the entry is locked, an unavailable or locked entry's value reads kNotOwnedValueKey,
  // kNotOwnedSeparator and the index, and an available owned one becomes the category's choice.
  virtual void OnValueIndexChanged(int32_t index);
  // The manager's category broadcast: any category but the records' one hides the row's indicator.
  void OnCategoryUpdated(int32_t category);
  // Our keys (thirteen, fourteen and eighteen characters) and separator.
  static constexpr const char16_t* kLockedRowKey = u"ItemLockedRow";
  static constexpr const char16_t* kOwnedRowKey = u"ItemOwnedLabel";
  static constexpr const char16_t* kNotOwnedValueKey = u"ItemUnavailableTxt";
  static constexpr const char16_t* kNotOwnedSeparator = u" #";
  static constexpr int32_t kRecordsCategory = 7;
  // Our choices: halfway along the row, the list's own height above the screen.
  static constexpr float kEntryListRowFactor = 0.5f;
  static constexpr float kEntryListHeightFactor = 1.0f;

  // The first answer of the purchase question: buys the entry at the value row's index (nothing
  // more when the data screen refuses), stores that index as the category's choice, labels the
  // row as bought and shows the entry's name; category 6 also records the purchase by level.
  virtual void OnPurchaseConfirmed();
  // The value row's label after a purchase (our key, fourteen characters) and the kind of the
  // category-6 purchase record (kept under the data screen's purchase key).
  static constexpr const char16_t* kPurchasedLabelKey = u"PurchasedLabel";
  static constexpr int8_t kLevelPurchaseKind = 13;

  WeakObjectPtr<OptionRow> ValueRow;
  uint8_t Category = 0;  // 0 to 6
  WeakObjectPtr<ObjectBase> DataScreen;  // the category data screen holding the stored selection per category
  uint8_t ModeByte = 0;
  uint8_t ModeFlag = 1;
};

// The seven presets: each stores its category after the base's construction.
class CategoryScreenZero : public CategoryScreenBase {
  GW_CLASS(CategoryScreenZero, CategoryScreenBase)

 public:
  CategoryScreenZero() { Category = 0; }
};

class CategoryScreenOne : public CategoryScreenBase {
  GW_CLASS(CategoryScreenOne, CategoryScreenBase)

 public:
  CategoryScreenOne() { Category = 1; }
  WeakObjectPtr<ObjectBase> LinkedObject;
};

class CategoryScreenTwo : public CategoryScreenBase {
  GW_CLASS(CategoryScreenTwo, CategoryScreenBase)

 public:
  CategoryScreenTwo() { Category = 2; }
};

class CategoryScreenThree : public CategoryScreenBase {
  GW_CLASS(CategoryScreenThree, CategoryScreenBase)

 public:
  CategoryScreenThree() { Category = 3; }
};

class CategoryScreenFour : public CategoryScreenBase {
  GW_CLASS(CategoryScreenFour, CategoryScreenBase)

 public:
  CategoryScreenFour() { Category = 4; }
};

class CategoryScreenFive : public CategoryScreenBase {
  GW_CLASS(CategoryScreenFive, CategoryScreenBase)

 public:
  CategoryScreenFive() { Category = 5; }
};

// The widget a category screen keeps beside it, made on first need from the screen's companion
// class; its parent is that screen.
class CompanionWidget : public GameWidgetBase {
  GW_CLASS(CompanionWidget, GameWidgetBase)

 public:
  static inline const ScriptEvent<void(NameValue, int32_t)> NamedEvent{"NamedEvent", {"Name", "Value"}};
};

class CategoryScreenSix : public CategoryScreenBase {
  GW_CLASS(CategoryScreenSix, CategoryScreenBase)

 public:
  CategoryScreenSix() { Category = 6; }
  // The category refresh, then the value row's selector sizes its frame to its content (mode 1).
  void RefreshEntries() override;
  // The companion when there is one; otherwise one is made in the screen's world from
  // CompanionClass (nothing when that is no companion class) and kept.
  CompanionWidget* GetOrCreateCompanionWidget();
  // The answer of the question asked during play: travel to the manager's configured level.
  void TravelAnswer();
  // In the front end the base step, then an owned, available entry brings the companion on the
  // screen (z-order kCompanionZOrder) as the data screen's active child, shown and told
  // kCompanionEventName with 0; during play the player is asked (kTravelQuestionKey) and the
  // first answer travels, the second does nothing.
  void ApplySelectedItem() override;
  static constexpr int32_t kCompanionZOrder = 5;
  static constexpr const char* kCompanionEventName = "ItemApplied";  // our name
  static constexpr const char16_t* kTravelQuestionKey = u"CategoryTravelText";  // our key
  ClassRecord* CompanionClass = nullptr;  // the companion widget class; class records live for the process
  WeakObjectPtr<CompanionWidget> Companion;
};

class ChildClassMenu : public GameWidgetBaseTwo {
  GW_CLASS(ChildClassMenu, GameWidgetBaseTwo)

 public:
  // Where the entry widget class is loaded from on first use (our choice).
  static constexpr const char16_t* kEntryClassPath = u"/Data/ui/ChildEntry.ChildEntry";
  // The child widget's inner panel (the root panel of a user widget, else the first child panel)
  // is emptied and gets one styled text widget per record of every list, in order (a class at
  // the path that is no StyledTextWidget class makes none).
  void FillEntries(const DynamicArray<DynamicArray<EntryTextData>>& lists);
  Panel* InnerPanel() const;
  // After the menu base's refresh the root menu's active child becomes the child widget, is
  // filled with the saved progress's nested record lists and shown.
  void OnShown() override;

  WeakObjectPtr<Widget> ChildWidget;
  ClassRecord* EntryWidgetClass = nullptr;  // loaded on first use; class records live for the process
};

class MenuWidgetIntermediate : public GameWidgetBaseTwo {
  GW_CLASS(MenuWidgetIntermediate, GameWidgetBaseTwo)

 public:
  MenuWidgetIntermediate() { AddToScreenFlag = 1; }
  // After the base: the root menu's active child becomes this menu; in play the overlay shows, the
  // game pauses (PausedByMenu keeps whether it did) and the owning control takes menu input.
  void RefreshEntries() override;
  uint8_t MenuMode = 0;
  uint8_t PausedByMenu = 0;
};

// The intermediate menu in its sixth mode.
class ModeSixMenu : public MenuWidgetIntermediate {
  GW_CLASS(ModeSixMenu, MenuWidgetIntermediate)

 public:
  ModeSixMenu() { MenuMode = 6; }
  WeakObjectPtr<Widget> FirstChild, SecondChild, ThirdChild;
  int32_t Value = 0;
};
