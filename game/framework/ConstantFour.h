#pragma once
// The framework's constant four: the thread count of the start-up's second thread pool.
inline constexpr int ConstantFour() { return 4; }
