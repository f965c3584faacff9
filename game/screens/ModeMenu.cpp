/*
 * Drives the start of play from a menu mode and moves the selection in a field of floating items.
 * Answers are broadcast by a state object shared through the hub; a listening menu passes them
 * back to that state, takes the resulting mode, and on the play mode asks for a start, which ends
 * in a platform query or in travel to the configured level. StartPlay reaches the same request
 * without changing the mode. The item field is separate: clicks and direction keys both end in
 * SelectItem, which retargets the old and new items.
 */
#include "game/screens/ModeMenu.h"

#include "game/central/CentralAccess.h"
#include "game/framework/OptionRow.h"
#include "game/screens/ScreenManager.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"

// The fixed name under the hub serves as the key: later calls for the same hub find the first
// object, so its menus share one state and one handler list.
MenuPlayState* MenuPlayState::ForHub(ObjectBase* hub) {
  if (!hub) return nullptr;
  static const NameValue name(kObjectName);
  if (auto* found = CastObject<MenuPlayState>(FindObjectByName(name, hub, MenuPlayState::StaticClass()))) return found;
  auto* state = CreateObject<MenuPlayState>(hub, name);
  if (state) state->Hub = hub;
  return state;
}

void MenuPlayState::Answer(int32_t answer, int32_t kind) {
  // Handlers bound by name receive this block as their arguments, so its fields must keep the
  // order and types of OnAnswer's parameters.
  struct {
    int32_t answer;
    int32_t kind;
  } parameters{answer, kind};
  BroadcastNamedBindings(AnswerHandlers, &parameters);
}

// Builds a fresh request on each call, so the answer follows the level configured at that moment.
bool MenuPlayState::IsReady() const { return !MakeStartRequest().Level.IsNone(); }

PlayStartRequest MenuPlayState::MakeStartRequest() const {
  PlayStartRequest request;
  if (ScreenManager* manager = GetScreenManagerOfHubObject(Hub.Get())) request.Level = GetConfiguredLevelName(manager);
  return request;
}

MenuPlayState* ModeMenu::GetPlayState() {
  if (!Hub) Hub = GetWorldHubObject(this);
  return MenuPlayState::ForHub(Hub.Get());
}

void ModeMenu::ApplyModeRule() {
  // Modes 0, 4 and 5 are the ones that drop the active entry; mode 6, for example, selects the
  // first entry when none is active.
  const bool keepsEntry = Mode == 1 || Mode == 2 || Mode == 3 || Mode > 5;
  if (keepsEntry) {
    if (!ActiveEntry.Get() && Entries.Num() > 0) SelectEntry(Entries[0].Get());
  } else if (OptionRow* active = ActiveEntry.Get()) {
    OptionRow::FireEntryDeselectedEvent.Raise(active);
    ActiveEntry = nullptr;
  }
}

void ModeMenu::SetMenuMode(uint8_t mode) {
  // Repeating the current mode raises no event and requests no second start.
  if (mode == Mode) return;
  const uint8_t old = Mode;
  // Stored before the two calls below, since ApplyModeRule reads Mode and listeners should find
  // the new value.
  Mode = mode;
  ApplyModeRule();
  ModeChangedEvent.Raise(this, mode, old);
  if (mode != MenuPlayState::kPlayMode) return;
  MenuPlayState* state = GetPlayState();
  if (!state || !state->IsReady()) {
    if (ScreenManager* manager = GetScreenManager()) manager->CloseNoticeScreen();
    return;
  }
  state->SetModeTwo(Mode == 2);
  RequestStart(state);
}

void ModeMenu::OnShown() {
  GameWidgetBaseTwo::OnShown();
  if (MenuPlayState* state = GetPlayState()) {
    static const NameValue handler = HandlerNameOf(u"ModeMenu::OnAnswer");
    // The unique add keeps a single binding however often the menu is shown, so one answer is not
    // handled twice.
    AddUniqueDynamicBinding(state->AnswerHandlers, this, handler);
  }
  ApplyModeRule();
}

void ModeMenu::OnAnswer(int32_t answer, int32_t kind) {
  if (kind != 1 || !Listen) return;
  MenuPlayState* state = GetPlayState();
  if (!state) return;
  // The answer goes in before the play mode is read, so that the mode can reflect it.
  state->ReceiveAnswer(answer);
  SetMenuMode(state->GetPlayMode());
}

void ModeMenu::OnStartRequested() { SetMenuMode(MenuPlayState::kPlayMode); }

void ModeMenu::StartPlay() {
  if (!Hub) Hub = GetWorldHubObject(this);
  ObjectBase* hub = Hub.Get();
  if (!hub) return;
  // The catalogue is created before the request is made, so it is in place when travel begins.
  CreateProgressCatalogOfHubObject(hub);
  MenuPlayState* state = GetPlayState();
  if (!state) return;
  state->SetModeTwo(Mode == 2);
  RequestStart(state);
}

void ModeMenu::RequestStart(MenuPlayState* state) {
  const PlayStartRequest request = state->MakeStartRequest();
  ObjectBase* hub = Hub.Get();
  // A request that needs the query stops here; this call does not travel afterwards.
  if (request.NeedsPlatformQuery) {
    QueryPlatformServiceForHubObject(hub, 0);
    return;
  }
  // The hub's start of play with the request: travel to the request's level.
  if (hub && !request.Level.IsNone()) TravelToLevelNamed(hub, request.Level, true);
}

// A null item only puts the previous one back to rest and leaves nothing current. Selecting the
// current item again takes the first branch, so it is retargeted to the front and not randomised.
void ItemFieldWidget::SelectItem(TunedPanelWidget* item) {
  TunedPanelWidget* previous = CurrentItem.Get();
  for (const WeakObjectPtr<TunedPanelWidget>& weak : Items) {
    TunedPanelWidget* each = weak.Get();
    if (!each) continue;
    if (each == item) {
      each->MaxSeekForce = kSelectedSpeed;
      each->MaxSeparationForce = kSelectedAcceleration;
      // The anchor's screen position is the base when there is one, otherwise the item's present
      // target. With a PositionScale of 2 and an anchor at (30, 10), the target becomes (60, 20).
      const GameWidgetBase* home = each->AnchorSource.Get();
      const float x = home ? home->ScreenPosition.X : each->Target.x;
      const float y = home ? home->ScreenPosition.Y : each->Target.y;
      each->Target = {each->PositionScale * x, each->PositionScale * y, each->DepthScale * kFrontDepthFactor};
    } else if (each == previous) {
      each->RandomiseTarget();
      each->MaxSeparationForce = kRestingAcceleration;
      each->MaxSeekForce = kRestingSpeed;
    }
  }
  CurrentItem = item;
}

// A widget that is not a TunedPanelWidget casts to null, which clears the selection.
void ItemFieldWidget::OnItemClicked(Widget* widget) { SelectItem(CastObject<TunedPanelWidget>(widget)); }

// Acts on the press alone, so one key stroke moves the selection once; the two handlers below do
// the same.
void ItemFieldWidget::HandlePrimaryNegative(bool released) {
  if (!released) SelectItem(FindItemInDirection({-1.0f, 0.0f}));
}
void ItemFieldWidget::HandlePrimaryPositive(bool released) {
  if (!released) SelectItem(FindItemInDirection({1.0f, 0.0f}));
}
void ItemFieldWidget::HandleSecondaryPositive(bool released) {
  if (!released) SelectItem(FindItemInDirection({0.0f, -1.0f}));
}

GW_DESCRIBE_CLASS(MenuPlayState, d) { d.Member("LastAnswer", &MenuPlayState::LastAnswer).Member("ModeTwo", &MenuPlayState::ModeTwo); }

GW_DESCRIBE_CLASS(ModeMenu, d) {
  d.Member("Mode", &ModeMenu::Mode).Member("Listen", &ModeMenu::Listen);
  d.Event(ModeMenu::ModeChangedEvent);
  d.Function("SetMenuMode", &ModeMenu::SetMenuMode, {"Mode"})
      .Function("OnAnswer", &ModeMenu::OnAnswer, {"Answer", "Kind"})
      .Function("OnStartRequested", &ModeMenu::OnStartRequested)
      .Function("StartPlay", &ModeMenu::StartPlay);
}

GW_DESCRIBE_CLASS(ItemFieldWidget, d) {
  d.Function("SelectItem", &ItemFieldWidget::SelectItem, {"Item"}).Function("OnItemClicked", &ItemFieldWidget::OnItemClicked, {"Widget"});
  d.Event(GameWidgetBase::FirePrimaryNegativeEvent, &ItemFieldWidget::HandlePrimaryNegative)
      .Event(GameWidgetBase::FirePrimaryPositiveEvent, &ItemFieldWidget::HandlePrimaryPositive)
      .Event(GameWidgetBase::FireSecondaryPositiveEvent, &ItemFieldWidget::HandleSecondaryPositive);
}
