/*
 * Builds display texts, copying only the text of an existing one.
 */
#include "game/base/KeyedText.h"

DisplayText MakeKeyedText(WideText text) { return DisplayText(text); }

DisplayText MakeKeyedTextFromText(const DisplayText& text) { return DisplayText(text.GetText()); }
