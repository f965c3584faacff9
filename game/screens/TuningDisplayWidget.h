#pragma once
// The map display around the player's character. TuningDisplayWidget owns the map panel,
// registers itself with the local player control's tuning component, shows the panel by the
// game's state and animates the panel's scale while the tuning switch is set; it drops its two
// hint children when the track set gains their names. The program-wide options it reads are the
// process's one options object. TuningMaterialWidget and
// TexturedImageWidget hand a material its texture (and values) once. Game thread only.
#include <cstdint>

#include "core/WideText.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/ui/UserWidget.h"

class ImageWidget;
class MapPanelWidget;
class TextureAsset;

class TuningDisplayWidget : public UserWidget {
  GW_CLASS(TuningDisplayWidget, UserWidget)

 public:
  // Our choices: the child names, the two track names that retire the hints, and the share of
  // the scale span one step covers.
  static inline const char* const kMapPanelName = "MapPanel";
  static inline const char* const kHintBName = "HintB";
  static inline const char* const kHintAName = "HintA";
  static inline const char* const kHintAName_Track = "MapOpened";
  static inline const char* const kHintBName_Track = "MapZoomed";
  static constexpr float kRateFactor = 0.1f;

  // The construction step (set-up).
  void BaseHandlerA() override;
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  void OnTrackObjectAdded(NameValue name);
  // The scale step of one frame (the tick's step 2); answers whether the scales changed.
  bool StepScales(uint8_t tuningSwitch);

  float ZoomValue = 1.0f;
  float MapSize = 2000.0f;
  WeakObjectPtr<TextureAsset> PanelTexture;
  int32_t PanelIntA = 0, PanelIntB = 0;
  float PanelScalarA = 0.0f, PanelScalarB = 0.0f;
  float MinScaleX = 1.0f, MaxScaleX = 1.5f, MinScaleY = 0.1f;
  int32_t ScaleSteps = 1;
  float MaxScaleY = 0.2f;
  float ScaleX = 1.0f, ScaleY = 0.1f;
  float RateX = 0.0f, RateY = 0.0f;
  uint8_t ScaleChanged = 0;
  WeakObjectPtr<Widget> ScaleTarget;
  float TargetPairValue = 0.0f;
  WeakObjectPtr<MapPanelWidget> MapPanel;
  WeakObjectPtr<Widget> HintChildB, HintChildA;
};

class TuningMaterialWidget : public GameWidgetBase {
  GW_CLASS(TuningMaterialWidget, GameWidgetBase)

 public:
  static inline const char* const kImageName = "TunedImage";
  static inline const char* const kTextureParameter = "Texture";
  static inline const char* const kPairParameters[2] = {"TuningPairA", "TuningPairB"};
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  uint8_t Done = 0;
};

class TexturedImageWidget : public UserWidget {
  GW_CLASS(TexturedImageWidget, UserWidget)

 public:
  static inline const char* const kImageName = "Image";
  static inline const char* const kTextureParameter = "Texture";
  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;
  // The value of the scalar parameter ScalarName on the image child's material (0 without one).
  float GetImageScalar();
  NameValue ScalarName{"Scalar"};  // our choice of default
  uint8_t Pending = 1;
  WeakObjectPtr<TextureAsset> Texture;
  WeakObjectRef Material;
};
