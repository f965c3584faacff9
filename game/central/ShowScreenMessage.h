#pragma once
// ShowScreenMessage: hands a short coloured status text to the engine's on-screen message
// operation. Nothing relies on the text being shown.
#include "core/WideText.h"

#include <cstdint>

void ShowScreenMessage(uint32_t colour, const WideText& text);

// The colours status texts use (our choice).
constexpr uint32_t ScreenMessageInfoColour = 0xFF00FFFFu;
