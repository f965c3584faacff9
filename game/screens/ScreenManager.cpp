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

// The hub while it is usable, else null (the manager holds its hub by a plain pointer).
WorldHub* LiveHub(WorldHub* hub) { return LiveWidget(HubObject(hub)) ? hub : nullptr; }

// The diagnostic lines of the frame step: one on-screen line per history screen under keys from
// this base (our choice), so each frame replaces the last frame's lines instead of adding more.
constexpr int32_t kHistoryLineKeyBase = 7100;
constexpr uint32_t kDiagnosticColour = 0xFF808080u;
const float kDiagnosticTextScale[2] = {1.0f, 1.0f};

// The configured screen's z-order.
constexpr int32_t kConfiguredScreenZOrder = 10;

WideText ClassNameText(const ObjectBase* object) {
  const ClassRecord* cls = object ? object->GetClass() : nullptr;
  return cls ? cls->name.ToText() : WideText();
}

}  // namespace

ScreenManager::ScreenManager() : FixedName(FixedNameText) {}

ObjectBase* ScreenManager::AttachService(WorldHub* hub) {
  Owner = hub;
  return this;
}

void ScreenManager::DetachService() { Owner = nullptr; }

void ScreenManager::Tick(float deltaSeconds) {
  if (EngineObject* engine = GetEngineObject(); engine && AreScreenMessagesEnabled()) {
    for (int32_t i = 0; i < History.Num(); ++i)
      engine->AddOnScreenMessage(kHistoryLineKeyBase + i, 0.0f, kDiagnosticColour, ClassNameText(LiveWidget(History[i])),
                                 true, kDiagnosticTextScale);
  }
  // Popups neither age nor fade while a side screen is shown.
  if (LiveWidget(SideScreen)) return;
  float step = deltaSeconds;
  if (std::fabs(GetWorldTimeScale(HubObject(Owner))) <= FrozenTimeScale) step = static_cast<float>(GetDeltaSeconds());
  AgePopups(step);
}

bool ScreenManager::HasAnyCompletionMatch() const {
  const CompletionStats* stats = GetHubCompletionStats(LiveHub(Owner));
  return stats && stats->HasAnyCategoryMatch();
}

bool ScreenManager::HasCompletionCategoryMatch(uint8_t category) const {
  const CompletionStats* stats = GetHubCompletionStats(LiveHub(Owner));
  DynamicArray<CompletionEntry> found;
  return stats && stats->FindCategoryEntries(found, category);
}

DynamicArray<DisplayText> ScreenManager::GetProgressEntryLabels() const {
  DynamicArray<DisplayText> labels;
  GameStateManager* state = GetHubGameStateManager(LiveHub(Owner));
  const GameSaveData* save = state ? state->GetSaveData() : nullptr;
  if (!save) return labels;
  const ProgressCatalog* catalog = AsProgressCatalog(GetHubProgressCatalogObject(Owner));
  if (!catalog) return labels;
  TwoTrackProgressRecord progress = save->TrackProgress;
  for (const NameValue& object : GetTrackObjectListA(progress)) {
    DisplayText label;
    BuildCatalogEntryLabel(catalog, label, object);
    if (!label.IsEmpty()) labels.Add(label);
  }
  return labels;
}

bool ScreenManager::IsMenuOpen() const { return LiveWidget(OpenMenu) != nullptr; }

bool ScreenManager::IsOwnerInMenuMode() const {
  return GetHubLevelScriptFlag(LiveHub(Owner));
}

GameWidgetBase* ScreenManager::GetRootMenuActiveScreen() const {
  const ScreenBase* root = LiveWidget(RootMenu);
  return root ? root->ActiveChild.Get() : nullptr;
}

void ScreenManager::SetRootMenuActiveScreen(GameWidgetBase* screen) {
  if (ScreenBase* root = LiveWidget(RootMenu)) root->ActiveChild = screen;
}

void ScreenManager::RemoveExtraWidget() {
  if (!ExtraWidget) return;
  if (Widget* widget = LiveWidget(ExtraWidget)) widget->RemoveWidgetFromParent();
  ExtraWidget = nullptr;
}

void ScreenManager::SetFraction(float value) {
  // A NaN fails both tests and stores 0.
  Fraction = value > 0.0f ? std::fmin(value, FractionUpperBound) : 0.0f;
}

ObjectBase* ScreenManager::GetFirstPlayerControl() const {
  World* world = FindWorldOfContext(LiveWidget(HubObject(Owner)));
  return world ? world->GetFirstLocalPlayerControl() : nullptr;
}

bool ScreenManager::CanPauseForMenu() const {
  if (IsGamePaused(HubObject(Owner)) || LiveWidget(PauseMenu) || LiveWidget(SideScreen)) return false;
  if (std::fabs(GetWorldTimeScale(HubObject(Owner))) <= FrozenTimeScale) return false;
  return !LocalControlRefusesPause(HubObject(Owner));
}

ClassRecord* ScreenManager::ClassIfDerived(ClassRecord* cls, ClassRecord* base) {
  return cls && ClassDerivesFrom(cls, base) ? cls : nullptr;
}

ClassRecord* ScreenManager::FindWidgetClass(NameValue name) {
  LazyObjectReference* reference = WidgetClassMap.Find(name);
  return reference ? ResolveLazyClassReference(*reference) : nullptr;
}

Widget* ScreenManager::MakeWidgetForFirstPlayer(ClassRecord* cls) const {
  ObjectBase* control = GetFirstPlayerControl();
  return cls && control ? CreateWidgetForPlayer(cls, control) : nullptr;
}

Widget* ScreenManager::MakeWidgetInOwnersWorld(ClassRecord* cls) const {
  WorldHub* hub = LiveHub(Owner);
  return cls && hub ? CreateWidgetInOwnersWorld(cls, HubObject(hub)) : nullptr;
}

GameWidgetBase* ScreenManager::GetMenuOverlay() {
  if (GameWidgetBase* overlay = MenuOverlay.Get()) return overlay;
  static const NameValue name(MenuOverlayName);
  MenuOverlay = CastObject<MenuOverlayWidget>(MakeWidgetForFirstPlayer(FindWidgetClass(name)));
  return MenuOverlay.Get();
}

ClassRecord* ScreenManager::GetScreenClassByName() const {
  static const NameValue name(ScreenClassName);
  ClassRecord* const* cls = MenuClassMap.Find(name);
  return cls ? *cls : nullptr;
}

void ScreenManager::ShowPlayerOverlay() { SetPlayerScreenOverlayShown(HubObject(Owner), true); }
void ScreenManager::HidePlayerOverlay() { SetPlayerScreenOverlayShown(HubObject(Owner), false); }

void ScreenManager::SwitchInputToMenus() {
  if (auto* control = CastObject<PlayerControl>(GetFirstPlayerControl())) control->SetInputMode(InputModeRecord::UIOnly());
  SetLocalControlMenuBit(HubObject(Owner), true);
}

void ScreenManager::SwitchInputToGame() {
  SetLocalControlMenuBit(HubObject(Owner), false);
  if (auto* control = CastObject<PlayerControl>(GetFirstPlayerControl())) control->SetInputMode(InputModeRecord::GameOnly());
}

void ScreenManager::SetUiInputMode(bool pause, bool showOverlay) {
  if (showOverlay) {
    ShowPlayerOverlay();
  } else {
    HidePlayerOverlay();
  }
  SetGamePaused(HubObject(Owner), pause);
}

MessageMenu* ScreenManager::ShowMessageScreen(const WideText& text) {
  if (!LiveWidget(MessageScreen)) {
    static const NameValue name(MessageScreenName);
    MessageScreen = CastObject<MessageMenu>(MakeWidgetForFirstPlayer(FindWidgetClass(name)));
  }
  if (!MessageScreen) return nullptr;
  if (!text.IsEmpty()) MessageScreen->SecondText = text;
  MessageScreen->Show();
  return MessageScreen;
}

Widget* ScreenManager::ShowConfiguredScreen() {
  Widget* screen = MakeWidgetForFirstPlayer(ClassIfDerived(ConfiguredScreenClass, Widget::StaticClass()));
  if (screen) screen->AddToScreen(kConfiguredScreenZOrder);
  return screen;
}

void ScreenManager::CloseNoticeScreen() {
  if (GameWidgetBase* notice = CastObject<NoticeScreenWidget>(LiveWidget(NoticeScreen))) {
    notice->RemoveWidgetFromParent();
    NoticeScreen = nullptr;
    SetRootMenuActiveScreen(nullptr);
  }
  if (!LiveWidget(OpenMenu) && !IsCurrentMapOneOfTwo(HubObject(Owner))) SwitchInputToGame();
}

GW_DESCRIBE_STRUCT(ScreenContinuation, d) {
  d.Member("Link", &ScreenContinuation::Link)
      .Member("Id", &ScreenContinuation::Id)
      .Member("FunctionName", &ScreenContinuation::FunctionName)
      .Member("Target", &ScreenContinuation::Target);
}

GW_DESCRIBE_DECLARED_CLASS_POINTER(WorldHub, WorldHubClass);

GW_DESCRIBE_CLASS(ScreenManager, d) {
  d.Member("Owner", &ScreenManager::Owner)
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
  d.Function("IsMenuOpen", &ScreenManager::IsMenuOpen)
      .Function("IsOwnerInMenuMode", &ScreenManager::IsOwnerInMenuMode)
      .Function("SetFraction", &ScreenManager::SetFraction, {"Value"})
      .Function("CanPauseForMenu", &ScreenManager::CanPauseForMenu)
      .Function("SetUiInputMode", &ScreenManager::SetUiInputMode, {"Pause", "ShowOverlay"})
      .Function("ShowMessageScreen", &ScreenManager::ShowMessageScreen, {"Text"})
      .Function("CloseNoticeScreen", &ScreenManager::CloseNoticeScreen)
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
      .Function("ShowOpenScreens", &ScreenManager::ShowOpenScreens);
}
