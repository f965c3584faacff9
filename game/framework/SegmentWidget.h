#pragma once
// SegmentWidget: one segment of a segment bar. It keeps a state (0 cleared, 1 lit: the newest
// filled segment, 2 filled, 3 empty) and shows it through two named scalar parameters of its
// image child's material: at once when set immediately, else its per-frame step moves toward it
// (Animating stays set until then).
#include <cstdint>

#include "game/framework/GameWidgetBase.h"
#include "runtime/object/NameValue.h"

class ImageWidget;

class SegmentWidget : public GameWidgetBase {
  GW_CLASS(SegmentWidget, GameWidgetBase)

 public:
  // The image child's name (our choice).
  static constexpr const char* kImageChildName = "SegmentImage";

  // Stores the state; immediate: the material shows it now, else the segment animates to it.
  void SetState(uint8_t state, bool immediate);
  // The per-frame glide while Animating: clearing (0) and filled (2) lower the light by the frame
  // time, lighting (1) and emptying (3) move both parameters by the frame's share of
  // AnimationSeconds; lit hands over to filled, the others end shown at once.
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  // The property refresh: after the base step the stored state is shown at once.
  void BaseHandlerE() override;
  // The image child, found on first use; null when missing or of another class.
  ImageWidget* GetImageChild();

  NameValue FirstParameter{"Lit"};
  NameValue SecondParameter{"Filled"};
  uint8_t State = 0;
  uint8_t Animating = 0;
  float SecondValue = 0.0f;
  // The time of one full transition (our choice 0.5 s); 0 or less ends a transition at once.
  float AnimationSeconds = 0.5f;

 private:
  WeakObjectPtr<ImageWidget> image_;
};
