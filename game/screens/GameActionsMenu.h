#pragma once
// GameActionsMenu: the menu of the four game actions. Its first row resumes play (the escape
// key's step); the second, third and fourth ask through the message screen and, when the player
// agrees, continue the saved game, play the current level again, or start a new game.
#include "game/framework/GameWidgetBaseTwo.h"

class OptionRow;

class GameActionsMenu : public GameWidgetBaseTwo {
  GW_CLASS(GameActionsMenu, GameWidgetBaseTwo)

 public:
  // The rows' child names in the class's tree (our choice); a missing row never matches.
  static constexpr const char* kResumeRowName = "ResumeRow";
  static constexpr const char* kContinueRowName = "ContinueRow";
  static constexpr const char* kRestartRowName = "RestartRow";
  static constexpr const char* kNewGameRowName = "NewGameRow";
  // The questions (fixed keys of 20 characters), the decline text and the debug lines (ours).
  static constexpr const char16_t* kContinueQuestion = u"Continue saved game?";
  static constexpr const char16_t* kRestartQuestion = u"Restart level again?";
  static constexpr const char16_t* kNewGameQuestion = u"Start a new game now";
  static constexpr const char16_t* kDeclineText = u"Stayed.";
  static constexpr const char16_t* kContinueLine = u"Load.";
  static constexpr const char16_t* kNewGameLine = u"Fresh";
  // A level whose name holds this text starts a new game from fresh save data (ours, 5 chars).
  static constexpr const char16_t* kFreshLevelText = u"Start";

  void OnTreeInitialized() override;
  // After the base: the menu's slot size (whole numbers) becomes the first local control's cursor
  // position; then, when no entry sync is pending, one is armed and the start-up events fire again.
  void RefreshEntries() override;
  // The sync ends on the first frame all entries have settled, so a later refresh does not start
  // the menu transparent.
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  // After the base: the resume row runs the escape step; the other three rows ask.
  void SetActiveEntry(OptionRow* entry) override;

  // The answers.
  void ContinueAnswer();
  void RestartAnswer();
  void NewGameAnswer();
  void DeclineAnswer();

  WeakObjectPtr<OptionRow> FirstRow;
  WeakObjectPtr<OptionRow> SecondRow;
  WeakObjectPtr<OptionRow> ThirdRow;
  WeakObjectPtr<OptionRow> FourthRow;
};
