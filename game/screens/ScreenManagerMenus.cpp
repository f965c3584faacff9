// The screen manager's menus: navigation with its history, the in-game menu toggle with pause and
// input, the pause and named menus, the blocking test, escape and the menu keys, and the routing
// of menu input to the screen that should receive it.
#include "game/screens/ScreenManager.h"

#include "game/central/CentralAccess.h"
#include "game/framework/GameWidgetBase.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "game/framework/OptionRow.h"
#include "game/screens/BlockingChildWidget.h"
#include "game/screens/CategoryDataScreen.h"
#include "game/screens/FixedViewScreen.h"
#include "game/screens/ListPopupWidget.h"
#include "game/framework/MessageMenu.h"
#include "game/screens/ModalMenuScreen.h"
#include "game/screens/NamedMenuScreen.h"
#include "game/screens/NoticeScreenWidget.h"
#include "game/screens/PauseMenuWidget.h"
#include "game/screens/ScreenVariantC.h"
#include "game/screens/ScreenBase.h"
#include "game/screens/TransientMenuScreen.h"
#include "game/screens/UnlockTreeScreen.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "runtime/object/Objects.h"
#include "runtime/ui/Widget.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/World.h"
#include "runtime/world/WorldQueries.h"

namespace {

// The pause menu's z-order.
constexpr int32_t kPauseMenuZOrder = 10;

bool IsExactly(const ObjectBase* object, const ClassRecord* cls) { return object && object->GetClass() == cls; }

// Takes a screen off the screen and marks it hidden, so that shown and visible agree: a screen
// met again (the named menu is kept and reused) is then shown again by navigation.
void TakeOffScreen(Widget* screen) {
  screen->RemoveWidgetFromParent();
  screen->SetVisibility(WidgetVisibility_Collapsed);
}

}  // namespace

ClassRecord* ScreenManager::FindMenuClass(NameValue name) const {
  ClassRecord* const* cls = MenuClassMap.Find(name);
  return cls ? *cls : nullptr;
}

ScreenBase* ScreenManager::FindOrCreateScreen(ClassRecord* screenClass, ScreenBase* rootMenu) {
  if (!ClassIfDerived(screenClass, ScreenBase::StaticClass())) return nullptr;
  ScreenBase* screen = nullptr;
  for (const WeakObjectPtr<ScreenBase>& held : OpenScreens)
    if (ScreenBase* open = held.Get(); open && IsExactly(open, screenClass)) {
      screen = open;
      break;
    }
  // A new screen appends itself to OpenScreens when it is initialised.
  if (!screen) screen = CastObject<ScreenBase>(MakeWidgetInOwnersWorld(screenClass));
  if (screen && !screen->ParentWidget.Get() && rootMenu) AdoptFromMenuEntries(screen, rootMenu);
  return screen;
}

void ScreenManager::AdoptFromMenuEntries(ScreenBase* screen, ScreenBase* rootMenu) {
  ClassRecord* const screenClass = screen->GetClass();
  // Visited screens end the climb: a parent chain that loops must not hang navigation.
  DynamicArray<ScreenBase*> visited;
  for (ScreenBase* scanned = rootMenu; scanned && visited.Find(scanned) < 0;
       scanned = CastObject<ScreenBase>(scanned->ParentWidget.Get())) {
    visited.Add(scanned);
    if (scanned == screen) continue;  // a screen is never its own parent
    for (const WeakObjectPtr<GameWidgetBase>& held : scanned->Menus) {
      auto* menu = CastObject<GameWidgetBaseTwo>(held.Get());
      if (!menu) continue;
      for (const WeakObjectPtr<OptionRow>& entry : menu->Entries) {
        OptionRow* row = entry.Get();
        if (!row || ClassIfDerived(row->ScreenClassToOpen, ScreenBase::StaticClass()) != screenClass) continue;
        // The farthest ancestor that leads to the class ends as the parent.
        screen->ParentWidget = scanned;
        bool listed = false;
        for (const WeakObjectPtr<GameWidgetBase>& child : scanned->ChildWidgets) listed = listed || child.Get() == screen;
        if (!listed) scanned->ChildWidgets.Add(screen);
        break;  // on with the next menu
      }
    }
  }
}

ScreenBase* ScreenManager::NavigateTo(ClassRecord* screenClass) {
  ScreenBase* screen = FindOrCreateScreen(screenClass, RootMenu.Get());
  return screen ? NavigateToScreen(screen) : nullptr;
}

ScreenBase* ScreenManager::NavigateToScreen(ScreenBase* screen) {
  // Entries that were freed meanwhile leave the history first.
  for (int32_t i = History.Num() - 1; i >= 0; --i)
    if (!History[i].Get()) History.RemoveAt(i);
  const int32_t index = History.Find(screen);
  int32_t cut = -1;  // none
  if (index >= 0 && index == History.Num() - 1) {
    // The top again with an entry below: going back to that entry. It is taken as it stands, not
    // found again by its class: two screens of one class in the history (one closed by class and
    // made anew) would otherwise send the navigation back to the top for ever.
    if (index > 0) return NavigateToScreen(History[index - 1].Get());
    cut = -1;
  } else if (index >= 0) {
    cut = index;
  } else {
    cut = screen->ParentWidget && screen->ParentWidget == RootMenu ? -1 : 0;
  }
  for (const WeakObjectPtr<ScreenBase>& entry : History)
    if (ScreenBase* live = entry.Get(); live && live->IsVisible()) live->FireScreenDeactivatedEvent();
  const bool fixedView = ClassChainTest(RootMenu.Get(), FixedViewScreen::StaticClass()) ||
                         ClassChainTest(screen, FixedViewScreen::StaticClass());
  if (cut >= 0) {
    for (int32_t position = History.Num() - 1; position >= cut; --position) {
      if (position > 0) {
        PreviousScreen = History.Last();
        History.RemoveAt(History.Num() - 1);
      } else {
        PreviousScreen = History[0];
      }
    }
  }
  RootMenu = screen;
  if (History.Find(screen) < 0) History.Add(screen);
  if (!screen->IsVisible()) screen->ShowWithFade(NavigateFadeSeconds);
  ClassRecord* screenClass = screen->GetClass();
  BroadcastNamedBindings(OnNavigated, &screenClass);
  if (fixedView) return screen;
  if (GameWidgetBase* current = screen->CurrentMenu.Get()) {
    FocusClassList.Empty();
    FocusClassList.Add(current->GetClass());
    ScreenBase* open = OpenMenu.Get();
    if (screen != open && PreviousScreen && PreviousScreen != open && open) {
      GameWidgetBase* menu = open->CurrentMenu ? open->CurrentMenu.Get() : open->PreviousMenu.Get();
      ClassRecord* cls = menu ? menu->GetClass() : nullptr;
      if (FocusClassList.Find(cls) < 0) FocusClassList.Add(cls);
    }
    // The camera goes to the last class first; the rest are its later legs.
    ClassRecord* first = FocusClassList.Last();
    FocusClassList.RemoveAt(FocusClassList.Num() - 1);
    SelectTrackedEntry(first, NameValue());
  }
  return screen;
}

bool ScreenManager::ToggleMenu(ClassRecord* menuClass) {
  if (ClassChainTest(OpenMenu.Get(), TransientMenuScreen::StaticClass())) {
    CloseAllScreens();
    OpenMenu = nullptr;
  }
  if (ScreenBase* open = OpenMenu.Get()) {
    if (MessageMenu* message = MessageScreen.Get(); message && message->ToolkitStateQuery(0)) {
      message->FireScreenDeactivatedEvent();
      message->Answer(false);  // answered as cancelled
      return true;
    }
    if (open != RootMenu) {
      NavigateTo(open->GetClass());
      if (MessageMenu* message = MessageScreen.Get(); message && message->ToolkitStateQuery(0)) return true;
    }
    if (ScreenBase* root = RootMenu.Get()) root->FireScreenDeactivatedEvent();
    // A list popup with items keeps the input in the menus and the overlay up.
    const ListPopupWidget* list = CastObject<ListPopupWidget>(ListPopup.Get());
    const bool listUp = list && list->Items.Num() > 0;
    if (!listUp) SwitchInputToGame();
    GameWidgetBase* prompt = PromptScreen.Get();
    if (IsGamePaused(Owner.Get()) && (!prompt || !prompt->IsVisible())) {
      SetGamePaused(Owner.Get(), false);
      if (NamedBindingList* resumed = GetProgramResumeHandlers()) BroadcastNamedBindings(*resumed, nullptr);
    }
    CloseAllScreens();
    OpenMenu = nullptr;
    if (!listUp) HidePlayerOverlay();
    return false;
  }
  if (!CanPauseForMenu()) return false;
  ShowPlayerOverlay();
  SetGamePaused(Owner.Get(), true);
  OpenMenu = NavigateTo(menuClass);
  Tick(ToggleTickSeconds);
  SwitchInputToMenus();
  return true;
}

namespace {
// Each screen, then its menus, gets its restore step.
void RestoreOpenScreens(const DynamicArray<WeakObjectPtr<ScreenBase>>& screens) {
  for (const WeakObjectPtr<ScreenBase>& screen : screens) {
    ScreenBase* live = screen.Get();
    if (!live) continue;
    live->RestoreStep();
    const DynamicArray<WeakObjectPtr<GameWidgetBase>> menus = live->Menus;
    for (const WeakObjectPtr<GameWidgetBase>& menu : menus)
      if (GameWidgetBase* m = menu.Get()) m->RestoreStep();
  }
}
}  // namespace

void ScreenManager::CloseAllScreens() {
  const DynamicArray<WeakObjectPtr<ScreenBase>> screens = OpenScreens;
  RestoreOpenScreens(screens);
  for (const WeakObjectPtr<ScreenBase>& screen : screens)
    if (ScreenBase* live = screen.Get()) TakeOffScreen(live);
  RemoveExtraWidget();
  OpenScreens.Empty();
  OpenMenu = nullptr;
  RootMenu = nullptr;
  PreviousScreen = nullptr;
  History.Empty();
  if (GameWidgetBase* overlay = MenuOverlay.Get()) overlay->RemoveWidgetFromParent();
  MenuOverlay = nullptr;
  PopupPaused = 0;
}

bool ScreenManager::CloseScreenOfClass(ClassRecord* screenClass) {
  if (!ClassIfDerived(screenClass, ScreenBase::StaticClass())) return false;
  ScreenBase* found = nullptr;
  for (const WeakObjectPtr<ScreenBase>& screen : OpenScreens) {
    ScreenBase* live = screen.Get();
    if (!live) continue;
    if (IsExactly(live->ParentWidget.Get(), screenClass)) live->ParentWidget = nullptr;
    if (IsExactly(live, screenClass)) found = live;
  }
  if (!found) return false;
  TakeOffScreen(found);
  for (int32_t i = OpenScreens.Num() - 1; i >= 0; --i)
    if (OpenScreens[i] == found) OpenScreens.RemoveAt(i);
  return true;
}

GameWidgetBase* ScreenManager::SetPauseMenuOpen(bool open) {
  if (open) {
    if (PauseMenu.Get() || !CanPauseForMenu()) return PauseMenu.Get();
    static const NameValue name(PauseMenuName);
    auto* menu = CastObject<PauseMenuWidget>(MakeWidgetInOwnersWorld(FindWidgetClass(name)));
    PauseMenu = menu;
    if (!menu) return nullptr;
    menu->AddToScreen(kPauseMenuZOrder);
    ShowPlayerOverlay();
    SetGamePaused(Owner.Get(), true);
    return menu;
  }
  if (GameWidgetBase* menu = PauseMenu.Get()) {
    menu->RemoveWidgetFromParent();
    PauseMenu = nullptr;
    HidePlayerOverlay();
    SetGamePaused(Owner.Get(), false);
  }
  PauseMenu = nullptr;
  return nullptr;
}

ScreenBase* ScreenManager::SetNamedMenuOpen(bool open, bool flag) {
  NamedMenuFlag = flag ? 1 : 0;
  if (ScreenBase* named = NamedScreen.Get()) {
    if (open == named->IsVisible()) return named;
    if (!open) {
      CloseAllScreens();
      OpenMenu = nullptr;
      HidePlayerOverlay();
      SetGamePaused(Owner.Get(), false);
      return named;
    }
  }
  static const NameValue name(NamedMenuName);
  // The named menu, once made, is reused: it joins the open screens again when a close took it
  // out of them, so the navigation finds it instead of making another one.
  ClassRecord* namedClass = FindMenuClass(name);
  if (ScreenBase* named = NamedScreen.Get(); named && IsExactly(named, namedClass) && OpenScreens.Find(named) < 0)
    OpenScreens.Add(named);
  ScreenBase* named = CastObject<NamedMenuScreen>(NavigateTo(namedClass));
  NamedScreen = named;
  SetGamePaused(Owner.Get(), true);
  ShowPlayerOverlay();
  return named;
}

void ScreenManager::OpenFixedNamedMenu() {
  if (OpenMenu.Get()) {
    CloseAllScreens();
    OpenMenu = nullptr;
  }
  static const NameValue name(FixedNamedMenuName);
  OpenMenu = NavigateTo(FindMenuClass(name));
  // The menu takes the player's input as a menu opened by its key does, so its rows answer the
  // arrows and Enter.
  if (OpenMenu.Get()) {
    ShowPlayerOverlay();
    SwitchInputToMenus();
  }
}

bool ScreenManager::IsNothingBlocking() const {
  if (InputBlocked) return false;
  if (PromptScreen.Get() || SideScreen.Get() || NoticeScreen.Get()) return false;
  if (GameWidgetBase* list = ListPopup.Get(); list && list->IsVisible()) return false;
  if (IsOwnerInMenuMode()) return false;
  if (LocalPlayerControl* control = GetLocalPlayerControl(Owner.Get());
      control && (!IsControlFollowingOwnCharacter(control) || IsControlMenuBlocked(control)))
    return false;
  if (ClassChainTest(GetRootMenuActiveScreen(), BlockingChildWidget::StaticClass())) return false;
  return !ClassChainTest(OpenMenu.Get(), ModalMenuScreen::StaticClass());
}

bool ScreenManager::HandleEscapeKey() {
  LocalPlayerControl* control = GetLocalPlayerControl(Owner.Get());
  if (InputBlocked || SideScreen.Get() || IsControlMenuBlocked(control)) return false;
  ScreenBase* open = OpenMenu.Get();
  if (ClassChainTest(open, ModalMenuScreen::StaticClass())) {
    if (open != RootMenu) return true;
  } else if (ClassChainTest(open, CategoryDataScreen::StaticClass())) {
    // Back out of the category's child first; with none, escape closes the menu as usual.
    const ScreenBase* root = RootMenu.Get();
    if (root && root->ActiveChild.Get()) return RouteBackAction();
  } else if (ClassChainTest(open, UnlockTreeScreen::StaticClass()) || ClassChainTest(open, NoticeScreenWidget::StaticClass())) {
    return RouteBackAction();
  }
  static const NameValue name(EscapeMenuName);
  return ToggleMenu(FindMenuClass(name));
}

bool ScreenManager::ToggleMenuKey(int32_t index) {
  if (index < 0 || index > 3) return false;
  if (index == 3) {
    GameStateManager* state = GetHubGameStateManager(GetOwnerHub());
    const GameSaveData* save = state ? state->GetSaveData() : nullptr;
    if (save && save->TrackProgress.ActiveTrack != 0) return true;
  }
  if (!IsNothingBlocking()) return false;
  if (HandleBackInOpenMenu()) return true;
  if (index == 0 || index == 2) {
    World* world = FindWorldOfContext(Owner.Get());
    if (world && AsRunRules(world->GetRulesObject())) return true;
  }
  static const NameValue names[4] = {NameValue(MenuKeyNames[0]), NameValue(MenuKeyNames[1]), NameValue(MenuKeyNames[2]),
                                     NameValue(MenuKeyNames[3])};
  return ToggleMenu(FindMenuClass(names[index]));
}

bool ScreenManager::IsPauseMenuOpen() const { return PauseMenu.Get() != nullptr; }

bool ScreenManager::TogglePauseKey() {
  if (!IsNothingBlocking() || HandleBackInOpenMenu()) return false;
  SetPauseMenuOpen(!PauseMenu.Get());
  return true;
}

bool ScreenManager::HandleBackInOpenMenu() {
  // Only the unlock tree claims the back action: to answer its question, or while it still has
  // steps to lead the player through.
  auto* tree = CastObject<UnlockTreeScreen>(OpenMenu.Get());
  if (!tree) return false;
  if (GameWidgetBase::QueryOpenMenuBackEvent.Raise(tree)) {
    GameWidgetBase::FireBackEvent.Raise(tree);
    return true;
  }
  return tree->Steps.Num() > 0;
}

ScreenBase* ScreenManager::ShowStartScreen(float fadeSeconds) {
  CloseAllScreens();
  const std::u16string level = GetCurrentLevelName(Owner.Get(), true);
  const bool markedLevel = FindWideTextNoCase(level.c_str(), StartScreenLevelMark) != nullptr;
  if (!IsOwnerInMenuMode() && !markedLevel) {
    if (LocalPlayerControl* control = GetLocalPlayerControl(Owner.Get()))
      if (Widget* main = LiveWidget(GetControlMainWidget(control))) main->SetVisibility(WidgetVisibility_Collapsed);
    if (TimerService* timers = GetWorldTimerService(Owner.Get()))
      timers->StartTimer(StartLevelTimer, TimerCallable::Weak(this, &ScreenManager::OpenStartLevel),
                         StartLevelDelaySeconds, false, StartLevelDelaySeconds);
    return StartScreen.Get();
  }
  static const NameValue name(StartScreenName);
  auto* screen = CastObject<ScreenVariantC>(MakeWidgetForFirstPlayer(FindMenuClass(name)));
  if (!screen) return nullptr;
  StartScreen = screen;
  screen->ShowWithFade(fadeSeconds);
  RootMenu = screen;
  return screen;
}

void ScreenManager::CloseStartScreen() {
  ScreenBase* screen = StartScreen.Get();
  if (!screen) return;
  CloseAllScreens();
  screen->RemoveWidgetFromParent();
  StartScreen = nullptr;
}

void ScreenManager::OpenStartLevel() {
  if (ObjectBase* hub = Owner.Get()) OpenLevelByName(hub, FixedName, true);
}
