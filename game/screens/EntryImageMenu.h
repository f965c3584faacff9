#pragma once
// EntryImageMenu: a menu that, at set-up, collects the start screens nested in its tree and its
// coded-image rows, then refreshes the rows' images for the player's input layout (program
// option 3): each row's show byte becomes its coded image's action code and the image set of the
// layout is applied. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBaseTwo.h"

class OptionRowVariantA;
class ScreenVariantC;

class EntryImageMenu : public GameWidgetBaseTwo {
  GW_CLASS(EntryImageMenu, GameWidgetBaseTwo)

 public:
  void OnTreeInitialized() override;
  void UpdateEntryImages(int32_t layout);

  DynamicArray<WeakObjectPtr<ScreenVariantC>> Screens;
  DynamicArray<WeakObjectPtr<OptionRowVariantA>> ImageRows;
};
