#pragma once
// Localizable display texts made under the game's text key. The headless program shows every
// text as it is written, so the key only marks the text as the game's own.
#include "core/WideText.h"
#include "runtime/reflect/DisplayText.h"

// The key of the game's texts (our choice, 5 characters).
inline constexpr const char16_t* GameTextKey = u"GTEXT";

DisplayText MakeKeyedText(WideText text);
DisplayText MakeKeyedTextFromText(const DisplayText& text);
