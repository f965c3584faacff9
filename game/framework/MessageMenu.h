#pragma once
// MessageMenu: the message screen that asks the player a question. Callers replace its two
// answer bindings; choosing an answer row remembers whether the first answer was chosen and
// raises the back event, whose back step hides the screen and runs that answer's binding. The
// second text is the message shown; an answer puts the first text back in its place. Its first
// entry row answers first, its second the other choice.
#include <cstdint>

#include "core/DelegateBinding.h"
#include "core/WideText.h"
#include "game/framework/GameWidgetBaseTwo.h"

class MessageMenu : public GameWidgetBaseTwo {
  GW_CLASS(MessageMenu, GameWidgetBaseTwo)

 public:
  // A screen of its own: its show puts it on the screen. Its layer lies above every screen and
  // menu that asks a question through it (the pause menu's is 10): a lower one would leave the
  // question and its answer rows under the screen that asked.
  MessageMenu() {
    AddToScreenFlag = 1;
    ZOrder = kScreenZOrder;
  }
  static constexpr int32_t kScreenZOrder = 20;

  // The construction step: after the base, the countdown and message children are kept.
  void NumberEntriesOnConstruct() override;
  // The one-time set-up: a screen of its own (add-to-screen flag), never placed beside the
  // menu that opened it (SpareFlag), and the message starts as the first text.
  void OnTreeInitialized() override;

  // Answers as choosing the first (first) or the second answer row would; a message without its
  // rows answers the same way.
  void Answer(bool first);
  // An entry chosen becomes the active entry, which answers.
  void OnEntryChosen(Widget* instigator) override;
  // Any entry restores the message from the first text; the first answer row marks the first
  // answer; either answer row raises the back event.
  void SetActiveEntry(OptionRow* entry) override;
  // After the base step: hidden, the chosen answer's binding run (the second unless the first
  // was chosen), the root menu's active child cleared and the mark reset.
  void NavigateBack() override;
  // After the base close: the show that waited while the message was up goes on.
  void HideAndPrompt() override;
  // After the base refresh: the message becomes the root menu's active child, the message child
  // shows the second text once (the first text takes its place) and the countdown starts.
  void RefreshEntries() override;
  // The countdown: the countdown child shows the whole seconds left, rounded up; when it runs
  // out the child is collapsed and the back event answers the second answer (once).
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;

  // The children's names in the class's tree (our choice); either may be missing.
  static constexpr const char* kCountdownChildName = "Countdown";
  static constexpr const char* kMessageChildName = "Message";
  // The whole second last shown by any message screen's countdown (shared by all of them).
  static inline int32_t LastShownSeconds = 0;

  WideText FirstText;
  WideText SecondText;
  DelegateBinding<void()> FirstAnswer;
  DelegateBinding<void()> SecondAnswer;
  uint8_t FirstAnswerChosen = 0;
  // Seconds until the message answers itself; 0 or less: it waits for the player.
  int32_t CountdownSeconds = 10;
  float Countdown = 0.0f;
  // The world time of the screen's latest update (0 without a world): a fresh message is not
  // answered by the key press that was still on its way.
  float TimeStamp = 0.0f;
  WeakObjectPtr<TextWidget> CountdownChild;
  WeakObjectPtr<TextWidget> MessageChild;

 private:
  void ChooseAnswer(bool first);
  void TickCountdown(float deltaSeconds);
};
