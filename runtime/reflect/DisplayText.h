#pragma once
// DisplayText: a localizable text shown to the player, 24 bytes {text data, shared controller,
// flag word}. Copies share one immutable text record; the last strong release destroys the text,
// the last weak release frees the controller. Counts change atomically, so display texts may be
// handed between threads. An empty DisplayText holds nothing and reads as the empty text.
#include <cstdint>

#include "core/WideText.h"

struct DisplayTextRecord;  // the shared controller {strong count, weak count, text}: DisplayText.cpp

class DisplayText {
 public:
  DisplayText() = default;
  explicit DisplayText(const WideText& text);
  DisplayText(const DisplayText& other) { Share(other); }
  DisplayText(DisplayText&& other) noexcept;
  ~DisplayText() { Release(); }
  DisplayText& operator=(const DisplayText& other) { return Assign(other); }
  DisplayText& operator=(DisplayText&& other) noexcept;

  // Shares other's text data and takes its flags.
  DisplayText& Assign(const DisplayText& other);

  const WideText& GetText() const;
  bool IsEmpty() const { return GetText().IsEmpty(); }
  uint32_t GetFlags() const { return flags_; }
  void SetFlags(uint32_t flags) { flags_ = flags; }
  // Whether two display texts share one text record (copies of each other).
  bool SharesDataWith(const DisplayText& other) const { return data_ != nullptr && data_ == other.data_; }

  // Equal texts (exact units) and flags.
  friend bool operator==(const DisplayText& a, const DisplayText& b) {
    return a.flags_ == b.flags_ && a.GetText() == b.GetText();
  }

 private:
  void Share(const DisplayText& other);
  void Release();

  const WideText* data_ = nullptr;
  DisplayTextRecord* controller_ = nullptr;
  uint32_t flags_ = 0;
};

static_assert(sizeof(DisplayText) == 24);
