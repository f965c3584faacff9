/*
 * Screens that act when they are shown. The question screen hands its two answer methods to the
 * message screen and moves input to the menus; either answer broadcasts one bool to the listeners
 * and then gives control back to the game. The restart screen passes values from the run rules to
 * its counter menu, and the last screen selects a saved track.
 */
#include "game/screens/RunScreens.h"

#include "game/base/NamedBindingListReflection.h"
#include "game/central/CentralAccess.h"
#include "game/framework/NamedChildren.h"
#include "game/screens/MenuQuestion.h"
#include "game/screens/RestartCounterMenu.h"
#include "game/screens/ScreenManager.h"
#include "runtime/reflect/Describe.h"
#include "runtime/world/World.h"

void ScreenVariantA::OnShown() {
  ScreenBase::OnShown();
  AskThroughMessageScreen(this, this, &ScreenVariantA::FirstAnswer, &ScreenVariantA::SecondAnswer, kQuestionKey);
  if (ScreenManager* manager = GetScreenManager()) {
    manager->SetUiInputMode(true, true);
    manager->SwitchInputToMenus();
  }
}

void ScreenVariantA::ResumePlay() {
  // The manager outlives the screens it closes; this screen may be gone after the first call.
  ScreenManager* manager = GetScreenManager();
  if (!manager) return;
  manager->CloseAllScreens();
  manager->SetUiInputMode(false, false);
  manager->SwitchInputToGame();
}

void ScreenVariantA::FirstAnswer() {
  bool answer = false;
  // The listeners may close this screen; the world is taken first.
  World* world = GetWorld();
  // The answer is passed by address, so the local has to live until the broadcast returns.
  BroadcastNamedBindings(AnsweredEvent, &answer);
  if (world) RefreshWidgetOfClass(world->GetRulesObject());
  ResumePlay();
}

void ScreenVariantA::SecondAnswer() {
  bool answer = true;
  BroadcastNamedBindings(AnsweredEvent, &answer);
  ResumePlay();
}

void ScreenVariantA::BaseTeardown() {
  ScreenBase::BaseTeardown();
  ScreenManager* manager = GetScreenManager();
  if (!manager) return;
  // Also reaches a message screen that is already being destroyed; the usability test below then
  // decides whether it may still be touched.
  MessageMenu* message = manager->MessageScreen.GetEvenIfDestroying();
  if (message && IsObjectUsable(message)) message->RemoveWidgetFromParent();
  manager->MessageScreen = nullptr;
}

RestartCounterMenu* ScreenVariantF::GetCounterMenu() { return CachedNamedChild(this, CounterMenu, kCounterMenuName); }

void ScreenVariantF::OnShown() {
  ScreenBase::OnShown();
  RestartCounterMenu* menu = GetCounterMenu();
  if (!menu) return;
  World* world = GetWorld();
  // The defaults go in first and the rules' fields overwrite them when there are rules. Left as
  // they are, 1, 5 and 1 give the first caption, the counts 1 to 5 and the second first-row label.
  uint8_t row = kDefaultRow;
  int32_t count = kDefaultCount;
  uint8_t variant = kDefaultVariant;
  if (RunRules* rules = world ? AsRunRules(world->GetRulesObject()) : nullptr)
    GetRulesRestartFields(rules, row, count, variant);
  menu->Setup(row, count, variant);
}

void ScreenVariantG::OnShown() {
  ScreenBase::OnShown();
  // Runs at every showing, so a track chosen in between is replaced by track 0.
  LevelChoice::SelectSavedTrack(0);
}

GW_DESCRIBE_CLASS(ScreenVariantA, d) {
  d.Member("AnsweredEvent", &ScreenVariantA::AnsweredEvent)
      .Function("FirstAnswer", &ScreenVariantA::FirstAnswer)
      .Function("SecondAnswer", &ScreenVariantA::SecondAnswer);
}

GW_DESCRIBE_CLASS(ScreenVariantF, d) { d.Member("CounterMenu", &ScreenVariantF::CounterMenu); }

GW_DESCRIBE_CLASS(ScreenVariantG, d) { (void)d; }
