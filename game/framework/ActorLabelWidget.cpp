/*
 * Fills the named children of an actor's label: a text is handed over only after a change was
 * flagged, while an object's image takes the place of text and frame.
 */
#include "game/framework/ActorLabelWidget.h"

#include "game/framework/CodedImageWidget.h"
#include "runtime/object/Objects.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/TextWidget.h"

void ActorLabelWidget::ShowObjectImage(ObjectBase* image) {
  auto* child = CastObject<ImageLeafWidget>(FindChildByName(NameValue(kImageChild)));
  if (!child) return;
  if (auto* texture = CastObject<TextureAsset>(image)) child->SetTexture(texture);
  // A texture goes to the image leaf child as it is, a material only if that child is a full
  // ImageWidget; an object that is neither still gets the child shown.
  if (auto* material = CastObject<MaterialVariant>(image))
    if (auto* withMaterial = CastObject<ImageWidget>(child)) withMaterial->SetMaterial(material);
  Shown = true;
  child->SetVisibility(WidgetVisibility_Shown);
  for (const char* name : {kTextChild, kFrameChild})
    if (Widget* other = FindChildByName(NameValue(name))) other->RemoveWidgetFromParent();
}

void ActorLabelWidget::RefreshLabelText() {
  if (!TextChanged) return;
  // Cleared before the lookup, so a change is spent even when no text child is found.
  TextChanged = false;
  if (auto* text = CastObject<TextWidget>(FindChildByName(NameValue(kTextChild)))) text->SetText(LabelText);
}

CodedImageWidget* ActorLabelWidget::GetMarker() {
  return CastObject<CodedImageWidget>(FindChildByName(NameValue(kMarkerChild)));
}

GW_DESCRIBE_CLASS(ActorLabelWidget, d) {
  d.Member("LabelText", &ActorLabelWidget::LabelText)
      .Member("Shown", &ActorLabelWidget::Shown)
      .Function("ShowObjectImage", &ActorLabelWidget::ShowObjectImage, {"Image"});
}
