// The screen manager's single screens: the side screen shown while a level changes, the notice
// screen, the list popup and the status screen, and forgetting an object everywhere.
#include "game/central/CentralAccess.h"
#include "game/framework/MessageMenu.h"
#include "runtime/world/Actor.h"
#include "runtime/ui/Widget.h"
#include "game/screens/AnimatedWidget.h"
#include "game/base/ShowScreenMessage.h"
#include "game/screens/LabelPanelWidget.h"
#include "game/screens/ListPanelWidget.h"
#include "game/screens/ListPopupWidget.h"
#include "game/screens/PromptScreenWidget.h"
#include "game/screens/TimedOverlayWidget.h"
#include "runtime/engine/RuntimeOptionServices.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/WorldQueries.h"
#include "game/screens/NoticeDataScreenWidget.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SideScreenWidget.h"

// Replaces the current side screen with a new one and starts it. While SideScreen is set,
// ShowPopup refuses new popups. If no widget can be made, SideScreen stays null and the queued
// texts are kept for a later call.
GameWidgetBase* ScreenManager::RecreateSideScreen(bool useValue, float fadeSeconds) {
  if (GameWidgetBase* old = SideScreen.Get()) old->RemoveWidgetFromParent();
  SideScreen = nullptr;
  auto* screen = CastObject<SideScreenWidget>(
      MakeWidgetForFirstPlayer(ClassIfDerived(SideScreenClass, SideScreenWidget::StaticClass())));
  if (!screen) return nullptr;
  SideScreen = screen;
  // The texts queued for the side screen are its entries, handed over as any texts are.
  if (QueuedTexts.Num() > 0) {
    screen->FireArrayEvent(QueuedTexts);
    QueuedTexts.Empty();
  }
  // Without useValue the screen starts with -1 in place of the stored value.
  screen->Start(useValue ? SideScreenValue : -1, fadeSeconds, true);
  return screen;
}

// Ends the side screen by a fade or at once. After StartFadeOut the reference stays set, so popups
// are still refused until it is cleared; with 0 seconds or less, or a widget of another class, the
// screen is removed and cleared here.
void ScreenManager::SetOrRemoveTimedChild(float seconds) {
  GameWidgetBase* side = SideScreen.Get();
  if (!side) return;
  if (seconds > 0.0f) {
    if (auto* screen = CastObject<SideScreenWidget>(side)) {
      screen->StartFadeOut(seconds);
      return;
    }
  }
  side->RemoveWidgetFromParent();
  SideScreen = nullptr;
}

// Reuses the current notice screen if it is of the data kind and makes one otherwise. On both
// paths Data is stored before Show, so a reused screen is shown again with its new data already in
// place.
GameWidgetBase* ScreenManager::ShowNoticeScreen(NameValue data) {
  auto* notice = CastObject<NoticeDataScreenWidget>(NoticeScreen.Get());
  if (!notice) {
    static const NameValue name(NoticeScreenName);
    notice = CastObject<NoticeDataScreenWidget>(MakeWidgetForFirstPlayer(FindWidgetClass(name)));
    if (!notice) return nullptr;
    NoticeScreen = notice;
  }
  notice->Data = data;
  notice->Show();
  return notice;
}

// Show runs only for a newly made screen; one that is already there just changes its mode. The
// cast keeps the low eight bits, so a mode of 257 would arrive as 1.
void ScreenManager::ShowNoticeScreenWithMode(int32_t mode) {
  auto* notice = CastObject<NoticeScreenWidget>(NoticeScreen.Get());
  if (!notice) {
    static const NameValue name(ModeNoticeScreenName);
    notice = CastObject<NoticeScreenWidget>(MakeWidgetForFirstPlayer(FindWidgetClass(name)));
    if (!notice) return;
    notice->Show();
    NoticeScreen = notice;
  }
  notice->SetMenuMode(static_cast<uint8_t>(mode));
}

// The panel is stored in no member, so the returned pointer is the caller's handle to it. With
// addToScreen false, placing it is left to the caller; the list has been handed over either way.
GameWidgetBase* ScreenManager::OpenLabelPanel(const DynamicArray<DisplayText>& list, bool addToScreen) {
  static const NameValue name(LabelPanelName);
  auto* panel = CastObject<LabelPanelWidget>(MakeWidgetForFirstPlayer(FindWidgetClass(name)));
  if (!panel) return nullptr;
  LabelPanelWidget::ListEvent.Raise(panel, list);
  constexpr int32_t kLabelPanelZOrder = 10;
  if (addToScreen) panel->AddToScreen(kLabelPanelZOrder);
  return panel;
}

void ScreenManager::CloseListPopup() {
  GameWidgetBase* list = ListPopup.Get();
  if (!list) return;
  // A prompt or root menu that is still up keeps the player overlay; closing the list must not
  // take it away from them.
  if (!PromptScreen.Get() && !RootMenu.Get()) HidePlayerOverlay();
  list->RemoveWidgetFromParent();
  ListPopup = nullptr;
}

// Asking for a screen that is already up returns the same widget without a second Show. Hiding
// clears the reference, so the next request builds a new one.
GameWidgetBase* ScreenManager::SetStatusScreenVisible(bool visible) {
  if (!visible) {
    if (GameWidgetBase* status = StatusScreen.Get()) status->RemoveWidgetFromParent();
    StatusScreen = nullptr;
    return nullptr;
  }
  if (GameWidgetBase* status = StatusScreen.Get()) return status;
  static const NameValue name(StatusScreenName);
  auto* status = CastObject<AnimatedWidget>(MakeWidgetInOwnersWorld(FindWidgetClass(name)));
  StatusScreen = status;
  if (!status) return nullptr;
  // Set before Show, so the screen has its player control by the time it is shown.
  status->Control = CastObject<PlayerControl>(LocalControlObject(GetLocalPlayerControl(Owner.Get())));
  status->Show();
  return status;
}

// Drops the object from the single references, the lists, the popup records and the stored
// continuation. A new member that can refer to such an object needs its own line here, or it goes
// on naming the forgotten one.
void ScreenManager::ClearReferencesTo(const ObjectBase* object) {
  // A null object would match the empty references and strip empty entries from the lists.
  if (!object) return;
  // A reference to an object being destroyed still names it here, so its own hooks can call this.
  auto refersTo = [object](const auto& member) { return static_cast<const ObjectBase*>(member.GetEvenIfDestroying()) == object; };
  auto clear = [&](auto& member) {
    if (refersTo(member)) member = nullptr;
  };
  auto clearList = [&](auto& list) {
    // Going backwards, a removal shifts only entries already checked, so neighbouring duplicates
    // are both found.
    for (int32_t i = list.Num() - 1; i >= 0; --i)
      if (refersTo(list[i])) list.RemoveAt(i);
  };
  clear(OpenMenu);
  clear(RootMenu);
  clear(PreviousScreen);
  clear(SpareRowRef);
  clear(CurrentWidget);
  clear(SideScreen);
  clear(NoticeScreen);
  clear(NamedScreen);
  clear(TimedOverlay);
  clear(PromptScreen);
  clear(Backdrop);
  clear(MessageScreen);
  clear(ListPopup);
  clear(MenuOverlay);
  clear(OwnerFont);
  clear(SelectedTrackedEntry);
  clear(ViewObject);
  clear(StatusScreen);
  clear(PauseMenu);
  clear(ListPanel);
  clear(StartScreen);
  clear(ExtraObject);
  clear(ExtraWidget);
  clearList(OpenScreens);
  clearList(History);
  clearList(TrackedEntries);
  clearList(FlightWaypoints);
  // Only the widget is cleared. The record keeps its place, and AgePopups drops it once its
  // remaining time is 0.
  for (ScreenManagerPopupRecord& record : PopupQueue) clear(record.Widget);
  // Without a target, a later popup dismissal queues no resume.
  clear(Continuation.Target);
}

void SetFractionClamped(ScreenManager* manager, float value) {
  if (manager) manager->SetFraction(value);
}

// Zero seconds selects removal at once, without the fade.
void CloseSideScreen(ScreenManager* manager) {
  if (manager) manager->SetOrRemoveTimedChild(0.0f);
}

namespace {
// Our choices: z-orders, the backdrop's colour, the list panel's fade, the prompt image's names.
constexpr int32_t kPromptZOrder = 0;
constexpr int32_t kTimedOverlayZOrder = 5;
constexpr int32_t kBackdropZOrder = 0;
constexpr int32_t kListPopupBlockedZOrder = 6;
constexpr int32_t kListPopupZOrder = -2;
constexpr float kBackdropColour[4] = {0.0f, 0.0f, 0.0f, 0.6f};
constexpr float kListPanelFadeSeconds = 0.25f;
constexpr const char* kPromptImageChild = "PromptImage";
constexpr const char* kPromptImageScalar = "Value";
constexpr uint32_t kOpenScreenLineColour = 0xFFFFFF00u;

const ScriptEvent<void(GameWidgetBase*)> kPromptClosedEvent{"PromptClosedEvent", {"Prompt"}};
const ScriptEvent<void(DisplayText, float)> kListPopupTextEvent{"ListPopupTextEvent", {"Text", "Value"}};
const ScriptEvent<Widget*(DisplayText, int32_t)> kListPopupAddItemEvent{"ListPopupAddItemEvent", {"Text", "Count"}};

// A child that is missing or is not a text widget is skipped silently; parent itself must not be
// null.
void SetChildText(Widget* parent, const char* childName, const WideText& text) {
  if (auto* child = CastObject<TextWidget>(parent->FindChildByName(NameValue(childName)))) child->SetText(DisplayText(text));
}
}  // namespace

// Shows a new prompt or closes the current one, and does nothing without an owner and a first
// player control. If CanPauseForMenu refuses, the prompt still appears, but play goes on and the
// overlay is left alone.
void ScreenManager::SetPromptScreenVisible(bool show, const DisplayText& text, int32_t value) {
  if (!Owner.Get() || !GetFirstPlayerControl()) return;
  if (show) {
    static const NameValue name(PromptScreenName);
    auto* prompt = CastObject<PromptScreenWidget>(MakeWidgetForFirstPlayer(FindWidgetClass(name)));
    PromptScreen = prompt;
    if (!prompt) return;
    prompt->AddToScreen(kPromptZOrder);
    prompt->SetVisibility(WidgetVisibility_Visible);
    prompt->Show();
    if (CanPauseForMenu()) {
      SetGamePaused(Owner.Get(), true);
      ShowPlayerOverlay();
    }
    prompt->SetTextAndMarkChanged(text);
    if (auto* image = CastObject<ImageWidget>(prompt->FindChildByName(NameValue(kPromptImageChild))))
      if (MutableMaterial* material = image->GetMutableMaterial())
        material->SetNamedScalar(NameValue(kPromptImageScalar), static_cast<float>(value));
    return;
  }
  // Asks the game whether it is paused instead of remembering it, so closing a prompt while play
  // runs leaves the overlay as it is.
  if (IsGamePaused(Owner.Get())) {
    SetGamePaused(Owner.Get(), false);
    HidePlayerOverlay();
  }
  // Raised before the removal below, while PromptScreen still names the prompt, so handlers
  // receive it; they get null if none was up.
  if (LocalPlayerControl* control = GetLocalPlayerControl(Owner.Get()))
    kPromptClosedEvent.Raise(LocalControlObject(control), PromptScreen.Get());
  if (GameWidgetBase* prompt = PromptScreen.Get()) prompt->RemoveWidgetFromParent();
  PromptScreen = nullptr;
}

// A live overlay is updated in place, so repeated calls with a new time do not rebuild the widget.
// It is built only when there is none of the right class.
void ScreenManager::ShowTimedOverlay(float time) {
  if (auto* overlay = CastObject<TimedOverlayWidget>(TimedOverlay.Get())) {
    overlay->SetOverlayProgress(time);
    return;
  }
  SetTimedOverlayVisible(true, time);
}

// The old overlay goes first in either case, so a call with show true always ends with a fresh
// widget, or with a null reference if none could be made.
void ScreenManager::SetTimedOverlayVisible(bool show, float time) {
  if (GameWidgetBase* old = TimedOverlay.Get()) old->RemoveWidgetFromParent();
  TimedOverlay = nullptr;
  if (!show) return;
  auto* overlay = CastObject<TimedOverlayWidget>(MakeWidgetForFirstPlayer(ClassIfDerived(TimedOverlayClass, Widget::StaticClass())));
  TimedOverlay = overlay;
  if (!overlay) return;
  overlay->AddToScreen(kTimedOverlayZOrder);
  // Drawn, but passed over by pointer hits, so the overlay does not block the widgets beneath it.
  overlay->SetVisibility(WidgetVisibility_HitTestInvisible);
  overlay->SetOverlayProgress(time);
}

// Removes the old backdrop even when a new one is wanted, so calling it twice with show true does
// not stack two of them.
void ScreenManager::RecreateBackdrop(bool show) {
  if (Widget* old = Backdrop.Get()) old->RemoveWidgetFromParent();
  Backdrop = nullptr;
  if (!show) return;
  auto* backdrop = CastObject<GameWidgetBase>(MakeWidgetForFirstPlayer(ClassIfDerived(BackdropClass, Widget::StaticClass())));
  Backdrop = backdrop;
  if (!backdrop) return;
  backdrop->AddToScreen(kBackdropZOrder);
  backdrop->SetColour(kBackdropColour[0], kBackdropColour[1], kBackdropColour[2], kBackdropColour[3]);
  backdrop->SetVisibility(WidgetVisibility_Visible);
}

GameWidgetBase* ScreenManager::RecreateListPanel(const WideText& title, const WideText& body, float value) {
  if (GameWidgetBase* old = ListPanel.Get()) old->RemoveWidgetFromParent();
  ListPanel = nullptr;
  static const NameValue name(ListPanelName);
  auto* panel = CastObject<ListPanelWidget>(MakeWidgetInOwnersWorld(FindWidgetClass(name)));
  ListPanel = panel;
  if (!panel) return nullptr;
  // Z-order, value and texts are all set before ShowWithFade, so the panel fades in with its
  // contents in place.
  panel->ZOrder = -1;
  panel->Value = value;
  SetChildText(panel, "Title", title);
  SetChildText(panel, "Body", body);
  panel->ShowWithFade(kListPanelFadeSeconds);
  return panel;
}

void ScreenManager::OnListPopupText(const DisplayText& text) {
  // The last text any manager saw (there is one list popup text at a time in the program).
  static DisplayText lastText;
  // A repeat of the last recorded text is ignored, so sending the same text again and again does
  // not rebuild the popup.
  if (text == lastText) return;
  ObjectBase* prompt = GetControlLinkedComponentB(GetLocalPlayerControl(Owner.Get()));
  if (text.IsEmpty() && ListPopup.Get() && !prompt) {
    ShowScreenMessage(kOpenScreenLineColour, WideText(u"List popup closed: empty text"));
    CloseListPopup();
  } else if (!text.IsEmpty() && prompt) {
    // The prompt component has the player's attention: its text waits.
    ShowScreenMessage(kOpenScreenLineColour, WideText(u"List popup text refused: a prompt is open"));
    // Leaves without recording the text, so the same text is tried again on a later call instead
    // of being taken for a repeat.
    return;
  } else {
    // OpenListPopup does nothing while a popup is up, so the old one has to go before the new text
    // can show.
    CloseListPopup();
    if (GetRuntimeGlobalSwitch()) OpenListPopup(text, 0.0f);
  }
  lastText = text;
}

// Needs a local player control and no list popup already up. The widget class is looked up through
// that control, and if none is found ListPopup stays null.
void ScreenManager::OpenListPopup(const DisplayText& text, float value) {
  LocalPlayerControl* control = GetLocalPlayerControl(Owner.Get());
  if (ListPopup.Get() || !control) return;
  ClassRecord* cls = FindControlWidgetClass(control, NameValue(ListPopupClassName));
  auto* popup = CastObject<ListPopupWidget>(cls ? CreateWidgetForPlayer(cls, LocalControlObject(control)) : nullptr);
  ListPopup = popup;
  if (!popup) return;
  kListPopupTextEvent.Raise(popup, text, value);
  // A blocked menu puts the popup at 6, past the timed overlay's 5; otherwise it gets -2, below
  // the 0 of the prompt and the backdrop.
  popup->AddToScreen(IsControlMenuBlocked(control) ? kListPopupBlockedZOrder : kListPopupZOrder);
  if (!RootMenu.Get()) HidePlayerOverlay();
}

// Takes the same ListPopup slot as OpenListPopup, so the two kinds of popup exclude each other and
// CloseListPopup closes either.
void ScreenManager::OpenListPopupWithEntries(const DynamicArray<DisplayText>& texts) {
  LocalPlayerControl* control = GetLocalPlayerControl(Owner.Get());
  if (ListPopup.Get() || !control) return;
  ClassRecord* cls = FindControlWidgetClass(control, NameValue(EntryListPopupClassName));
  auto* popup = CastObject<ListPopupWidget>(cls ? CreateWidgetForPlayer(cls, LocalControlObject(control)) : nullptr);
  ListPopup = popup;
  if (!popup) return;
  // Each item is given the number of items added so far. If the second of three texts yields no
  // widget, the texts are sent with 0, 1 and 1, so the stored items are numbered without a gap.
  for (const DisplayText& text : texts)
    if (Widget* item = kListPopupAddItemEvent.Raise(popup, text, popup->Items.Num())) popup->Items.Add(item);
  popup->SelectListItem(0);
  popup->AddToScreen(kListPopupZOrder);
  ShowPlayerOverlay();
}

// Works as a switch: if a screen of the first class could be closed, the overlay goes and play
// resumes; otherwise it navigates to the second class's menu, shows the overlay and pauses.
void ScreenManager::SwitchNamedMenus() {
  static const NameValue first(SwitchMenuNames[0]);
  static const NameValue second(SwitchMenuNames[1]);
  if (CloseScreenOfClass(FindMenuClass(first))) {
    HidePlayerOverlay();
    SetGamePaused(Owner.Get(), false);
    return;
  }
  NavigateTo(FindMenuClass(second));
  ShowPlayerOverlay();
  SetGamePaused(Owner.Get(), true);
}

void ScreenManager::ShowOpenScreens() const {
  for (const WeakObjectPtr<ScreenBase>& screen : OpenScreens) {
    const ScreenBase* live = screen.Get();
    // The list holds weak references, so an entry may have outlived its screen; it is skipped here
    // and stays in the list.
    if (!live) continue;
    WideText line(live->IsVisible() ? u"[shown] " : u"[hidden] ");
    line.Append(live->GetName().ToText().View());
    ShowScreenMessage(kOpenScreenLineColour, line);
  }
}
