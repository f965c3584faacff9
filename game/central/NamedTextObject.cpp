#include "game/central/NamedTextObject.h"

#include "core/NarrowLiteral.h"
#include "runtime/reflect/Describe.h"

NamedTextObject::NamedTextObject() {
  Text = WidenNarrowLiteral(FixedText);  // storage of exactly the text and its terminator
  SetObjectFlags(NamedTextFlag);
}

GW_DESCRIBE_CLASS(NamedTextObject, d) { d.Member("Text", &NamedTextObject::Text); }
