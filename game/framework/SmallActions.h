#pragma once
// SmallActions: the framework's small widget classes that each carry a setter or a one-line
// action: texts put into named children, a stored note, an image scalar, text arrays handed to
// the script side, a selected index and a byte kept, a category browser, a member list, a record
// forwarded, a meter point, the travel and leave buttons, the value owner's recommit, a projected
// world point, two opaque toolkit calls, a child fade and a name test. Children are found by
// their fixed names on first use and cached weakly; a missing child makes its setter do nothing.
// Game thread only.
#include <cstdint>
#include <memory>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/framework/GameWidgetBase.h"
#include "game/framework/OptionRow.h"
#include "game/framework/ValueFade.h"
#include "runtime/math/Vector3.h"
#include "runtime/object/NameValue.h"
#include "runtime/reflect/DisplayText.h"
#include "runtime/reflect/ScriptEvent.h"

class ImageWidget;
class TextWidget;

// A stored note and an inner text child.
class NoteTextWidget : public GameWidgetBase {
  GW_CLASS(NoteTextWidget, GameWidgetBase)

 public:
  static inline const char* const kInnerTextName = "InnerText";  // our choice
  void SetNoteText(const WideText& text) { NoteText = text; }
  // The inner text child, when present, shows a copy of the text.
  void SetInnerText(const DisplayText& text);

  WideText NoteText;
  WeakObjectPtr<TextWidget> InnerText;
};

// Two named text children that show keyed texts.
class PairTextWidget : public GameWidgetBase {
  GW_CLASS(PairTextWidget, GameWidgetBase)

 public:
  static inline const char* const kFirstTextName = "FirstText";    // our choice
  static inline const char* const kSecondTextName = "SecondText";  // our choice
  void SetFirstChildText(const WideText& text);
  void SetSecondChildText(const WideText& text);

  WeakObjectPtr<TextWidget> FirstText;
  WeakObjectPtr<TextWidget> SecondText;
};

// An image child whose own material takes a number as a scalar parameter.
class ScalarImageWidget : public GameWidgetBase {
  GW_CLASS(ScalarImageWidget, GameWidgetBase)

 public:
  static inline const char* const kImageName = "ScalarImage";  // our choice
  static inline const char* const kParameterName = "Amount";   // our choice
  // The image child's mutable material gets kParameterName = value (as a float); nothing without
  // the child or a material.
  void SetImageScalar(int32_t value);

  WeakObjectPtr<ImageWidget> Image;
};

// A widget that hands an array of texts to its script side: FireArrayEvent raises TextsEvent with
// a copy of the array. Its sibling below does the same under another function name.
class TextArrayWidget : public GameWidgetBase {
  GW_CLASS(TextArrayWidget, GameWidgetBase)

 public:
  static inline const ScriptEvent<void(DynamicArray<WideText>)> TextsEvent{"TextsEvent", {"Texts"}};
  void FireArrayEvent(const DynamicArray<WideText>& texts);
};

class LinesArrayWidget : public GameWidgetBase {
  GW_CLASS(LinesArrayWidget, GameWidgetBase)

 public:
  static inline const ScriptEvent<void(DynamicArray<WideText>)> LinesEvent{"LinesEvent", {"Lines"}};
  void FireArrayEvent(const DynamicArray<WideText>& lines);
};

// Keeps the index its selector child last chose: StoreSelectedIndex is bound by name to the
// selector's index-changed list at the tree set-up.
class SelectionStoreWidget : public GameWidgetBase {
  GW_CLASS(SelectionStoreWidget, GameWidgetBase)

 public:
  static inline const char* const kSelectorName = "Selector";  // our choice
  void OnTreeInitialized() override;
  void StoreSelectedIndex(int32_t index) { SelectedIndex = index; }

  int32_t SelectedIndex = -1;  // none until the selector reports one
};

// Keeps a byte its script side sets.
class VisibleByteWidget : public GameWidgetBase {
  GW_CLASS(VisibleByteWidget, GameWidgetBase)

 public:
  void SetVisibleByte(uint8_t value) { VisibleByte = value; }
  uint8_t VisibleByte = 0;
};

// Steps through the entries of one completion category and shows the current one's title.
class CategoryBrowserWidget : public GameWidgetBase {
  GW_CLASS(CategoryBrowserWidget, GameWidgetBase)

 public:
  static inline const char* const kTitleName = "EntryTitle";  // our choice
  // Moves the entry index by step, wrapping round the category, and shows the entry; an empty
  // category (or none without a hub) changes nothing.
  void Step(int32_t step);
  // Step with -1 when backwards, else +1.
  void StepEntry(bool backwards) { Step(backwards ? -1 : 1); }
  void ShowEntry();

  uint8_t Category = 0;
  int32_t EntryIndex = 0;
  WeakObjectPtr<TextWidget> Title;
};

// A current member and the list of every member it has had, each listed once.
class MemberListWidget : public GameWidgetBase {
  GW_CLASS(MemberListWidget, GameWidgetBase)

 public:
  void AddUniqueMember(ObjectBase* member);

  WeakObjectRef CurrentMember;
  DynamicArray<WeakObjectRef> Members;
};

// A record handed on to the script side: its text and value are seen there; the shared reference
// travels with it and is let go once the event ran.
struct ForwardedRecord {
  WideText Text;
  int32_t Value = 0;
  std::shared_ptr<void> Reference;
};

class RecordForwardWidget : public GameWidgetBase {
  GW_CLASS(RecordForwardWidget, GameWidgetBase)

 public:
  static inline const ScriptEvent<void(ForwardedRecord)> RecordEvent{"RecordEvent", {"Record"}};
  // Raises RecordEvent with the record, then releases the record's shared reference.
  void ForwardRecordEvent(ForwardedRecord record);
};

// Adds one point to a meter of the hub's store.
class MeterPointWidget : public GameWidgetBase {
  GW_CLASS(MeterPointWidget, GameWidgetBase)

 public:
  static inline const char* const kMeterName = "WidgetPoints";  // our choice of the fixed key
  void AddMeterPoint();
};

// A button that travels to its target level: on the front-end maps the screen manager commits
// the target as its pending selection, elsewhere the level is changed; then the button removes
// itself. A target that cannot be travelled to does nothing.
class TravelButtonWidget : public GameWidgetBase {
  GW_CLASS(TravelButtonWidget, GameWidgetBase)

 public:
  void Travel();
  NameValue TargetLevel;
};

// A button that leaves for the front end: on the front-end maps it only removes itself.
class BackToLevelWidget : public GameWidgetBase {
  GW_CLASS(BackToLevelWidget, GameWidgetBase)

 public:
  static inline const char16_t* const kLeaveLevel = u"FrontEnd";  // our choice of the fixed level
  void Leave();
};

// A points row that owns its value child: RecommitPendingValue tells the child its pending value
// again (the child's ValueChildEvent, whose native body sets the child's value) and turns the
// child's highlight parameter off.
class ValueOwnerWidget : public OptionRowVariantB {
  GW_CLASS(ValueOwnerWidget, OptionRowVariantB)

 public:
  void RecommitPendingValue();
  // The value the row holds as pending: the value child's committed value by default; nothing
  // to recommit (false) without a value child.
  virtual bool GetPendingValue(int32_t& out) const;
};

// Places itself where a world point shows on its player's screen.
class WorldPointWidget : public GameWidgetBase {
  GW_CLASS(WorldPointWidget, GameWidgetBase)

 public:
  // With a world: the location projected onto the player's screen becomes ScreenPosition; a
  // point behind the view (or no player control) leaves it unchanged.
  void ProjectWorldLocation(const Vector3& location);
};

// Two calls handed to the toolkit as they stand (the toolkit records them).
class RuntimeCallWidget : public GameWidgetBase {
  GW_CLASS(RuntimeCallWidget, GameWidgetBase)

 public:
  static inline const char* const kGlobalCallName = "GlobalAction";    // our choice
  static inline const char* const kChildCallName = "ForwardedChild";  // our choice
  static constexpr int32_t kGlobalArgument = 3;
  // The toolkit's call on the global object (the engine) with 3.
  void RunRuntimeAction();
  // The toolkit's widget call with the widget's first child (its tree's root); nothing without
  // one.
  void ForwardChildToRuntime();
};

// Fades a named child's opacity to a fixed value over the widget's fade duration.
class ChildFadeWidget : public GameWidgetBase {
  GW_CLASS(ChildFadeWidget, GameWidgetBase)

 public:
  static inline const char* const kFadedChildName = "FadedChild";  // our choice
  static constexpr float kFadeTarget = 0.0f;                       // our choice: fades out
  // When the faded child exists: a fade from its current opacity to kFadeTarget over
  // ChildFadeSeconds starts (a running one is replaced); the tick applies each value through
  // ApplyChildFade. A duration of 0 or less applies the end value at once.
  void FadeChildTo();
  void ApplyChildFade(float value);
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;

  float ChildFadeSeconds = 0.5f;  // our choice
  ValueFade ChildFade;
  WeakObjectPtr<Widget> FadedChild;
};

// Answers whether its name text is one of two fixed names.
class NamedCheckWidget : public GameWidgetBase {
  GW_CLASS(NamedCheckWidget, GameWidgetBase)

 public:
  // Our choices: the exact name and the 9-character name compared without case.
  static inline const char16_t* const kExactName = u"Main";
  static inline const char16_t* const kCaselessName = u"FrontPage";
  // True when NameText equals kExactName, or kCaselessName ignoring case.
  bool IsOneOfTwoNames() const;

  WideText NameText;
};

// Every entry of the holder's child menu (the first menu inside its tree) gets the value in its
// flag byte, the entry's redraw byte (our reading: the byte the menu base sets on every entry
// when it refreshes). Nothing for a null holder or one without a child menu.
void SetAllEntriesFlag(Widget* holder, uint8_t value);
