#include "game/central/NamedTextObject.h"

#include <cstring>

#include "runtime/reflect/Describe.h"

NamedTextObject::NamedTextObject() {
  constexpr int32_t length = static_cast<int32_t>(std::char_traits<char>::length(FixedText));
  char16_t units[length + 1];
  char16_t* end = CopyNarrowToWideText(units, length, FixedText, length, u'?');
  *end = 0;
  Text = WideText(units);  // storage of exactly the text and its terminator
  SetObjectFlags(NamedTextFlag);
}

GW_DESCRIBE_CLASS(NamedTextObject, d) { d.Member("Text", &NamedTextObject::Text); }
