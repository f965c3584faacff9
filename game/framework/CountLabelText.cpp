/*
 * Only 0 gets the "nothing" text; with the tail text unchanged, 3 gives "#: 3 in your set." and a
 * negative count keeps its sign.
 */
#include "game/framework/CountLabelText.h"

#include <string>

#include "core/WideText.h"
#include "game/base/KeyedText.h"

DisplayText CountLabelText(int32_t count) {
  if (count == 0) return MakeKeyedText(WideText(kCountLabelNone));
  std::u16string joined(kCountLabelLead);
  for (char c : std::to_string(count)) joined += static_cast<char16_t>(c);
  joined += MakeKeyedText(WideText(kCountLabelTail)).GetText().View();
  return DisplayText(WideText(joined));
}
