#pragma once
// One named setting: an integer (bools are 0/1), a float or a text. Its value storage never
// moves, so a pointer to it can be kept for the process. Each value remembers the source tag
// that set it; a set with a lower tag is ignored, an equal or higher one applies and runs the
// change callback (also when the value stays the same). Values are read from any thread.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "core/StdFunction.h"

enum class SettingKind { Int, Float, Text };

// Source tags, lowest priority first. Registration gives kSettingSourceDefault.
constexpr uint32_t kSettingSourceDefault = 0;
constexpr uint32_t kSettingSourceSections = 0x3000000;     // settings sections of the configuration
constexpr uint32_t kSettingSourceConfig = 0x5000000;       // single configuration keys
constexpr uint32_t kSettingSourceCommandLine = 0x7000000;  // switches
constexpr uint32_t kSettingSourceGame = 0x8000000;         // the game's own options

enum class SettingSetResult { Applied, IgnoredLowerSource, Unparsable };

class Setting {
 public:
  using ChangeCallback = std::function<void(Setting&)>;

  Setting(std::string name, std::string help, SettingKind kind, std::u16string_view defaultText);

  const std::string& Name() const { return name_; }
  const std::string& Help() const { return help_; }
  SettingKind Kind() const { return kind_; }
  uint32_t SourceTag() const { return sourceTag_.load(std::memory_order_acquire); }

  int32_t GetInt() const { return intValue_.load(std::memory_order_relaxed); }
  float GetFloat() const { return floatValue_.load(std::memory_order_relaxed); }
  std::u16string GetText() const;
  // Stable for the process. For a float setting the int value is the float truncated.
  const std::atomic<int32_t>* IntValuePointer() const { return &intValue_; }
  const std::atomic<float>* FloatValuePointer() const { return &floatValue_; }

  // Numbers are read in the fixed "C" form (digits, '.', exponent), never the locale's;
  // int settings also take true/false, yes/no, on/off.
  SettingSetResult SetFromText(std::u16string_view text, uint32_t sourceTag);
  bool CanParse(std::u16string_view text) const;

  void SetChangeCallback(ChangeCallback callback);
  // The least value an int setting takes: a text below it cannot be parsed (the value stays).
  // Set once, at registration.
  void SetMinimum(int32_t minimum) { minimum_ = minimum; }

 private:
  struct Parsed {
    int32_t intValue = 0;
    float floatValue = 0;
  };
  bool ParseText(std::u16string_view text, Parsed& out) const;

  const std::string name_;
  const std::string help_;
  const SettingKind kind_;
  int32_t minimum_ = INT32_MIN;
  std::atomic<int32_t> intValue_{0};
  std::atomic<float> floatValue_{0};
  std::atomic<uint32_t> sourceTag_{kSettingSourceDefault};
  mutable std::mutex mutex_;  // guards text_ and callback_, and orders concurrent sets
  std::u16string text_;
  ChangeCallback callback_;
};
