#pragma once
// ActorLabelWidget: the label floating over a game actor (its state component's label part). It
// shows the component's label text, an object's image in place of its text and frame, and a
// marker (a coded key image) while the marker is asked for.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"
#include "runtime/reflect/DisplayText.h"

class CodedImageWidget;

class ActorLabelWidget : public GameWidgetBase {
  GW_CLASS(ActorLabelWidget, GameWidgetBase)

 public:
  // The children found by name (our choice of names, those of the data class ActorLabel).
  static constexpr const char* kTextChild = "LabelText";
  static constexpr const char* kImageChild = "LabelImage";
  static constexpr const char* kFrameChild = "LabelFrame";
  static constexpr const char* kMarkerChild = "LabelMarker";

  bool TextChanged = false;
  DisplayText LabelText;
  bool Shown = false;  // an object's image is shown

  // The image child shows the object (a texture or a material), shown; the text and the frame
  // children leave their parents.
  void ShowObjectImage(ObjectBase* image);
  // A changed label text goes to the text child.
  void RefreshLabelText();
  CodedImageWidget* GetMarker();
};
