#pragma once
// MediaDisplayWidget: resolves a list of asset paths (kept inside the data folder by the object
// path rules) and shows the first usable one: a texture scaled to the widget's height, or a
// material, or a media source (with a material to show it on, when one resolved too). A picture
// of no size, or a widget of no size, shows unscaled rather than dividing by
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
  // Our choices: the status text a media source shows (8 characters), the render scale of the
  // material a source plays on, and the scale of a material shown alone.
  static inline const char* const kMediaStatusText = "Playing.";
  static constexpr WidgetVector2 kSourceScale{1.0f, 1.0f};
  static constexpr WidgetVector2 kMaterialScale{1.0f, 1.0f};
  // The loading overlay's fade in after a load: its entry name (our choice) and one second.
  static inline const char* const kOverlayFadeName = "MediaOverlayFade";
  static constexpr float kOverlayFadeSeconds = 1.0f;

  // Raised with the media source that resolved (the class's positive-step stub in the event log).
  static inline const ScriptEvent<void(ObjectBase*)> MediaSourceEvent{"MediaSourceEvent", {"Source"}};

  // A path that loads no object may name a class: its main object's name with this suffix
  // (our choice). An actor class goes to the current screen's list when that is a TimedWidgetA;
  // a game widget class, when the current screen is of it, opens through the manager's timed
  // overlay (shown for kOverlaySeconds, our choice) with the side screen made again.
  static inline const char16_t* const kClassSuffix = u"Cls";
  static constexpr float kOverlaySeconds = 1.0f;

  void LoadAssets();
  TextWidget* GetStatusChild();
  void OnTreeInitialized() override;

  WeakObjectPtr<Widget> LoadingOverlay;
  WeakObjectPtr<ImageWidget> ImageChild;
  WeakObjectPtr<TextWidget> StatusChild;
  DynamicArray<WeakObjectRef> ResolvedObjects;
  DynamicArray<WideText> AssetPaths;
  WeakObjectRef MediaSource;
  uint8_t DisplayMode = 0;  // 0 a picture, 2 a media source on a material
  bool Busy = false;
  bool ShowStatus = false;
  // The first class of each kind that a path named in the last load (classes outlive objects).
  ClassRecord* ListClass = nullptr;
  ClassRecord* OverlayClass = nullptr;
};
