/*
 * Shows a notice by drawing its text into a render target and handing that to an image child. Tick
 * drives it through its stages: wait until settled, build the canvas, wait for the base fade,
 * hold, fade out, leave the parent. BuildCanvas measures the lines and stores them in Lines;
 * DrawLines later reads the same records, so the heights used for the canvas size are also the
 * steps between the drawn lines.
 */
#include "game/framework/TextTextureDisplay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/DrawableRenderTarget.h"
#include "runtime/ui/FontAsset.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/RenderTargetText.h"
#include "runtime/ui/TextWidget.h"

TextWidget* TextTextureDisplay::GetTextChild() { return CastObject<TextWidget>(FindChildByName(NameValue(kTextName))); }

ImageWidget* TextTextureDisplay::GetImageChild() {
  return CastObject<ImageWidget>(FindChildByName(NameValue(kImageName)));
}

bool TextTextureDisplay::BuildCanvas() {
  const std::u16string_view text = Text.GetText().View();
  TextWidget* textChild = GetTextChild();
  ImageWidget* image = GetImageChild();
  // A missing child ends the notice for good just as a short text does: Stopped makes each later
  // Tick return early.
  if (text.size() <= 1 || !textChild || !image) {
    Stopped = 1;
    return false;
  }
  FontAsset* font = FontOrDefault(textChild->Font.Get());
  Lines.Empty();
  WidgetVector2 canvasSize;
  size_t start = 0;
  // The test is <= so that a separator at the end still yields a last, empty line: "a|" gives "a"
  // and "".
  while (start <= text.size()) {
    size_t end = text.find(kLineSeparator, start);
    if (end == std::u16string_view::npos) end = text.size();
    TextTextureLine line{WideText(std::u16string(text.substr(start, end - start))), {}};
    line.Size = font ? font->MeasureText(line.Line.View(), textChild->FontSize) : WidgetVector2{};
    // The width is the largest and the height the sum: lines of 40 x 10 and 60 x 10 need a canvas
    // of 60 x 20.
    canvasSize.X = std::max(canvasSize.X, line.Size.X);
    canvasSize.Y += line.Size.Y;
    Lines.Add(line);
    start = end + 1;
  }
  auto* canvas = CreateObject<DrawableRenderTarget>(this);
  canvas->ClearColour = {0, 0, 0, 0};
  // Rounded up, so that a fraction of a pixel does not cut off the last column or row.
  canvas->InitSize(static_cast<int32_t>(std::ceil(canvasSize.X)), static_cast<int32_t>(std::ceil(canvasSize.Y)));
  // The handler holds the widget weakly: a canvas that outlives the notice then draws nothing
  // instead of reaching a dead object.
  WeakObjectPtr<TextTextureDisplay> self(this);
  canvas->AddDrawHandler([self](DrawableRenderTarget& target, int32_t, int32_t) {
    if (TextTextureDisplay* display = self.Get()) display->DrawLines(target);
  });
  Canvas = canvas;
  // Comes after Lines is filled and the handler is added, so a draw from here on finds both.
  canvas->UpdateResource();

  // An image that has a material keeps it; one without gets a new mutable material to carry the
  // canvas parameter.
  if (!image->Material.Get()) image->SetMaterial(MaterialVariant::CreateMutable(nullptr, image));
  if (MutableMaterial* material = image->GetMutableMaterial()) material->SetNamedTexture(NameValue(kCanvasParameter), canvas);
  image->MaterialTextureName = NameValue(kCanvasParameter);
  image->SetImageSize(canvasSize);
  // Stays 0 when there is no title, which puts the image at the top of its panel.
  float titleHeight = 0.0f;
  if (auto* title = CastObject<TextWidget>(FindChildByName(NameValue(kTitleName)))) {
    titleHeight = title->GetDesiredSize().Y;
    if (auto* slot = CastObject<FreePlacementSlot>(title->GetSlot())) slot->SetPosition({0.0f, 0.0f});
  }
  if (auto* slot = CastObject<FreePlacementSlot>(image->GetSlot())) {
    slot->SetPosition({0.0f, titleHeight});
    slot->SetSize(canvasSize);
  }
  return true;
}

void TextTextureDisplay::DrawLines(DrawableRenderTarget& target) {
  TextWidget* textChild = GetTextChild();
  if (!textChild) return;
  FontAsset* font = FontOrDefault(textChild->Font.Get());
  float y = 0.0f;
  for (const TextTextureLine& line : Lines) {
    DrawTextOnTarget(target, font, textChild->FontSize, line.Line.View(), {0.0f, y}, textChild->TextColour);
    y += line.Size.Y;
  }
}

void TextTextureDisplay::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  if (Stopped || !SettledFlag) return;
  // Building takes up this tick, so holding starts on a later one. Canvas is weak: if the target
  // goes away, the next tick builds it again.
  if (!Canvas.Get()) {
    BuildCanvas();
    return;
  }
  if (FadeTimeLeft > 0.0f) return;
  if (HoldSeconds > 0.0f) {
    // May end a little below zero; the fade begins on the tick after the hold has run out.
    HoldSeconds -= deltaSeconds;
    return;
  }
  // At a rate of 1 per second a tick of 0.25 s takes opacity from 1 to 0.75, and the fourth such
  // tick reaches 0 and removes the widget.
  const float opacity = std::max(0.0f, GetRenderOpacity() - deltaSeconds * kFadeRate);
  SetRenderOpacity(opacity);
  if (opacity <= 0.0f) RemoveWidgetFromParent();
}

GW_DESCRIBE_CLASS(TextTextureDisplay, d) {
  d.Member("Text", &TextTextureDisplay::Text).Member("HoldSeconds", &TextTextureDisplay::HoldSeconds);
}
