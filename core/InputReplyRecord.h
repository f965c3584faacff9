#pragma once
// InputReplyRecord: what every widget input handler answers and what the frame loop applies.
// It carries eight fast shared holders (untyped: the holders' objects belong to the widget
// toolkit), an optional value, a {value, holder} pair, four mode bytes (2, 7, 2, 0 by default) and
// eight flag bits.
//
// Copy adds a strong count to every holder (copy assignment first releases the destination's
// own holders). Move construction takes every holder. Move assignment takes holder 1 and the
// nested pair by the MovePair rule and holders 2 to 8 as plain takes, releasing what the
// destination held; a record moved onto itself is unchanged. Destruction releases holder 8, the
// nested pair, holders 7 down to 2, clears the optional value, and releases holder 1 last.
#include <cstdint>
#include <optional>

#include "core/SharedHolder.h"

// {8-byte value, fast holder}: the unit MovePair moves.
struct SharedHolderPair {
  uint64_t Value = 0;
  SharedHolder<void> Holder;
};

// Move-assign of a pair: the value is copied (the source keeps it); the holder moves by
// SharedHolder's move rule (nothing when both hold the same object; a controller shared by both
// is not released).
SharedHolderPair& MovePair(SharedHolderPair& destination, SharedHolderPair& source);

struct InputReplyRecord {
  InputReplyRecord() = default;
  InputReplyRecord(const InputReplyRecord& source);
  InputReplyRecord(InputReplyRecord&& source) noexcept;
  InputReplyRecord& operator=(const InputReplyRecord& source);
  InputReplyRecord& operator=(InputReplyRecord&& source) noexcept;
  ~InputReplyRecord();

  static constexpr int kMiddleHolders = 6;  // holders 2 to 7
  // The flag bit that asks for the input capture (the toolkit reads the same bit).
  static constexpr uint8_t kCaptureBit = 0x20;

  // The reply names the widget that takes the capture: Holder1 (our choice of the capture
  // widget's holder) takes a strong count on it, releasing what it held, and kCaptureBit is set.
  void SetCaptureWidget(const SharedHolder<void>& widget);

  bool Handled = false;  // the first word
  SharedHolder<void> Holder1;
  std::optional<uint64_t> OptionalValue;  // copied only when set
  SharedHolder<void> Holders2To7[kMiddleHolders];
  SharedHolderPair Nested;
  SharedHolder<void> Holder8;
  uint8_t ModeBytes[4] = {2, 7, 2, 0};
  uint8_t FlagBits = 0;  // eight one-bit flags, bit 0 first
};
