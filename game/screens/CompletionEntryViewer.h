#pragma once
// CompletionEntryViewer: shows the entries of one completion category one at a time. Its
// selector child steps through them; the first navigation axis moves to the previous or next
// available entry (collected, not locked), and with none left the viewer hears the back event.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"
#include "game/framework/ValueFade.h"
#include "runtime/assets/AsyncAssetLoads.h"
#include "runtime/reflect/ScriptEvent.h"

class CategoryDataScreen;
class WidgetVariantB;
class ImageWidget;
class OptionSelector;
class TextWidget;
class UserWidget;
struct CompletionEntry;

class CompletionEntryViewer : public GameWidgetBase {
  GW_CLASS(CompletionEntryViewer, GameWidgetBase)

 public:
  static inline const ScriptEvent<void()> ContentChangedEvent{"ContentChangedEvent"};
  static inline const ScriptEvent<void()> NoticeEvent{"NoticeEvent"};
  // The children's names (our choice).
  static constexpr const char* kSelectorName = "Selector";
  static constexpr const char* kTitleName = "Title";

  // Moves the selector to the next available entry in the direction (negative: previous); with
  // none, an empty selector or an empty category, the viewer's back event.
  void StepToAvailable(int32_t direction);
  // Shows the entry at EntryIndex: its title, its several-items mark, and the viewer as the root
  // menu's active screen.
  void ShowEntry();
  OptionSelector* GetSelector();
  TextWidget* GetTitleChild();

  // The first axis (pressed only): a step to the previous or next available entry and its cue.
  void HandlePrimaryNegative(bool released);
  void HandlePrimaryPositive(bool released);

  // Follows a selector of another widget: the category's entries at the selector's previous,
  // current and next index (wrapping when the selector wraps, else held at its ends) show in the
  // three slots, each slot's marker shown (code 4) for a locked entry and collapsed otherwise;
  // the viewer is bound once to the selector's index-changed and step lists. Null: nothing.
  void AttachSelector(uint8_t category, OptionSelector* selector);
  // The attached selector's notifications: the slots show its new index.
  void OnAttachedIndexChanged(int32_t index);
  void OnAttachedStepped(bool wrapped);
  void ShowAttachedSlots();
  // The slots' and their markers' names, previous to next (our choice).
  static constexpr const char* kSlotNames[3] = {"SlotPrevious", "SlotCurrent", "SlotNext"};
  static constexpr const char* kMarkerNames[3] = {"MarkerPrevious", "MarkerCurrent", "MarkerNext"};
  WeakObjectPtr<OptionSelector> AttachedSelector;

  int32_t EntryIndex = 0;
  uint8_t Category = 0;
  uint8_t HasSeveralItems = 0;
  WeakObjectPtr<TextWidget> TitleChild;
  WeakObjectPtr<OptionSelector> Selector;
  WeakObjectRef PendingNotice;
  WeakObjectRef NegativeStepCue;
  WeakObjectRef PositiveStepCue;

  // The shown entry's assets: those in memory, and the paths a load request still brings in.
  // Raised with the number of assets once they are all there.
  static inline const ScriptEvent<void(int32_t)> AssetsShownEvent{"AssetsShownEvent", {"Count"}};
  static constexpr const char16_t* kLoadRequestName = u"CompletionEntryViewerAssetLoads";  // 31 characters
  // Shows the resolved assets, then fades the entry in (ApplyFade from 0 to 1 over
  // kEntryFadeSeconds, stepped by Tick).
  void ApplyLoadedAssets();
  // The entry's fade: the title's text colour (1, 1, 1, v) and shadow (0, 0, 0, v), the image's
  // tint (1, 1, 1, v) and the detail text's colour (1, 1, 1, v).
  void ApplyFade(float value);
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  ImageWidget* GetImageChild();
  TextWidget* GetDetailChild();
  // The fade-in's length and the image and detail children's names (our choices).
  static constexpr float kEntryFadeSeconds = 0.25f;
  static constexpr const char* kImageName = "EntryImage";
  static constexpr const char* kDetailName = "Detail";
  ValueFade EntryFade;
  WeakObjectPtr<ImageWidget> ImageChild;
  WeakObjectPtr<TextWidget> DetailChild;
  DynamicArray<WeakObjectRef> ResolvedAssets;
  DynamicArray<WideText> PendingPaths;
  AsyncLoadHandle LoadRequest = 0;
  uint8_t ShownFlagA = 0;
  uint8_t ShownFlagB = 0;
  uint64_t ShownValue = 0;
  // The asset a dismissed linked popup handed over.
  WeakObjectRef LinkedAsset;

  // The linked popup in place of the one shown: a shown popup is dismissed when the class is a
  // WidgetVariantB class; a popup of the class is then made for the viewer's player, becomes the data
  // screen's active child with the viewer as its parent, and is shown. Another class changes
  // nothing but the dismissal it does not cause.
  void ReplaceLinkedScreen(ClassRecord* popupClass);
  // Puts a widget of OverlayClass on the screen at z-order 10 the first time only, with its child
  // named kOverlayChildName collapsed.
  void ShowCreatedOverlayOnce();
  // The delay of the replacement's dismissal, the overlay's z-order and its collapsed child's name
  // (our choices).
  static constexpr float kReplaceDismissDelay = 0.25f;
  static constexpr int32_t kOverlayZOrder = 10;
  static constexpr const char* kOverlayChildName = "Hint";
  WeakObjectPtr<WidgetVariantB> LinkedPopup;
  ClassRecord* OverlayClass = nullptr;  // class records live for the process
  WeakObjectPtr<UserWidget> Overlay;
  WeakObjectPtr<CategoryDataScreen> DataScreen;

 private:
  const CompletionEntry* EntryAt(int32_t index);
  int32_t CategoryCount();
};
