#pragma once
// TextPart: a placed part that shows a display text in the world (the headless program draws
// nothing; the text is what the part would show).
#include "runtime/reflect/DisplayText.h"
#include "runtime/world/PlacedComponent.h"

class TextPart : public PlacedComponent {
  GW_CLASS(TextPart, PlacedComponent)

 public:
  DisplayText text;  // data: "Text"

  void SetText(const DisplayText& value) { text = value; }
};
