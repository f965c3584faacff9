#pragma once
// What a player's input goes to. Game only: the bindings of the control's input components.
// UI only: none of them (the widget layer takes the keys). Game and UI: both.
#include <cstdint>

enum class InputMode : uint8_t { GameOnly, UIOnly, GameAndUI };

struct InputModeRecord {
  InputMode mode = InputMode::GameOnly;
  bool showCursor = false;

  static InputModeRecord GameOnly() { return {InputMode::GameOnly, false}; }
  static InputModeRecord UIOnly() { return {InputMode::UIOnly, true}; }
  static InputModeRecord GameAndUI() { return {InputMode::GameAndUI, true}; }
  bool ReachesGame() const { return mode != InputMode::UIOnly; }
};
