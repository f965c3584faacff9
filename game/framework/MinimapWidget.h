#pragma once
// MinimapWidget: a map that draws itself around the player's character: markers at their
// positions and tracked actors as small squares, all scaled by the map scale and centred on the
// character. Expired markers and gone actors are dropped while painting (an emptied group stays
// listed). The tracked player control is refreshed from the widget's world. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/world/Actor.h"

class DrawSurface;
class LocalPlayerControl;
class TextureAsset;

struct MinimapMarker {
  uint8_t Expired = 0;
  WidgetVector2 Position;  // map units; drawn at origin + position x scale
  WidgetVector2 Size;
  LinearColour Colour;
  WeakObjectPtr<TextureAsset> Texture;
};

struct MinimapActorGroup {
  DynamicArray<WeakObjectPtr<Actor>> Actors;
  int32_t Count = 0;
};

class MinimapWidget : public GameWidgetBase {
  GW_CLASS(MinimapWidget, GameWidgetBase)

 public:
  // Our choices: the factor that puts the character in the middle, the drawn size of a tracked
  // actor (fixed at 10 x 10) and its colour.
  static constexpr float kHalfFactor = 0.5f;
  static constexpr float kActorItemSize = 10.0f;
  static constexpr LinearColour kActorColour{1.0f, 0.3f, 0.25f, 1.0f};

  void PaintMap(DrawSurface* target, int32_t width, int32_t height);
  void Paint(WidgetPaintContext& context) const override;
  void RefreshTrackedControl();

  DynamicArray<MinimapMarker> Markers;
  float MapScale = 0.05f;
  WeakObjectRef TrackedControl;
  DynamicArray<MinimapActorGroup> TrackedGroups;
  uint8_t Enabled = 1;
  WeakObjectPtr<TextureAsset> ItemTexture;  // a plain box texture (data sets it)
};
