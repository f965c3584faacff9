#pragma once
// The label of an entry's count: without a count the keyed "nothing" text, otherwise the count
// between a fixed lead and the keyed tail. Game thread only.
#include <cstdint>

#include "runtime/reflect/DisplayText.h"

// Our choices of the texts (21, 3 and 13 characters).
inline constexpr const char16_t* kCountLabelNone = u"Nothing collected yet";
inline constexpr const char16_t* kCountLabelLead = u"#: ";
inline constexpr const char16_t* kCountLabelTail = u" in your set.";

DisplayText CountLabelText(int32_t count);
