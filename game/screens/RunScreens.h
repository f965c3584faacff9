#pragma once
// The screens a run opens over play: the question screen that pauses play until it is answered,
// the restart screen that fills its counter menu from the run rules, and the screen that works on
// the saved progress's first track. Game thread only.
#include "game/base/NamedBindingList.h"
#include "game/screens/ScreenBase.h"
#include "runtime/object/WeakObjectPtr.h"

class RestartCounterMenu;

class ScreenVariantA : public ScreenBase {
  GW_CLASS(ScreenVariantA, ScreenBase)

 public:
  // Our choice: the key whose localised text the question shows.
  static constexpr const char16_t* kQuestionKey = u"Leave run?";

  // After the base: the message screen asks the question with this screen's two answers, the
  // player overlay is shown, play pauses and input goes to the menus.
  void OnShown() override;
  // Each raises AnsweredEvent (false for the first, true for the second) and resumes play: every
  // screen closes, the overlay hides, play goes on and input goes back to the game. The first
  // also refreshes the run rules' effect list (RefreshWidgetOfClass) before play resumes.
  void FirstAnswer();
  void SecondAnswer();
  // After the toolkit's teardown the manager's message screen, the one this screen asked with,
  // leaves its parent when it is still usable, and the manager forgets it in any case.
  void BaseTeardown() override;

  NamedBindingList AnsweredEvent;  // one bool

 private:
  void ResumePlay();
};

class ScreenVariantF : public ScreenBase {
  GW_CLASS(ScreenVariantF, ScreenBase)

 public:
  // Our choice: the counter menu child's name.
  static constexpr const char* kCounterMenuName = "CounterMenu";
  // Without run rules the menu is set up as for the first row with five counters.
  static constexpr uint8_t kDefaultRow = 1;
  static constexpr int32_t kDefaultCount = 5;
  static constexpr uint8_t kDefaultVariant = 1;

  // After the base: the counter menu is set up from the run rules' restart fields, or with the
  // defaults in a world without run rules.
  void OnShown() override;
  // The child of kCounterMenuName when it is a RestartCounterMenu; kept once found.
  RestartCounterMenu* GetCounterMenu();

  WeakObjectPtr<RestartCounterMenu> CounterMenu;
};

class ScreenVariantG : public ScreenBase {
  GW_CLASS(ScreenVariantG, ScreenBase)

 public:
  // After the base: the saved progress selects its first track.
  void OnShown() override;
};
