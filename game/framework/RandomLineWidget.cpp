/*
 * Chooses one line by chance and hands its two parts to script. PickRandomLine draws an index
 * below LineCount and passes it to ShowLine, which checks it against Lines, splits the keyed text
 * and raises both events.
 */
#include "game/framework/RandomLineWidget.h"

#include <algorithm>
#include <string>

#include "game/base/KeyedText.h"
#include "runtime/platform/Random.h"
#include "runtime/reflect/Describe.h"

DisplayText RandomLineWidget::PickRandomLine() {
  const int32_t n = LineCount;
  int32_t index = 0;
  if (n > 0) {
    // Two draws are thrown away, as the line choice always did.
    PlatformRand();
    PlatformRand();
    // With n = 4 and a fraction of 0.6, 2.4 is cut to index 2; the minimum keeps a product that
    // reaches n inside the range.
    index = std::min(n - 1, static_cast<int32_t>(PlatformRandFraction() * static_cast<float>(n)));
  }
  return ShowLine(index);
}

DisplayText RandomLineWidget::ShowLine(int32_t index) {
  ChosenLine = index;
  DisplayText result;
  DisplayText first, second;
  if (index >= 0 && index < Lines.Num()) {
    result = MakeKeyedTextFromText(DisplayText(Lines[index]));
    const std::u16string text(result.GetText().View());
    const size_t at = text.find(kSeparator);
    // Only the first separator splits: "a||b||c" gives "a" and "b||c".
    if (at != std::u16string::npos) {
      first = DisplayText(WideText(text.substr(0, at)));
      second = DisplayText(WideText(text.substr(at + std::char_traits<char16_t>::length(kSeparator))));
    } else {
      first = result;
    }
  }
  // Both events are raised even with empty parts, so text from an earlier line can be replaced.
  FirstPartEvent.Raise(this, first);
  SecondPartEvent.Raise(this, second);
  return result;
}

GW_DESCRIBE_CLASS(RandomLineWidget, d) {
  d.Member("Lines", &RandomLineWidget::Lines).Member("LineCount", &RandomLineWidget::LineCount).Member("ChosenLine", &RandomLineWidget::ChosenLine);
  d.Event(RandomLineWidget::FirstPartEvent).Event(RandomLineWidget::SecondPartEvent);
  d.Function("PickRandomLine", &RandomLineWidget::PickRandomLine).Function("ShowLine", &RandomLineWidget::ShowLine, {"Index"});
}
