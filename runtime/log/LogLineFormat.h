#pragma once
// The runtime's log-line formatter: "[time] Category: Verbosity: text". The verbosity word is left
// out for Display and Log lines, and "Category: " when the category is empty.
// Time modes: 0 none; 1 seconds since the process started, multiplied by timeScale, with three
// decimals, as "[   12.345] "; 2 wall-clock time as "[2024.01.31-13.05.09:042] ", local or, with
// utcTime, UTC.
#include "runtime/log/LogVerbosity.h"

#include <string>
#include <string_view>

std::u16string FormatLogLine(LogVerbosity verbosity, std::string_view category, std::u16string_view text,
                             int timeMode, double timeScale, bool utcTime = false);
