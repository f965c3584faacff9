/*
 * Asks a question and turns a chosen row, a direct answer or a run-out countdown into the same
 * back event. The choice travels in a mark that the back step reads to pick the binding, then
 * resets. Message text is taken on refresh, so a caller sets the second text and the bindings
 * before the screen is refreshed.
 */
#include "game/framework/MessageMenu.h"

#include "runtime/world/World.h"

#include <string>

#include "game/base/KeyedText.h"
#include "game/central/CentralAccess.h"
#include "game/framework/OptionRow.h"
#include "runtime/reflect/Describe.h"

void MessageMenu::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  CountdownChild = CastObject<TextWidget>(FindChildByName(NameValue(kCountdownChildName)));
  MessageChild = CastObject<TextWidget>(FindChildByName(NameValue(kMessageChildName)));
}

void MessageMenu::OnTreeInitialized() {
  GameWidgetBaseTwo::OnTreeInitialized();
  AddToScreenFlag = 1;
  SpareFlag = 1;
  SecondText = FirstText;
}

void MessageMenu::Answer(bool first) {
  // The first answer needs at least one row and the second at least two. A missing or dead row
  // gives null, and the answer is then made directly below.
  if (OptionRow* row = Entries.Num() > (first ? 0 : 1) ? Entries[first ? 0 : 1].Get() : nullptr) {
    SetActiveEntry(row);
    return;
  }
  // Without a row, the text reset that activating an entry would do has to be done here.
  SecondText = FirstText;
  ChooseAnswer(first);
}

void MessageMenu::OnEntryChosen(Widget* instigator) {
  // The base makes a chosen answer row the active entry, which answers.
  GameWidgetBaseTwo::OnEntryChosen(instigator);
}

void MessageMenu::SetActiveEntry(OptionRow* entry) {
  GameWidgetBaseTwo::SetActiveEntry(entry);
  SecondText = FirstText;
  const int32_t index = IndexOfEntry(entry);
  // Rows after the second restore the text but answer nothing.
  if (index == 0 || index == 1) ChooseAnswer(index == 0);
}

void MessageMenu::ChooseAnswer(bool first) {
  // The mark is only set here, not cleared for the second answer; the back step clears it after
  // use.
  if (first) FirstAnswerChosen = 1;
  FireBackEvent.Raise(this);
}

void MessageMenu::NavigateBack() {
  GameWidgetBaseTwo::NavigateBack();
  // Hidden without the confirmation query: the message screen is what that query would open.
  SetRenderOpacity(StoredOpacity);
  // The screen is hidden before the binding runs, so the answer's own work starts with the
  // question out of the way.
  SetVisibility(WidgetVisibility_Collapsed);
  ShownPending = 0;
  // A copy: the answer may bind new handlers on this screen.
  const DelegateBinding<void()> answer = FirstAnswerChosen ? FirstAnswer : SecondAnswer;
  answer.ExecuteIfBound();
  ScreenManager* manager = GetScreenManager();
  if (GetScreenManagerRootMenu(manager)) SetScreenManagerRootMenuActiveScreen(manager, nullptr);
  FirstAnswerChosen = 0;
}

void MessageMenu::HideAndPrompt() {
  GameWidgetBaseTwo::HideAndPrompt();
  ScreenManager* manager = GetScreenManager();
  // This screen may itself be the manager's current widget; without the test, closing it would
  // show it again.
  if (GameWidgetBase* waiting = LiveWidget(GetScreenManagerCurrentWidget(manager)); waiting && waiting != this)
    waiting->Show();
}

void MessageMenu::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  ScreenManager* manager = GetScreenManager();
  if (GetScreenManagerRootMenu(manager)) SetScreenManagerRootMenuActiveScreen(manager, this);
  // Looked up again if construction found no child or the child has since gone.
  if (!CountdownChild) CountdownChild = CastObject<TextWidget>(FindChildByName(NameValue(kCountdownChildName)));
  if (!MessageChild) MessageChild = CastObject<TextWidget>(FindChildByName(NameValue(kMessageChildName)));
  if (TextWidget* message = MessageChild.Get()) message->SetText(MakeKeyedTextFromText(DisplayText(SecondText)));
  // Reset only after the message child has taken the text, so a one-time message isn't lost and
  // the next refresh falls back to the first text.
  SecondText = FirstText;
  Countdown = static_cast<float>(CountdownSeconds);
  if (Countdown > 0.0f)
    if (TextWidget* countdown = CountdownChild.Get()) countdown->SetVisibility(WidgetVisibility_HitTestInvisible);
}

void MessageMenu::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBaseTwo::Tick(geometry, deltaSeconds);
  TickCountdown(deltaSeconds);
  if (World* world = GetWorld()) TimeStamp = world->GetTimeSeconds();
}

void MessageMenu::TickCountdown(float deltaSeconds) {
  // Also ends the countdown: once it has reached 0 or below, later ticks stop here and the event
  // isn't raised again.
  if (!(Countdown > 0.0f)) return;
  Countdown -= deltaSeconds;
  const auto whole = static_cast<int32_t>(Countdown);  // toward zero
  // The text changes only when the whole second does. With 9.98 seconds left the whole part is 9
  // and the child shows 10; at 8.99 it shows 9.
  if (whole != LastShownSeconds) {
    LastShownSeconds = whole;
    if (TextWidget* countdown = CountdownChild.Get())
      countdown->SetText(DisplayText(WideText::FromUtf8(std::to_string(whole + 1))));
  }
  if (Countdown <= 0.0f) {
    if (TextWidget* countdown = CountdownChild.Get()) countdown->SetVisibility(WidgetVisibility_Collapsed);
    // No mark is set on this path, so the back step runs the second answer unless the first was
    // already chosen.
    FireBackEvent.Raise(this);
  }
}

GW_DESCRIBE_CLASS(MessageMenu, d) {
  d.Member("FirstText", &MessageMenu::FirstText)
      .Member("SecondText", &MessageMenu::SecondText)
      .Member("FirstAnswerChosen", &MessageMenu::FirstAnswerChosen)
      .Member("CountdownSeconds", &MessageMenu::CountdownSeconds)
      .Member("TimeStamp", &MessageMenu::TimeStamp);
  d.Function("Answer", &MessageMenu::Answer, {"First"});
}
