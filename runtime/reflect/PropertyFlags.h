#pragma once
// The 64-bit property flag words. The kind words are the ones every descriptor of a kind carries;
// the single bits after them are ours and sit where no kind word has a bit.
#include <cstdint>

// 1-, 4- and 8-byte numbers, names and object and class references.
inline constexpr uint64_t kNumericKindFlags = 0x0008001040000200ull;
// Arrays and multicast events: zero bytes are a valid empty value.
inline constexpr uint64_t kZeroConstructFlag = 0x200ull;
inline constexpr uint64_t kTextKindFlags = 0x0008000000000200ull;
inline constexpr uint64_t kLazyKindFlags = 0x0008000000000000ull;
inline constexpr uint64_t kDelegateKindFlags = 0x1040000200ull;
// Bits 3, 19 and 39 never stay on a delegate descriptor.
inline constexpr uint64_t kDelegateClearedFlags = (1ull << 3) | (1ull << 19) | (1ull << 39);

// Our own bits (our choice of positions).
inline constexpr uint64_t kParameterFlag = 1ull << 7;   // a function parameter
inline constexpr uint64_t kOutParameterFlag = 1ull << 8;  // written back by the function
inline constexpr uint64_t kReturnFlag = 1ull << 10;     // the return slot of a parameter block
inline constexpr uint64_t kTransientFlag = 1ull << 13;  // never stored by the tagged serialiser

inline bool IsZeroFlags(uint32_t flags) { return flags == 0; }
inline uint64_t MaskFlags(uint64_t a, uint64_t b) { return a & b; }
inline uint64_t* AddFlags(uint64_t* flags, uint64_t bits) {
  *flags |= bits;
  return flags;
}
