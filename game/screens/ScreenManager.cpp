/*
 * Implements the manager's frame step, its progress and pause queries, the making of widgets by
 * class or name, the input switches, the message, configured and notice screens, and the
 * reflection tables. Owner, set on attach, is where the lookups start: the hub, its statistics and
 * save data, the world and its first local player control are reached through it. A widget request
 * runs from a registered name to a class, then to a widget made for that control, then to a cast
 * that decides whether the member keeps it. Each stage passes null on, so a missing piece ends the
 * chain quietly.
 */
#include "game/screens/ScreenManager.h"

#include <cmath>

#include "game/central/CentralAccess.h"
#include "game/base/KeyedMapReflection.h"
#include "game/base/DeclaredClassReflection.h"
#include "game/base/NamedBindingListReflection.h"
#include "game/library/CompletionStats.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/TwoTrackProgressRecord.h"
#include "game/framework/GameWidgetBase.h"
#include "game/screens/MenuOverlayWidget.h"
#include "game/framework/MessageMenu.h"
#include "game/screens/NoticeScreenWidget.h"
#include "game/screens/ScreenBase.h"
#include "runtime/engine/EngineObject.h"
#include "runtime/engine/FrameTiming.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/world/Actor.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// The diagnostic lines of the frame step: one on-screen line per history screen under keys from
// this base (our choice), so each frame replaces the last frame's lines instead of adding more.
constexpr int32_t kHistoryLineKeyBase = 7100;
constexpr uint32_t kDiagnosticColour = 0xFF808080u;
const float kDiagnosticTextScale[2] = {1.0f, 1.0f};

// The configured screen's z-order.
constexpr int32_t kConfiguredScreenZOrder = 10;

// A history screen that has been destroyed reads as null and gives an empty text. Its on-screen
// line goes blank, while the lines of the other screens keep their keys.
WideText ClassNameText(const ObjectBase* object) {
  const ClassRecord* cls = object ? object->GetClass() : nullptr;
  return cls ? cls->name.ToText() : WideText();
}

}  // namespace

ScreenManager::ScreenManager() : FixedName(FixedNameText) {}

// The hub is turned into its object first and then cast to the base class that Owner is declared
// with. Attaching has to come before other use, because until then GetOwnerHub has no hub to
// return and the widget makers have no world to work in.
ObjectBase* ScreenManager::AttachService(WorldHub* hub) {
  Owner = CastObject<GameWideObjectBase>(HubObject(hub));
  return this;
}

// Only the link to the hub is dropped. Open screens, history and popups are left as they are, so
// any clean-up that needs the hub or the world must run before this.
void ScreenManager::DetachService() { Owner = nullptr; }

// The order matters: the diagnostic lines are drawn even while a side screen is up, since the
// return for the side screen comes after them and holds back only the popups.
void ScreenManager::Tick(float deltaSeconds) {
  if (EngineObject* engine = GetEngineObject(); engine && AreScreenMessagesEnabled()) {
    // The key follows the index, so entry 0 writes key 7100 and entry 2 writes key 7102. Inserting
    // or removing an entry moves the later screens to other keys.
    for (int32_t i = 0; i < History.Num(); ++i)
      engine->AddOnScreenMessage(kHistoryLineKeyBase + i, 0.0f, kDiagnosticColour, ClassNameText(History[i].Get()),
                                 true, kDiagnosticTextScale);
  }
  // Popups neither age nor fade while a side screen is shown.
  if (SideScreen.Get()) return;
  float step = deltaSeconds;
  // With the time scale at 0, the scaled delta is 0 as well and a popup with 5 seconds left would
  // never run out. At or below 0.0001 the real frame time is used instead, so popups that stopped
  // play still expire. The absolute value keeps a negative scale from counting as frozen.
  if (std::fabs(GetWorldTimeScale(Owner.Get())) <= FrozenTimeScale) step = static_cast<float>(GetDeltaSeconds());
  AgePopups(step);
}

bool ScreenManager::HasAnyCompletionMatch() const {
  const CompletionStats* stats = GetHubCompletionStats(GetOwnerHub());
  return stats && stats->HasAnyCategoryMatch();
}

// Only the answer of the search is used; the entries it collects are dropped on return. Without a
// hub or its statistics the answer is false.
bool ScreenManager::HasCompletionCategoryMatch(uint8_t category) const {
  const CompletionStats* stats = GetHubCompletionStats(GetOwnerHub());
  DynamicArray<CompletionEntry> found;
  return stats && stats->FindCategoryEntries(found, category);
}

// Needs both the save data and the progress catalogue, and returns an empty list when either is
// missing. As unlabelled objects are skipped, an index into the result is not an index into the
// track: if the second of three objects has no label, the third object's label sits at index 1.
DynamicArray<DisplayText> ScreenManager::GetProgressEntryLabels() const {
  DynamicArray<DisplayText> labels;
  GameStateManager* state = GetHubGameStateManager(GetOwnerHub());
  const GameSaveData* save = state ? state->GetSaveData() : nullptr;
  if (!save) return labels;
  const ProgressCatalog* catalog = AsProgressCatalog(GetHubProgressCatalogObject(GetOwnerHub()));
  if (!catalog) return labels;
  TwoTrackProgressRecord progress = save->TrackProgress;
  for (const NameValue& object : GetTrackObjectListA(progress)) {
    // Declared inside the loop so that each object starts from an empty label. One shared label
    // could carry the previous object's text over to an object that gets none.
    DisplayText label;
    BuildCatalogEntryLabel(catalog, label, object);
    if (!label.IsEmpty()) labels.Add(label);
  }
  return labels;
}

// OpenMenu is a weak reference, so a menu destroyed without being closed through the manager also
// counts as not open.
bool ScreenManager::IsMenuOpen() const { return OpenMenu.Get() != nullptr; }

bool ScreenManager::IsOwnerInMenuMode() const {
  return GetHubLevelScriptFlag(GetOwnerHub());
}

GameWidgetBase* ScreenManager::GetRootMenuActiveScreen() const {
  const ScreenBase* root = RootMenu.Get();
  return root ? root->ActiveChild.Get() : nullptr;
}

// The active child receives the root menu's navigation events before its own current menu does, so
// this call redirects input. Passing null hands the events back to that menu; without a root menu
// the call does nothing.
void ScreenManager::SetRootMenuActiveScreen(GameWidgetBase* screen) {
  if (ScreenBase* root = RootMenu.Get()) root->ActiveChild = screen;
}

Actor* ScreenManager::GetViewObject() const { return ViewObject.Get(); }
void ScreenManager::SetViewObject(Actor* actor) { ViewObject = actor; }

// The reference is cleared even when the widget is already gone, so a second call is harmless.
void ScreenManager::RemoveExtraWidget() {
  if (Widget* widget = ExtraWidget.Get()) widget->RemoveWidgetFromParent();
  ExtraWidget = nullptr;
}

// For example, 0.4 is stored as 0.4, 1.7 as 1 and -0.3 as 0.
void ScreenManager::SetFraction(float value) {
  // A NaN fails both tests and stores 0.
  Fraction = value > 0.0f ? std::fmin(value, FractionUpperBound) : 0.0f;
}

WorldHub* ScreenManager::GetOwnerHub() const { return AsWorldHub(Owner.Get()); }

ObjectBase* ScreenManager::GetFirstPlayerControl() const {
  World* world = FindWorldOfContext(Owner.Get());
  return world ? world->GetFirstLocalPlayerControl() : nullptr;
}

// Refuses when play is already stopped by any of these means, so that a menu does not pause on top
// of another pause and later undo one it did not start. A time scale of 0.00005 counts as stopped,
// while a slow motion of 0.01 can still be paused.
bool ScreenManager::CanPauseForMenu() const {
  if (IsGamePaused(Owner.Get()) || PauseMenu.Get() || SideScreen.Get()) return false;
  if (std::fabs(GetWorldTimeScale(Owner.Get())) <= FrozenTimeScale) return false;
  return !LocalControlRefusesPause(Owner.Get());
}

// The null test comes first, so the ancestry check only sees a real class. Callers can pass an
// unset class member straight in.
ClassRecord* ScreenManager::ClassIfDerived(ClassRecord* cls, ClassRecord* base) {
  return cls && ClassDerivesFrom(cls, base) ? cls : nullptr;
}

// An unregistered name gives null, which the two widget makers accept and answer with null, so
// callers can nest the calls without a check between them.
ClassRecord* ScreenManager::FindWidgetClass(NameValue name) {
  LazyObjectReference* reference = WidgetClassMap.Find(name);
  return reference ? ResolveLazyClassReference(*reference) : nullptr;
}

// The widget is made but not put on screen; showing it is the caller's step. Before the world has
// a local player control this returns null.
Widget* ScreenManager::MakeWidgetForFirstPlayer(ClassRecord* cls) const {
  ObjectBase* control = GetFirstPlayerControl();
  return cls && control ? CreateWidgetForPlayer(cls, control) : nullptr;
}

// Tests for the owner hub rather than for a player control, which suits widgets that are not tied
// to the first player.
Widget* ScreenManager::MakeWidgetInOwnersWorld(ClassRecord* cls) const {
  WorldHub* hub = GetOwnerHub();
  return cls && hub ? CreateWidgetInOwnersWorld(cls, HubObject(hub)) : nullptr;
}

// A successful result is reused for as long as the widget lives. A failed one is stored as null,
// so the next call tries again, and an overlay that was destroyed is made anew. The cast rejects a
// registered class that is not a MenuOverlayWidget.
GameWidgetBase* ScreenManager::GetMenuOverlay() {
  if (GameWidgetBase* overlay = MenuOverlay.Get()) return overlay;
  static const NameValue name(MenuOverlayName);
  MenuOverlay = CastObject<MenuOverlayWidget>(MakeWidgetForFirstPlayer(FindWidgetClass(name)));
  return MenuOverlay.Get();
}

// Looks in MenuClassMap, which holds class pointers directly, and not in WidgetClassMap, whose
// references must be resolved first. A name registered only in the latter is not found here.
ClassRecord* ScreenManager::GetScreenClassByName() const {
  static const NameValue name(ScreenClassName);
  ClassRecord* const* cls = MenuClassMap.Find(name);
  return cls ? *cls : nullptr;
}

void ScreenManager::ShowPlayerOverlay() { SetPlayerScreenOverlayShown(Owner.Get(), true); }
void ScreenManager::HidePlayerOverlay() { SetPlayerScreenOverlayShown(Owner.Get(), false); }

// The control's menu bit is set even when the cast finds no PlayerControl to take the input mode.
void ScreenManager::SwitchInputToMenus() {
  if (auto* control = CastObject<PlayerControl>(GetFirstPlayerControl())) control->SetInputMode(InputModeRecord::UIOnly());
  SetLocalControlMenuBit(Owner.Get(), true);
}

// Undoes SwitchInputToMenus in reverse order: the menu bit goes first, then the input mode returns
// to the game.
void ScreenManager::SwitchInputToGame() {
  SetLocalControlMenuBit(Owner.Get(), false);
  if (auto* control = CastObject<PlayerControl>(GetFirstPlayerControl())) control->SetInputMode(InputModeRecord::GameOnly());
}

// Changes the overlay and the pause state only. The control's input mode and menu bit are
// untouched, so a caller that needs them switched must also call SwitchInputToMenus or
// SwitchInputToGame.
void ScreenManager::SetUiInputMode(bool pause, bool showOverlay) {
  if (showOverlay) {
    ShowPlayerOverlay();
  } else {
    HidePlayerOverlay();
  }
  SetGamePaused(Owner.Get(), pause);
}

// One message screen is reused across calls. An empty text leaves SecondText alone, so the screen
// comes up with whatever text it already holds; a caller that wants a blank message cannot get it
// by passing an empty one.
MessageMenu* ScreenManager::ShowMessageScreen(const WideText& text) {
  if (!MessageScreen.Get()) {
    static const NameValue name(MessageScreenName);
    MessageScreen = CastObject<MessageMenu>(MakeWidgetForFirstPlayer(FindWidgetClass(name)));
  }
  // Read again after the creation step, because an unregistered name, a missing control or a class
  // that is no MessageMenu leaves the member null.
  MessageMenu* message = MessageScreen.Get();
  if (!message) return nullptr;
  if (!text.IsEmpty()) message->SecondText = text;
  message->Show();
  return message;
}

// Makes a new widget on each call and keeps no reference to it, so the caller that receives it is
// the one who can remove it later.
Widget* ScreenManager::ShowConfiguredScreen() {
  Widget* screen = MakeWidgetForFirstPlayer(ClassIfDerived(ConfiguredScreenClass, Widget::StaticClass()));
  if (screen) screen->AddToScreen(kConfiguredScreenZOrder);
  return screen;
}

// The two steps are independent: the input check runs even when there was no notice screen to
// remove.
void ScreenManager::CloseNoticeScreen() {
  if (GameWidgetBase* notice = CastObject<NoticeScreenWidget>(NoticeScreen.Get())) {
    notice->RemoveWidgetFromParent();
    NoticeScreen = nullptr;
    // The root menu's active child is cleared along with the notice, so that navigation events
    // fall through to the root menu's current menu again.
    SetRootMenuActiveScreen(nullptr);
  }
  // An open menu still needs menu input, and so do the two maps tested here, where giving input to
  // the game would leave their menus without it.
  if (!OpenMenu.Get() && !IsCurrentMapOneOfTwo(Owner.Get())) SwitchInputToGame();
}

// The quoted names are what reflection knows the fields by, so renaming a C++ field does not
// require changing its string.
GW_DESCRIBE_STRUCT(ScreenContinuation, d) {
  d.Member("Link", &ScreenContinuation::Link)
      .Member("Id", &ScreenContinuation::Id)
      .Member("FunctionName", &ScreenContinuation::FunctionName)
      .Member("Target", &ScreenContinuation::Target);
}

// Not every member is listed. CameraStepCallback, PendingSelection, PopupQueue, PanelRecord,
// QueuedTexts, StartLevelTimer and PendingCallable are left out, so reflection does not see them.
// A new member that reflection must reach needs its own entry here.
GW_DESCRIBE_CLASS(ScreenManager, d) {
  // Described with the hub's class, so a stored owner of another class still loads as null.
  d.WeakMemberOfClass("Owner", &ScreenManager::Owner, WorldHubClass())
      .Member("FixedName", &ScreenManager::FixedName)
      .Member("OpenMenu", &ScreenManager::OpenMenu)
      .Member("RootMenu", &ScreenManager::RootMenu)
      .Member("PreviousScreen", &ScreenManager::PreviousScreen)
      .Member("FlightWaypoints", &ScreenManager::FlightWaypoints)
      .Member("SpareRowRef", &ScreenManager::SpareRowRef)
      .Member("SideScreenValue", &ScreenManager::SideScreenValue)
      .Member("PopupPaused", &ScreenManager::PopupPaused)
      .Member("CurrentWidget", &ScreenManager::CurrentWidget)
      .Member("SideScreen", &ScreenManager::SideScreen)
      .Member("NoticeScreen", &ScreenManager::NoticeScreen)
      .Member("NamedScreen", &ScreenManager::NamedScreen)
      .Member("TimedOverlay", &ScreenManager::TimedOverlay)
      .Member("PromptScreen", &ScreenManager::PromptScreen)
      .Member("Backdrop", &ScreenManager::Backdrop)
      .Member("MessageScreen", &ScreenManager::MessageScreen)
      .Member("ListPopup", &ScreenManager::ListPopup)
      .Member("MenuOverlay", &ScreenManager::MenuOverlay)
      .Member("OwnerFont", &ScreenManager::OwnerFont)
      .Member("OnNavigated", &ScreenManager::OnNavigated)
      .Member("OnTrackedEntrySelected", &ScreenManager::OnTrackedEntrySelected)
      .Member("FocusClassList", &ScreenManager::FocusClassList)
      .Member("ScriptEventA", &ScreenManager::ScriptEventA)
      .Member("ScriptEventB", &ScreenManager::ScriptEventB)
      .Member("SelectedTrackedEntry", &ScreenManager::SelectedTrackedEntry)
      .Member("OpenScreens", &ScreenManager::OpenScreens)
      .Member("History", &ScreenManager::History)
      .Member("Continuation", &ScreenManager::Continuation)
      .ClassMember<Widget>("SideScreenClass", &ScreenManager::SideScreenClass)
      .ClassMember<Widget>("TimedOverlayClass", &ScreenManager::TimedOverlayClass)
      .ClassMember<Widget>("BackdropClass", &ScreenManager::BackdropClass)
      .Member("SpareClassA", &ScreenManager::SpareClassA)
      .Member("SpareClassB", &ScreenManager::SpareClassB)
      .ClassMember<Widget>("ConfiguredScreenClass", &ScreenManager::ConfiguredScreenClass)
      .Member("MenuClassMap", &ScreenManager::MenuClassMap)
      .Member("WidgetClassMap", &ScreenManager::WidgetClassMap)
      .Member("TrackedEntries", &ScreenManager::TrackedEntries)
      .Member("ViewObject", &ScreenManager::ViewObject)
      .Member("PendingLevel", &ScreenManager::PendingLevel)
      .Member("TravelPending", &ScreenManager::TravelPending)
      .Member("NamedMenuFlag", &ScreenManager::NamedMenuFlag)
      .Member("MenuHoldFlag", &ScreenManager::MenuHoldFlag)
      .Member("InputBlocked", &ScreenManager::InputBlocked)
      .Member("StatusScreen", &ScreenManager::StatusScreen)
      .Member("PauseMenu", &ScreenManager::PauseMenu)
      .Member("ListPanel", &ScreenManager::ListPanel)
      .Member("StartScreen", &ScreenManager::StartScreen)
      .Member("ExtraObject", &ScreenManager::ExtraObject)
      .Member("ExtraClass", &ScreenManager::ExtraClass)
      .Member("ExtraWidget", &ScreenManager::ExtraWidget)
      .Member("Fraction", &ScreenManager::Fraction);
  // The names in braces label the parameters in declaration order, so a changed signature needs
  // its list changed too. SetUiInputMode, for instance, lists Pause before ShowOverlay. The four
  // menu keys are exposed through their parameterless wrappers, not through ToggleMenuKey with its
  // index.
  d.Function("IsMenuOpen", &ScreenManager::IsMenuOpen)
      .Function("IsOwnerInMenuMode", &ScreenManager::IsOwnerInMenuMode)
      .Function("SetFraction", &ScreenManager::SetFraction, {"Value"})
      .Function("CanPauseForMenu", &ScreenManager::CanPauseForMenu)
      .Function("SetUiInputMode", &ScreenManager::SetUiInputMode, {"Pause", "ShowOverlay"})
      .Function("ShowMessageScreen", &ScreenManager::ShowMessageScreen, {"Text"})
      .Function("CloseNoticeScreen", &ScreenManager::CloseNoticeScreen)
      .Function("ShowNoticeScreenWithMode", &ScreenManager::ShowNoticeScreenWithMode, {"Mode"})
      .Function("NavigateTo", &ScreenManager::NavigateTo, {"ScreenClass"})
      .Function("ToggleMenu", &ScreenManager::ToggleMenu, {"MenuClass"})
      .Function("CloseAllScreens", &ScreenManager::CloseAllScreens)
      .Function("SetPauseMenuOpen", &ScreenManager::SetPauseMenuOpen, {"Open"})
      .Function("SetNamedMenuOpen", &ScreenManager::SetNamedMenuOpen, {"Open", "Flag"})
      .Function("SwitchNamedMenus", &ScreenManager::SwitchNamedMenus)
      .Function("IsNothingBlocking", &ScreenManager::IsNothingBlocking)
      .Function("HandleEscapeKey", &ScreenManager::HandleEscapeKey)
      .Function("ToggleMenuKeyA", &ScreenManager::ToggleMenuKeyA)
      .Function("ToggleMenuKeyB", &ScreenManager::ToggleMenuKeyB)
      .Function("ToggleMenuKeyC", &ScreenManager::ToggleMenuKeyC)
      .Function("ToggleMenuKeyD", &ScreenManager::ToggleMenuKeyD)
      .Function("TogglePauseKey", &ScreenManager::TogglePauseKey)
      .Function("RouteConfirmAction", &ScreenManager::RouteConfirmAction)
      .Function("RouteBackAction", &ScreenManager::RouteBackAction)
      .Function("RoutePrimaryNegative", &ScreenManager::RoutePrimaryNegative, {"Released"})
      .Function("RoutePrimaryPositive", &ScreenManager::RoutePrimaryPositive, {"Released"})
      .Function("RouteSecondaryNegative", &ScreenManager::RouteSecondaryNegative, {"Released"})
      .Function("RouteSecondaryPositive", &ScreenManager::RouteSecondaryPositive, {"Released"})
      .Function("HandleBackInOpenMenu", &ScreenManager::HandleBackInOpenMenu)
      .Function("SetStatusScreenVisible", &ScreenManager::SetStatusScreenVisible, {"Visible"})
      .Function("ShowOpenScreens", &ScreenManager::ShowOpenScreens)
      .Function("ShowCameraStep", &ScreenManager::ShowCameraStep, {"Progress"})
      .Function("CollectTrackedEntries", &ScreenManager::CollectTrackedEntries)
      .Function("CommitPendingSelection", &ScreenManager::CommitPendingSelection, {"Level"})
      .Function("TickTravelFlight", &ScreenManager::TickTravelFlight, {"DeltaSeconds"})
      .Function("OnListPopupText", &ScreenManager::OnListPopupText, {"Text"});
}
