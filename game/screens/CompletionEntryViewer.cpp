/*
 * Presents the entries of one completion category in two ways. With its own selector, input steps
 * to the next owned, available entry and announces the change by event; ShowEntry then works from
 * EntryIndex, which the stepping does not set. ShowEntry resolves the entry's asset, at once or
 * through an async load, and both paths end in ApplyLoadedAssets, which starts the fade that Tick
 * carries on. With an attached selector, its change handlers redraw three neighbouring slots
 * instead.
 */
#include "game/screens/CompletionEntryViewer.h"
#include "game/framework/NamedChildren.h"

#include <vector>

#include "runtime/object/LazyObjectReference.h"
#include <algorithm>

#include "game/base/KeyedText.h"
#include "game/base/NamedBindingList.h"
#include "game/central/CentralAccess.h"
#include "game/framework/OptionSelector.h"
#include "game/framework/WidgetInputHandlers.h"
#include "game/library/CompletionEntry.h"
#include "game/library/CompletionStats.h"
#include "game/screens/CategoryDataScreen.h"
#include "game/screens/CategoryLinkedPopup.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/UserWidget.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/ImageWidget.h"

OptionSelector* CompletionEntryViewer::GetSelector() {
  CachedNamedChild(this, Selector, kSelectorName);
  return Selector.Get();
}

TextWidget* CompletionEntryViewer::GetTitleChild() {
  CachedNamedChild(this, TitleChild, kTitleName);
  return TitleChild.Get();
}

int32_t CompletionEntryViewer::CategoryCount() {
  CompletionStats* stats = GetHubCompletionStats(GetWorldHub(this));
  return stats ? stats->GetCategoryArray(Category).Num() : 0;
}

const CompletionEntry* CompletionEntryViewer::EntryAt(int32_t index) {
  CompletionStats* stats = GetHubCompletionStats(GetWorldHub(this));
  // An empty category is ruled out first because the wrapped lookup returns a reference and so
  // needs an entry to refer to. The pointer handed out is to that entry, not to a copy.
  if (!stats || stats->GetCategoryArray(Category).Num() == 0) return nullptr;
  return &stats->GetCategoryEntryWrapped(index, Category);
}

// Finds the target index first and moves the selector afterwards, so a search that fails leaves
// the selector where it was and raises the back event.
void CompletionEntryViewer::StepToAvailable(int32_t direction) {
  OptionSelector* selector = GetSelector();
  const int32_t count = selector ? selector->GetOptionCount() : 0;
  const int32_t entries = CategoryCount();
  // Nothing to step through: the wrap-around below would divide by zero.
  if (count == 0 || entries == 0) {
    FireBackEvent.Raise(this);
    return;
  }
  const int32_t current = selector->GetIndex();
  int32_t next;
  if (direction >= 1) {
    // With 5 options and the index at 4, a wrapping selector goes to 0 and a non-wrapping one
    // stays at 4. Staying makes next equal current, which skips the search and ends in the back
    // event.
    next = selector->Wrap ? (current + 1) % count : (current + 1 < count ? current + 1 : current);
  } else {
    next = selector->Wrap ? (current - 1 < 0 ? count - 1 : current - 1) : (current - 1 >= 0 ? current - 1 : current);
  }
  // Raised before the search, so the notice goes out even when no entry is found. It is cleared
  // after the event, which makes it fire once per notice.
  if (PendingNotice.Get()) {
    NoticeEvent.Raise(this);
    PendingNotice = WeakObjectRef();
  }
  bool found = false;
  // Coming back to the current index means no other entry qualifies. From index 1 of 4 going
  // forward, with 2 locked and 3 unavailable, entry 0 is tested last.
  while (next != current) {
    const CompletionEntry* entry = EntryAt(next);
    if (entry && entry->Locked == 0 && entry->Available != 0) {
      found = true;
      break;
    }
    // The search always wraps around the category's array.
    next = direction < 0 ? (next == 0 ? entries - 1 : next - 1) : (next + 1 >= entries ? 0 : next + 1);
  }
  if (!found) {
    FireBackEvent.Raise(this);
    return;
  }
  // A selector whose index cannot reach the entry (more entries than options) stops trying.
  for (int32_t guard = 0; selector->GetIndex() != next && guard < count; ++guard) {
    (direction <= 0 ? OptionSelector::PreviousEvent : OptionSelector::NextEvent).Raise(selector);
    // Raised inside the loop, so a move across several options announces the steps on the way and
    // not just the final one.
    OptionSelector::ChangedEvent.Raise(selector);
  }
  ContentChangedEvent.Raise(this);
}

// The title changes right away, while the asset may arrive later. Without an entry at EntryIndex
// nothing is touched, and the earlier entry stays shown.
void CompletionEntryViewer::ShowEntry() {
  const CompletionEntry* entry = EntryAt(EntryIndex);
  if (!entry) return;
  ShownFlagA = 0;
  ShownFlagB = 0;
  ShownValue = 0;
  ResolvedAssets.Empty();
  PendingPaths.Empty();
  HasSeveralItems = entry->Texts.Num() > 1 ? 1 : 0;
  if (TextWidget* title = GetTitleChild()) title->SetText(MakeKeyedText(entry->Title));
  if (ScreenManager* manager = GetScreenManager()) SetScreenManagerRootMenuActiveScreen(manager, this);
  // An earlier entry's request is dropped here, since its callback would otherwise work on the
  // PendingPaths of the new entry.
  if (LoadRequest != 0) CancelAsyncLoad(LoadRequest);
  LoadRequest = 0;
  // The entry's asset is its reference's object.
  if (!entry->Reference.path.IsEmpty()) {
    LazyObjectReference reference = entry->Reference;
    // An object already in memory is used directly; just a missing one has its path queued for
    // loading.
    if (ObjectBase* loaded = ResolveLazyObjectReferenceWithoutLoad(reference)) ResolvedAssets.Add(WeakObjectRef(loaded));
    else PendingPaths.Add(entry->Reference.path.path);
  }
  // An entry with an empty reference path also ends here: it is announced with 0 assets and still
  // fades in.
  if (PendingPaths.Num() == 0) {
    ApplyLoadedAssets();
    return;
  }
  // The request gets its own copy, because ApplyLoadedAssets goes through PendingPaths again to
  // resolve the loaded objects.
  std::vector<WideText> paths(PendingPaths.begin(), PendingPaths.end());
  // The load can outlast the viewer, so the callback holds a weak pointer and does nothing once
  // the viewer is gone.
  const WeakObjectPtr<CompletionEntryViewer> self(this);
  LoadRequest = RequestAsyncLoad(WideText(kLoadRequestName), std::move(paths), [self] {
    if (CompletionEntryViewer* viewer = self.Get()) viewer->ApplyLoadedAssets();
  });
}

void CompletionEntryViewer::ApplyLoadedAssets() {
  // Cleared first so that a later ShowEntry does not try to cancel a request that has finished.
  LoadRequest = 0;
  for (const WideText& path : PendingPaths) {
    // The request brought them in; one that failed to load is left out.
    LazyObjectReference reference{path};
    if (ObjectBase* loaded = ResolveLazyObjectReference(reference)) ResolvedAssets.Add(WeakObjectRef(loaded));
  }
  PendingPaths.Empty();
  AssetsShownEvent.Raise(this, ResolvedAssets.Num());
  EntryFade.Start(0.0f, 1.0f, kEntryFadeSeconds);
  // Applied at once, or the new entry would keep its previous opacity until the next Tick.
  ApplyFade(0.0f);
}

ImageWidget* CompletionEntryViewer::GetImageChild() {
  CachedNamedChild(this, ImageChild, kImageName);
  return ImageChild.Get();
}

TextWidget* CompletionEntryViewer::GetDetailChild() {
  CachedNamedChild(this, DetailChild, kDetailName);
  return DetailChild.Get();
}

// The value is used as alpha alone: text and image stay white and the title's shadow black.
// Children that are not found are skipped.
void CompletionEntryViewer::ApplyFade(float value) {
  if (TextWidget* title = GetTitleChild()) {
    title->SetTextColour(LinearColour{1.0f, 1.0f, 1.0f, value});
    title->SetShadowColour(LinearColour{0.0f, 0.0f, 0.0f, value});
  }
  if (ImageWidget* image = GetImageChild()) image->SetTint(LinearColour{1.0f, 1.0f, 1.0f, value});
  if (TextWidget* detail = GetDetailChild()) detail->SetTextColour(LinearColour{1.0f, 1.0f, 1.0f, value});
}

void CompletionEntryViewer::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  float value = 0.0f;
  if (EntryFade.Step(deltaSeconds, value)) ApplyFade(value);
}

void CompletionEntryViewer::HandlePrimaryNegative(bool released) {
  // Acting on the press and ignoring the release gives one step per press. The cue plays whether
  // or not the step found an entry.
  if (released) return;
  StepToAvailable(-1);
  TriggerCueFor(NegativeStepCue.Get(), this);
}

void CompletionEntryViewer::HandlePrimaryPositive(bool released) {
  if (released) return;
  StepToAvailable(1);
  TriggerCueFor(PositiveStepCue.Get(), this);
}

void CompletionEntryViewer::AttachSelector(uint8_t category, OptionSelector* selector) {
  if (!selector) return;
  AttachedSelector = selector;
  Category = category;
  // The unique add keeps a repeated attach of the same selector from binding the handler twice.
  // The name has to match the function registered in the class description below.
  AddUniqueDynamicBinding(selector->IndexChangedHandlers, this, HandlerNameOf(u"CompletionEntryViewer::OnAttachedIndexChanged"));
  AddUniqueDynamicBinding(selector->SteppedHandlers, this, HandlerNameOf(u"CompletionEntryViewer::OnAttachedStepped"));
  // Called directly because the selector has not reported a change yet and the slots would
  // otherwise stay as they were.
  ShowAttachedSlots();
}

void CompletionEntryViewer::OnAttachedIndexChanged(int32_t index) {
  (void)index;
  // The reported index is not used; ShowAttachedSlots reads the selector's current one, so both
  // handlers share the same redraw.
  ShowAttachedSlots();
}

void CompletionEntryViewer::OnAttachedStepped(bool wrapped) {
  (void)wrapped;
  ShowAttachedSlots();
}

void CompletionEntryViewer::ShowAttachedSlots() {
  OptionSelector* selector = AttachedSelector.Get();
  if (!selector) return;
  const int32_t count = selector->GetOptionCount();
  const int32_t current = selector->GetIndex();
  for (int32_t slot = 0; slot < 3; ++slot) {
    int32_t index = current + slot - 1;
    // Slots 0, 1 and 2 stand for the previous, current and next option. With 5 options at index 0,
    // slot 0 starts at -1: wrapping gives ((-1 % 5) + 5) % 5 = 4, the added count being needed as
    // % keeps the sign, while clamping gives 0 and shows the first entry twice.
    if (count > 0) index = selector->Wrap ? ((index % count) + count) % count : std::clamp(index, 0, count - 1);
    const CompletionEntry* entry = count > 0 ? EntryAt(index) : nullptr;
    if (auto* text = CastObject<TextWidget>(FindChildByName(NameValue(kSlotNames[slot]))))
      text->SetText(entry ? DisplayText(entry->Title) : DisplayText());
    // A slot without an entry gets empty text and a collapsed marker, so nothing from an earlier
    // category remains.
    if (Widget* marker = FindChildByName(NameValue(kMarkerNames[slot])))
      marker->SetVisibility(entry && entry->Locked ? WidgetVisibility_Shown : WidgetVisibility_Collapsed);
  }
}

void CompletionEntryViewer::ReplaceLinkedScreen(ClassRecord* popupClass) {
  // A null class or one that is no WidgetVariantB leaves the present popup open, as the dismissal
  // depends on this test too.
  const bool popup = popupClass && ClassDerivesFrom(popupClass, WidgetVariantB::StaticClass());
  if (WidgetVariantB* shown = LinkedPopup.Get(); shown && popup) {
    shown->Dismiss(kReplaceDismissDelay);
    LinkedPopup = nullptr;
  }
  if (!popup) return;
  auto* made = CastObject<WidgetVariantB>(CreateWidgetOfClass(popupClass, 0, this, GetOwningPlayer()));
  LinkedPopup = made;
  // Stored before the null check, so a failed creation also clears the data screen's active child
  // instead of leaving the dismissed popup there.
  if (CategoryDataScreen* screen = DataScreen.Get()) screen->ActiveChild = made;
  if (!made) return;
  // The parent is set before Show so that it is already in place while the popup is being shown.
  made->ParentWidget = this;
  made->Show();
}

void CompletionEntryViewer::ShowCreatedOverlayOnce() {
  // An overlay that exists is left as it is. A failed creation leaves the member null, so the next
  // call tries again.
  if (Overlay) return;
  Overlay = CastObject<UserWidget>(CreateWidgetInOwnersWorld(OverlayClass, this));
  UserWidget* overlay = Overlay.Get();
  if (!overlay) return;
  overlay->AddToScreen(kOverlayZOrder);
  if (Widget* child = overlay->FindChildByName(NameValue(kOverlayChildName))) child->SetVisibility(WidgetVisibility_Collapsed);
}

GW_DESCRIBE_CLASS(CompletionEntryViewer, d) {
  d.Member("EntryIndex", &CompletionEntryViewer::EntryIndex)
      .Member("Category", &CompletionEntryViewer::Category)
      .Member("HasSeveralItems", &CompletionEntryViewer::HasSeveralItems);
  d.Event(CompletionEntryViewer::ContentChangedEvent).Event(CompletionEntryViewer::NoticeEvent).Event(CompletionEntryViewer::AssetsShownEvent);
  d.Event(GameWidgetBase::FirePrimaryNegativeEvent, &CompletionEntryViewer::HandlePrimaryNegative)
      .Event(GameWidgetBase::FirePrimaryPositiveEvent, &CompletionEntryViewer::HandlePrimaryPositive);
  d.Function("OnAttachedIndexChanged", &CompletionEntryViewer::OnAttachedIndexChanged, {"Index"})
      .Function("OnAttachedStepped", &CompletionEntryViewer::OnAttachedStepped, {"Wrapped"});
  d.Function("StepToAvailable", &CompletionEntryViewer::StepToAvailable, {"Direction"})
      .Function("ShowEntry", &CompletionEntryViewer::ShowEntry)
      .Function("ApplyLoadedAssets", &CompletionEntryViewer::ApplyLoadedAssets)
      .Function("ApplyFade", &CompletionEntryViewer::ApplyFade, {"Value"})
      .Function("ReplaceLinkedScreen", &CompletionEntryViewer::ReplaceLinkedScreen, {"PopupClass"})
      .Function("ShowCreatedOverlayOnce", &CompletionEntryViewer::ShowCreatedOverlayOnce);
  d.ClassMember<UserWidget>("OverlayClass", &CompletionEntryViewer::OverlayClass);
}
