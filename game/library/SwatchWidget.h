#pragma once
// SwatchWidget: a game widget that shows one stored colour: when its tree is set up it takes the
// colour itself and keeps its image child named Swatch (null when that child is not an image).
#include <cstdint>

#include "game/framework/GameWidgetBase.h"
#include "runtime/math/LinearColour.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/ui/ImageLeafWidget.h"

class SwatchWidget : public GameWidgetBase {
  GW_CLASS(SwatchWidget, GameWidgetBase)

 public:
  static constexpr const char* kSwatchChildName = "Swatch";

  uint8_t ColourPending = 1;  // cleared once the tree is set up
  LinearColour StoredColour{1.0f, 1.0f, 1.0f, 1.0f};
  WeakObjectPtr<ImageLeafWidget> SwatchChild;

 protected:
  void OnTreeInitialized() override;
};
