#pragma once
// ShowScreenMessage: hands a short coloured status text to the engine's on-screen message
// operation, behind the platform's message gate. Nothing relies on the text being shown; a
// message that passes the gate is also written to the log (LogScreenMessage, Display), so a
// headless run shows it with -console.
#include "core/WideText.h"

#include <cstdint>

void ShowScreenMessage(uint32_t colour, const WideText& text);

// The colours status texts use (our choice).
constexpr uint32_t ScreenMessageInfoColour = 0xFF00FFFFu;
constexpr uint32_t ScreenMessageWarningColour = 0xFFFF0000u;

// Display times in seconds: texts of 50 characters or more stay longer (our choice of values).
constexpr float ScreenMessageShortSeconds = 2.0f;
constexpr float ScreenMessageLongSeconds = 5.0f;
constexpr int32_t ScreenMessageLongTextLength = 50;
