#pragma once
// MenuVariantJ: a menu whose coded-image rows show the codes of one record list of the hub's
// record book: row i shows the code of record i of the list at PresetIndex. Game thread only.
#include <cstdint>

#include "game/framework/GameWidgetBaseTwo.h"

class MenuVariantJ : public GameWidgetBaseTwo {
  GW_CLASS(MenuVariantJ, GameWidgetBaseTwo)

 public:
  // Our choice: the status line for an index the book holds no list at.
  static inline const char16_t* const kNoPresetText = u"No record list at that index";

  // After the base: the root menu's active child becomes this menu's parent; under a settings
  // model root the list at PresetIndex is shown.
  void RefreshEntries() override;
  // After the base: the root menu's active child is cleared.
  void HideAndPrompt() override;
  // Rows beyond the list's records keep their images (our choice: there is no record to show).
  void ShowPreset(int32_t index);

  int32_t PresetIndex = 0;
};
