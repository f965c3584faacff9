#pragma once
// TextDrumActor: a drum of text faces that turns about its up axis; each face that comes into
// the read box shows the next of DrumTexts (wrapping), once per pass: the face last written is
// not written again until another face has been.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/world/Actor.h"

class BoxVolume;
class PlacedComponent;
class TextPart;

class TextDrumActor : public Actor {
  GW_CLASS(TextDrumActor, Actor)

 public:
  // Ours: the drum's turn in degrees per second, the number of faces, their distance from the
  // axis, and the read box's half size (it stands at the first face's place).
  static constexpr float kSpinDegreesPerSecond = 90.0f;
  static constexpr int32_t kFaceCount = 4;
  static constexpr float kFaceRadius = 100.0f;
  static constexpr float kReadBoxExtent = 30.0f;

  TextDrumActor();

  DynamicArray<WideText> DrumTexts;
  PlacedComponent* SpinPart = nullptr;  // owned sub-object
  DynamicArray<WeakObjectPtr<TextPart>> DrumFaces;  // owned sub-objects, on the spin part
  BoxVolume* ReadBox = nullptr;  // owned sub-object
  WeakObjectPtr<TextPart> LastFace;
  int32_t NextText = 0;

  void Tick(float deltaSeconds) override;
};
