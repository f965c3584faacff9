#pragma once
// Finds the byte and bit of a bool member that C++ cannot point at (a bit field): the probe's
// setter writes the member into a zeroed scratch buffer standing for an object of the class;
// the first non-zero byte is the member's byte, its value the mask. One scratch buffer serves
// the whole process and grows only when a larger type is probed.
#include <cstdint>
#include <type_traits>

class BoolBitProbe {
 public:
  virtual ~BoolBitProbe() = default;
  // Sets (true) or clears (false) the probed member inside the object at memory.
  virtual void Set(void* memory, bool value) = 0;

  int32_t byteOffset = 0;
  uint32_t mask = 0;
};

void FindBoolBitLocation(BoolBitProbe& probe, int32_t size);

// A probe over type T through a setter callable(T&, bool). T must be a plain type: the buffer
// holds no object, so types with a virtual table are probed through a plain member that holds
// their bit fields.
template <class T, class Setter>
class BoolBitProbeOf final : public BoolBitProbe {
  static_assert(!std::is_polymorphic_v<T>, "probe the plain member that holds the bit fields");

 public:
  explicit BoolBitProbeOf(Setter setter) : setter_(setter) {}
  void Set(void* memory, bool value) override { setter_(*static_cast<T*>(memory), value); }

 private:
  Setter setter_;
};
