/*
 * Finds four option rows by name at set-up and compares the row passed to SetActiveEntry with them
 * to choose an action. Three of the rows only ask a question; the work sits in the answer methods,
 * which are handed to the message screen as callbacks. Each agreeing answer finishes its save work
 * before it travels to a level, while declining the first question just prints a line.
 */
#include "game/screens/GameActionsMenu.h"

#include <string_view>

#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/framework/OptionRow.h"
#include "game/screens/MenuQuestion.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameStateManager.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"

namespace {
// The sizes count characters without the terminating null, so rewording a text to another length
// stops the build.
static_assert(std::u16string_view(GameActionsMenu::kContinueQuestion).size() == 20);
static_assert(std::u16string_view(GameActionsMenu::kRestartQuestion).size() == 20);
static_assert(std::u16string_view(GameActionsMenu::kNewGameQuestion).size() == 20);
static_assert(std::u16string_view(GameActionsMenu::kDeclineText).size() == 7);

// Null when the child is missing or is not an OptionRow.
OptionRow* RowNamed(GameWidgetBase* menu, const char* name) {
  return CastObject<OptionRow>(menu->FindChildByName(NameValue(name)));
}

GameStateManager* StateManagerOf(ObjectBase* context) { return GetHubGameStateManager(GetWorldHub(context)); }
}  // namespace

void GameActionsMenu::OnTreeInitialized() {
  GameWidgetBaseTwo::OnTreeInitialized();
  // A row that is already set is kept; a lookup runs only for an empty reference.
  if (!FirstRow) FirstRow = RowNamed(this, kResumeRowName);
  if (!SecondRow) SecondRow = RowNamed(this, kContinueRowName);
  if (!ThirdRow) ThirdRow = RowNamed(this, kRestartRowName);
  if (!FourthRow) FourthRow = RowNamed(this, kNewGameRowName);
}

void GameActionsMenu::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  const WidgetVector2 size = GetSlotSizeOrZero();
  World* world = GetWorld();
  // The casts through int32_t drop the fraction: a slot 640.7 wide puts the cursor at 640.
  if (PlayerControl* control = world ? world->GetFirstLocalPlayerControl() : nullptr)
    control->SetCursorPosition(Vector2(static_cast<float>(static_cast<int32_t>(size.X)),
                                       static_cast<float>(static_cast<int32_t>(size.Y))));
  // While a sync is pending, further refreshes do not fire the start events again; Tick clears the
  // flag once the entries settle.
  if (!PendingEntrySync) {
    PendingEntrySync = 1;
    RearmStartEvents();
  }
}

void GameActionsMenu::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBaseTwo::Tick(geometry, deltaSeconds);
  if (PendingEntrySync && AreEntriesSettled()) PendingEntrySync = 0;
}

void GameActionsMenu::SetActiveEntry(OptionRow* entry) {
  GameWidgetBaseTwo::SetActiveEntry(entry);
  // Needed before the comparisons: a missing row's Get() is null too, so a null entry would match
  // it and run that row's action.
  if (!entry) return;
  if (entry == FirstRow.Get()) {
    if (ScreenManager* manager = GetScreenManager()) manager->HandleEscapeKey();
  } else if (entry == SecondRow.Get()) {
    AskThroughMessageScreen(this, this, &GameActionsMenu::ContinueAnswer, &GameActionsMenu::DeclineAnswer,
                            kContinueQuestion);
  } else if (entry == ThirdRow.Get()) {
    // The null decline callback gives the template no class to deduce, so the type is written out.
    // Refusing this question calls nothing in this menu.
    AskThroughMessageScreen<GameActionsMenu>(this, this, &GameActionsMenu::RestartAnswer, nullptr, kRestartQuestion);
  } else if (entry == FourthRow.Get()) {
    AskThroughMessageScreen<GameActionsMenu>(this, this, &GameActionsMenu::NewGameAnswer, nullptr, kNewGameQuestion);
  }
}

// The destination is the screen manager's fixed name, written into the local variable, not the
// hub's current level as in the other two answers. Without a state manager the load is skipped and
// the travel still happens.
void GameActionsMenu::ContinueAnswer() {
  ShowScreenMessage(ScreenMessageInfoColour, WideText(kContinueLine));
  if (GameStateManager* state = StateManagerOf(this)) state->LoadSave();
  NameValue level;
  GetScreenManagerFixedName(level, this);
  TravelToLevelNamed(this, level, true);
}

void GameActionsMenu::RestartAnswer() {
  // A saved try is used up first (when the options and the save keep count); the level is then
  // played again from its start either way.
  const NameValue level(GetHubCurrentLevelName(GetWorldHub(this)));
  SpendSavedRestartTry(this, level);
  TravelToLevelNamed(this, level, true);
}

void GameActionsMenu::NewGameAnswer() {
  ShowScreenMessage(ScreenMessageInfoColour, WideText(kNewGameLine));
  const WideText level = GetHubCurrentLevelName(GetWorldHub(this));
  GameStateManager* state = StateManagerOf(this);
  if (state) {
    // The search is case-sensitive and matches anywhere in the name: "HallStart2" resets the save
    // data, while "Restart" or "Hall2" loads the save.
    if (level.View().find(kFreshLevelText) == std::u16string_view::npos) state->LoadSave();
    else state->ResetSaveData();
  }
  // The track is cut before the save is requested, so the request comes after both changes. This
  // step and the travel run even without a state manager.
  TruncateSavedTrackAtLevel(this, NameValue(level));
  if (state) state->RequestSave();
  TravelToLevelNamed(this, NameValue(level), true);
}

void GameActionsMenu::DeclineAnswer() { ShowScreenMessage(ScreenMessageInfoColour, WideText(kDeclineText)); }

GW_DESCRIBE_CLASS(GameActionsMenu, d) {
  d.Member("FirstRow", &GameActionsMenu::FirstRow)
      .Member("SecondRow", &GameActionsMenu::SecondRow)
      .Member("ThirdRow", &GameActionsMenu::ThirdRow)
      .Member("FourthRow", &GameActionsMenu::FourthRow);
  d.Function("ContinueAnswer", &GameActionsMenu::ContinueAnswer)
      .Function("RestartAnswer", &GameActionsMenu::RestartAnswer)
      .Function("NewGameAnswer", &GameActionsMenu::NewGameAnswer)
      .Function("DeclineAnswer", &GameActionsMenu::DeclineAnswer);
}
