#pragma once
// MapPanelWidget: feeds the player's position and the map's values into shared material
// parameters and cross-fades its map texture. MapMarkerWidget: one marker on that panel, placed
// relative to the player on the bearing of its target, hidden (or, in edge mode, kept on the
// edge) beyond the map's radius or outside the height band, removed once its target or owner
// goes. A zero radius, map size or zoom places nothing rather than dividing by 0. Game thread.
#include <cstdint>

#include "runtime/math/Vector3.h"
#include "runtime/ui/UserWidget.h"
#include "runtime/world/Actor.h"

class ImageWidget;
class Panel;
class TextureAsset;

class MapPanelWidget : public UserWidget {
  GW_CLASS(MapPanelWidget, UserWidget)

 public:
  // Our choices: the child names and the shared parameter names.
  static inline const char* const kImageName = "MapImage";
  static inline const char* const kMarkerPanelName = "Markers";
  static inline const char* const kTextureParameter = "MapTexture";
  static inline const char* const kMapSizeScalar = "MapSize";
  static inline const char* const kPanelScalarA = "MapValueA";
  static inline const char* const kPanelScalarB = "MapValueB";
  static inline const char* const kFadeScalar = "MapFade";
  static inline const char* const kPlayerXScalar = "MapPlayerX";
  static inline const char* const kPlayerYScalar = "MapPlayerY";
  static inline const char* const kZoomScalar = "MapZoom";
  static inline const char* const kFixedScalar = "MapFixed";

  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  void SetFixedScalar(float value);
  ImageWidget* GetImage();
  Panel* GetMarkerPanel();
  // The setup and fade steps of the tick.
  void RunSetup();
  void StepFade();

  WeakObjectPtr<ImageWidget> Image;
  float FadeValue = 1.0f;
  uint8_t FadeRising = 0;
  float FadeStep = 0.05f;
  WeakObjectPtr<TextureAsset> MapTexture;
  float PairValue = 0.0f;
  float ZoomValue = 1.0f, MapSizeValue = 0.0f;
  WeakObjectRef Material;
  Vector3 PlayerLocation;
  uint8_t FadeActive = 0;
  uint8_t SetupPending = 0;
  int32_t PanelIntA = 0, PanelIntB = 0;
  float PanelValueA = 0.0f, PanelValueB = 0.0f;
};

class MapMarkerWidget : public UserWidget {
  GW_CLASS(MapMarkerWidget, UserWidget)

 public:
  // Our choices: the image's name and texture parameter, and the share of the radius kept free
  // at the map's edge (e).
  static inline const char* const kImageName = "MarkerImage";
  static inline const char* const kTextureParameter = "MarkerTexture";
  static constexpr float kEdgeFactor = 0.05f;

  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  // Step 3 of the tick: the bearing, then the image shown or hidden and the translation.
  void Place();
  ImageWidget* GetImage();

  uint8_t EdgeMode = 0;
  float Zoom = 1.0f;
  uint8_t IgnoreHeight = 0;
  float MapSize = 0.0f;
  uint8_t SetupDone = 0;
  float HeightDifference = 0.0f;
  WeakObjectRef OwnerObject;
  WeakObjectPtr<Actor> Target;
  float Radius = 0.0f;
  Vector3 PlayerLocation;
  WidgetVector2 Offset;
  float Distance = 0.0f;
  float Angle = 0.0f;
  WidgetVector2 Translation;
  WeakObjectPtr<ImageWidget> Image;
  WeakObjectPtr<TextureAsset> MarkerTexture;
  // The height band (copied from the tuning component each frame).
  float BandLow = -200.0f, BandHigh = 320.0f;
};
