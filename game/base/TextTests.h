#pragma once
// Case-insensitive text tests that the game's folders share.
#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/object/NameValue.h"

// Does the text contain the needle, ignoring letter case.
inline bool TextContainsNoCase(const WideText& text, const char16_t* needle) {
  return needle && FindWideTextNoCase(text.CStr(), needle) != nullptr;
}

// Does the list hold the text, ignoring letter case (an empty text matches an empty entry).
bool ListHasText(const DynamicArray<WideText>& list, const WideText& text);

// Does the name equal the text, ignoring letter case: the text's trailing number (by the name
// rules) must be the name's, and the base texts must match.
bool WideTextEqualsNameW(NameValue name, const char16_t* text);

// The same for a narrow 7-bit text (bytes of 0x80 and above stand for '?').
bool WideTextEqualsName(NameValue name, const char* narrowText);
