#pragma once
// LayoutIconsWidget: a set of coded images that show the keys of one input layout (the record
// book's layout list of that index), whichever layout the player uses. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/object/WeakObjectPtr.h"

class CodedImageWidget;

class LayoutIconsWidget : public GameWidgetBase {
  GW_CLASS(LayoutIconsWidget, GameWidgetBase)

 public:
  // After the base: every coded image of the tree becomes one of the icons.
  void OnTreeInitialized() override;
  // Stores the index; an index outside the record book's layout lists only reports
  // kOutOfRangeText on the on-screen message facility; otherwise every icon shows its action's
  // image of that layout.
  void SetLayout(int32_t index);
  static constexpr const char16_t* kOutOfRangeText = u"Layout index not in book";  // ours, 24 characters

  int32_t LayoutIndex = 0;
  DynamicArray<WeakObjectPtr<CodedImageWidget>> Icons;
};
