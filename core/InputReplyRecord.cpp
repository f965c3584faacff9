/*
 * Keeps the record's strong counts balanced through copy, move and destruction. Copy assignment is
 * built from the copy constructor and move assignment, and one helper carries the mode bytes and
 * flags for them all.
 */
#include "core/InputReplyRecord.h"

#include <algorithm>
#include <iterator>
#include <utility>

SharedHolderPair& MovePair(SharedHolderPair& destination, SharedHolderPair& source) {
  destination.Value = source.Value;
  destination.Holder = std::move(source.Holder);
  return destination;
}

namespace {

void CopyModesAndFlags(InputReplyRecord& destination, const InputReplyRecord& source) {
  std::copy(std::begin(source.ModeBytes), std::end(source.ModeBytes), destination.ModeBytes);
  destination.FlagBits = source.FlagBits;
}

}  // namespace

// A copy into a fresh record: every holder gains a strong count.
InputReplyRecord::InputReplyRecord(const InputReplyRecord& source)
    : Handled(source.Handled),
      Holder1(source.Holder1),
      OptionalValue(source.OptionalValue),
      Nested(source.Nested),
      Holder8(source.Holder8) {
  std::copy(std::begin(source.Holders2To7), std::end(source.Holders2To7), Holders2To7);
  CopyModesAndFlags(*this, source);
}

InputReplyRecord::InputReplyRecord(InputReplyRecord&& source) noexcept
    : Handled(source.Handled),
      Holder1(std::move(source.Holder1)),
      OptionalValue(source.OptionalValue),
      Nested{source.Nested.Value, std::move(source.Nested.Holder)},
      Holder8(std::move(source.Holder8)) {
  for (int i = 0; i < kMiddleHolders; ++i) Holders2To7[i] = std::move(source.Holders2To7[i]);
  CopyModesAndFlags(*this, source);
}

// Copying over a record that still holds references must release them, or they would leak.
InputReplyRecord& InputReplyRecord::operator=(const InputReplyRecord& source) {
  if (this != &source) {
    // The copy takes its counts before this record releases any, so an object held by both cannot
    // lose its last reference midway; the temporary's destructor releases whatever the move leaves
    // in it.
    InputReplyRecord copy(source);
    *this = std::move(copy);
  }
  return *this;
}

InputReplyRecord& InputReplyRecord::operator=(InputReplyRecord&& source) noexcept {
  Handled = source.Handled;
  Holder1 = std::move(source.Holder1);
  // The lines above run even on self-move and rely on the holder's move changing nothing then. The
  // rest must be skipped: reset() would clear the optional value before it is read.
  if (this != &source) {
    OptionalValue.reset();
    if (source.OptionalValue.has_value()) OptionalValue = *source.OptionalValue;
    for (int i = 0; i < kMiddleHolders; ++i) Holders2To7[i].TakeFrom(source.Holders2To7[i]);
    MovePair(Nested, source.Nested);
    Holder8.TakeFrom(source.Holder8);
    CopyModesAndFlags(*this, source);
  }
  return *this;
}

// Spells out the reverse of declaration order, so reordering the members would not change the
// release order.
InputReplyRecord::~InputReplyRecord() {
  Holder8.Reset();
  Nested.Holder.Reset();
  for (int i = kMiddleHolders - 1; i >= 0; --i) Holders2To7[i].Reset();
  OptionalValue.reset();
  Holder1.Reset();
}

// Nothing here clears the bit, so an empty holder still asks for the capture.
void InputReplyRecord::SetCaptureWidget(const SharedHolder<void>& widget) {
  Holder1 = widget;
  FlagBits |= kCaptureBit;
}
