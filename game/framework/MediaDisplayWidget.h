#pragma once
// MediaDisplayWidget: resolves a list of asset paths (kept inside the data folder by the object
// path rules) and shows the first usable one: a texture scaled to the widget's height, or a
// material. A picture of no size, or a widget of no size, shows unscaled rather than dividing by
// 0. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/framework/GameWidgetBase.h"

class ImageWidget;

class MediaDisplayWidget : public GameWidgetBase {
  GW_CLASS(MediaDisplayWidget, GameWidgetBase)

 public:
  // Our choices: the child names, the name marker of a picture shown turned, and the log line
  // of a list that resolves to nothing.
  static inline const char* const kImageName = "MediaImage";
  static inline const char* const kOverlayName = "LoadingOverlay";
  static inline const char* const kStatusName = "MediaStatus";
  static inline const char16_t* const kTurnedMarker = u"Turned";
  static inline const char* const kNothingResolved = "No media resolved";

  void LoadAssets();
  TextWidget* GetStatusChild();
  void OnTreeInitialized() override;

  WeakObjectPtr<Widget> LoadingOverlay;
  WeakObjectPtr<ImageWidget> ImageChild;
  WeakObjectPtr<TextWidget> StatusChild;
  DynamicArray<WeakObjectRef> ResolvedObjects;
  DynamicArray<WideText> AssetPaths;
  bool Busy = false;
  bool ShowStatus = false;
};
