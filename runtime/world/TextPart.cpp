#include "runtime/world/TextPart.h"

#include "runtime/reflect/Describe.h"

// Lets data fill the part's display text under "Text".
GW_DESCRIBE_CLASS(TextPart, d) { d.Member("Text", &TextPart::text); }
