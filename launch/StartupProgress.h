#pragma once
// The amounts of work and titles of the start-up's progress scopes, our choices. Each amount is
// counted in the steps its scope makes, so a scope that has run through shows its total.
#include <string_view>

// Pre-initialisation's scope spans the module loading phases 1 to 4; it makes no steps of its own.
inline constexpr float kPrepareProgressTotal = 4;
// The main body's scope: the finished pre-initialisation, then the engine start.
inline constexpr float kMainProgressTotal = 2;
inline constexpr float kMainProgressPreparedStep = 1;
inline constexpr float kMainProgressEngineStep = 1;
inline constexpr std::u16string_view kMainProgressTitle = u"Starting up";
// The engine start's scope (empty title): its first step, before the engine's Init and after the
// engine-initialised broadcasts.
inline constexpr float kEngineProgressTotal = 3;
inline constexpr float kEngineProgressStep = 1;
