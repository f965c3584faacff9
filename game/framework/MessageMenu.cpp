#include "game/framework/MessageMenu.h"

#include "game/framework/OptionRow.h"
#include "runtime/reflect/Describe.h"

void MessageMenu::Answer(bool first) {
  FirstAnswerChosen = first ? 1 : 0;
  // Hidden without the confirmation query: the message screen is what that query would open.
  SetRenderOpacity(StoredOpacity);
  SetVisibility(WidgetVisibility_Collapsed);
  ShownPending = 0;
  // A copy: the answer may bind new handlers on this screen.
  const DelegateBinding<void()> answer = first ? FirstAnswer : SecondAnswer;
  answer.ExecuteIfBound();
}

void MessageMenu::OnEntryChosen(Widget* instigator) {
  GameWidgetBaseTwo::OnEntryChosen(instigator);
  const int32_t index = IndexOfEntry(CastObject<OptionRow>(instigator));
  if (index == 0 || index == 1) Answer(index == 0);
}

GW_DESCRIBE_CLASS(MessageMenu, d) {
  d.Member("FirstText", &MessageMenu::FirstText)
      .Member("SecondText", &MessageMenu::SecondText)
      .Member("FirstAnswerChosen", &MessageMenu::FirstAnswerChosen);
  d.Function("Answer", &MessageMenu::Answer, {"First"});
}
