#pragma once
// The float functions the inline math types need, without <cmath>: that header costs about 10k
// preprocessed lines in every unit that sees a vector. Under GCC and Clang these are the very
// builtins <cmath>'s float overloads call; other compilers take <cmath>.
#if defined(__GNUC__)
inline float SqrtF(float v) { return __builtin_sqrtf(v); }
inline float AbsF(float v) { return __builtin_fabsf(v); }
#else
#include <cmath>
inline float SqrtF(float v) { return std::sqrt(v); }
inline float AbsF(float v) { return std::fabs(v); }
#endif
