#pragma once
// Display widgets whose tree set-up finds named children (each class-checked, null when absent
// or of another class; the steps that use a missing child skip it): the three-, four- and
// two-child displays, the linked four-child display, the titled display, the material display,
// the source display and the two-choice row. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/base/NamedBindingList.h"
#include "game/framework/GameWidgetBase.h"

class ImageWidget;
class MutableMaterial;
class NumberLabelWidget;
class OptionRow;

// Finds its children under the fixed names ChildA, ChildB, ... (our choice), as many as its
// count, in that order.
class ChildSetDisplay : public GameWidgetBase {
  GW_CLASS(ChildSetDisplay, GameWidgetBase)

 public:
  static constexpr int32_t kMaxChildren = 4;
  static inline const char* const kChildNames[kMaxChildren] = {"ChildA", "ChildB", "ChildC", "ChildD"};
  void OnTreeInitialized() override;
  virtual int32_t GetChildCount() const { return 0; }
  Widget* GetFoundChild(int32_t index) const {
    return index >= 0 && index < kMaxChildren ? Found[index].Get() : nullptr;
  }

  WeakObjectPtr<Widget> Found[kMaxChildren];
};

class TwoChildDisplay : public ChildSetDisplay {
  GW_CLASS(TwoChildDisplay, ChildSetDisplay)

 public:
  int32_t GetChildCount() const override { return 2; }
};

class ThreeChildDisplay : public ChildSetDisplay {
  GW_CLASS(ThreeChildDisplay, ChildSetDisplay)

 public:
  int32_t GetChildCount() const override { return 3; }
};

class FourChildDisplay : public ChildSetDisplay {
  GW_CLASS(FourChildDisplay, ChildSetDisplay)

 public:
  int32_t GetChildCount() const override { return 4; }
};

// Also raises its linked event with its linked object, when that is set.
class LinkedFourChildDisplay : public FourChildDisplay {
  GW_CLASS(LinkedFourChildDisplay, FourChildDisplay)

 public:
  static inline const ScriptEvent<void(ObjectBase*)> LinkedEvent{"LinkedEvent", {"Linked"}};
  void OnTreeInitialized() override;
  WeakObjectRef LinkedObject;
};

// Starts with an empty title.
class TitledDisplay : public GameWidgetBase {
  GW_CLASS(TitledDisplay, GameWidgetBase)

 public:
  static inline const char* const kTitleName = "Title";  // our choice
  void OnTreeInitialized() override;
  WeakObjectPtr<TextWidget> TitleChild;
};

// Keeps its image child and that image's own material.
class MaterialDisplay : public GameWidgetBase {
  GW_CLASS(MaterialDisplay, GameWidgetBase)

 public:
  static inline const char* const kImageName = "MaterialImage";  // our choice
  void OnTreeInitialized() override;
  WeakObjectPtr<ImageWidget> ImageChild;
  WeakObjectPtr<MutableMaterial> Material;
};

// Listens to its source: its handler is bound by name to the source's handler list once; it
// remembers the player's control, finds its child and marks itself ready.
class SourceDisplay : public GameWidgetBase {
  GW_CLASS(SourceDisplay, GameWidgetBase)

 public:
  static inline const char* const kChildName = "SourceChild";  // our choice
  static inline const ScriptEvent<void()> SourceChangedEvent{"SourceChangedEvent"};
  void OnTreeInitialized() override;
  // The handler the source's list calls: raises SourceChangedEvent.
  void OnSourceChanged() { SourceChangedEvent.Raise(this); }

  // The object whose handler list this display listens to (its Handlers member, a binding list).
  WeakObjectPtr<class SourceDisplaySource> Source;
  WeakObjectRef Control;
  WeakObjectPtr<Widget> Child;
  uint8_t Ready = 0;
};

// What a source display listens to: a binding list its owner broadcasts.
class SourceDisplaySource : public ObjectBase {
  GW_CLASS(SourceDisplaySource, ObjectBase)

 public:
  void Broadcast();
  NamedBindingList Handlers;
};

// A row of two choices: its first option row's selector gets the two choice texts at index 0
// (notifying) and the widget's text size; its two number displays are found by name, in display mode 1, with this widget listening to its
// index changes; the second row takes its fixed label.
class TwoChoiceRowWidget : public GameWidgetBase {
  GW_CLASS(TwoChoiceRowWidget, GameWidgetBase)

 public:
  // Our choices: the child names and the texts (19 and 21 characters; the second row's label).
  static inline const char* const kFirstRowName = "FirstRow";
  static inline const char* const kSecondRowName = "SecondRow";
  static inline const char* const kValueNames[2] = {"FirstValue", "SecondValue"};
  static inline const char16_t* const kFirstChoice = u"Keep current setup.";
  static inline const char16_t* const kSecondChoice = u"Restore the defaults.";
  static inline const char16_t* const kSecondLabel = u"Choice";
  static inline const ScriptEvent<void(int32_t)> ChoiceEvent{"ChoiceEvent", {"Index"}};
  void OnTreeInitialized() override;
  OptionRow* FindOptionRowChild();
  OptionRow* FindSecondOptionRowChild();
  // The selector's index-changed handler: raises ChoiceEvent.
  void OnChoiceChanged(int32_t index) { ChoiceEvent.Raise(this, index); }

  int32_t TextSize = 24;  // our choice
  WeakObjectPtr<OptionRow> FirstRow;
  WeakObjectPtr<OptionRow> SecondRow;
  WeakObjectPtr<NumberLabelWidget> ValueChildren[2];  // the number displays beside the rows
};
