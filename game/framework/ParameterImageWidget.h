#pragma once
// ParameterImageWidget: a widget whose image child's material takes four stored floats as named
// scalar parameters at each property refresh; the setters only store, so a batch of changes is
// shown by one refresh.
#include "game/framework/GameWidgetBase.h"
#include "runtime/object/NameValue.h"

class ImageWidget;

class ParameterImageWidget : public GameWidgetBase {
  GW_CLASS(ParameterImageWidget, GameWidgetBase)

 public:
  // The image child's name and the four parameter names, in member order (our choices).
  static constexpr const char* kImageChildName = "ParameterImage";
  static constexpr const char* kParameterNames[4] = {"ParameterA", "ParameterB", "ParameterC", "ParameterD"};

  void SetFirstParameter(float value) { FirstParameter = value; }
  void SetSecondParameter(float value) { SecondParameter = value; }
  void SetThirdParameter(float value) { ThirdParameter = value; }
  void SetFourthParameter(float value) { FourthParameter = value; }
  // The property refresh: after the base step the four floats go to the image child's material;
  // without the child or its material nothing is set.
  void BaseHandlerE() override;
  // The image child, found on first use; null when missing or of another class.
  ImageWidget* GetImageChild();

  float FirstParameter = 0.0f;
  float SecondParameter = 0.0f;
  float ThirdParameter = 0.0f;
  float FourthParameter = 0.0f;

 private:
  WeakObjectPtr<ImageWidget> image_;
};
