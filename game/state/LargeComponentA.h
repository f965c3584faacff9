#pragma once
// LargeComponentA: a part shown only while the local player controls a character of the chosen
// kinds: filter bit 0 an active PlayerCharacterMain, bit 1 a disabled character, bit 2 a
// character that is not exempt. With no bit set it is hidden for every character. It follows
// each character the control takes.
#include <cstdint>

#include "runtime/world/PlacedComponent.h"

class LargeComponentA : public PlacedComponent {
  GW_CLASS(LargeComponentA, PlacedComponent)

 public:
  static constexpr uint8_t kActiveMainCharacter = 0x1;
  static constexpr uint8_t kDisabledCharacter = 0x2;
  static constexpr uint8_t kNotExemptCharacter = 0x4;

  uint8_t CharacterFilter = 0;

  // Whether the character is of a kind the filter shows the part for; false for null.
  bool Matches(ObjectBase* character) const;
  void OnRegister() override;
  // Bound by name on the control's list: hidden unless the new character matches.
  void OnControlledCharacterChanged(ObjectBase* character);
};
