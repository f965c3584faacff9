/*
 * Turns a list of asset paths into something shown in one image child, and hands named classes to
 * the screen manager. A load sorts each path into a class, an object or a media source, picks what
 * to display, then deals with the current screen. A media source takes precedence over a texture,
 * and a texture over a lone material. The image and overlay children are looked up at tree set-up,
 * so a load before that has no picture to change.
 */
#include "game/framework/MediaDisplayWidget.h"

#include "game/central/CentralAccess.h"
#include "game/framework/TimedWidgetA.h"
#include "runtime/audio/MediaPlayer.h"
#include "runtime/log/Log.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/render/TextureAsset.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/world/Actor.h"

// The status text is found on first use rather than at set-up, and looked up again if the kept
// child is gone.
TextWidget* MediaDisplayWidget::GetStatusChild() {
  if (!StatusChild.Get()) StatusChild = CastObject<TextWidget>(FindChildByName(NameValue(kStatusName)));
  return StatusChild.Get();
}

void MediaDisplayWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  ImageChild = CastObject<ImageWidget>(FindChildByName(NameValue(kImageName)));
  LoadingOverlay = FindChildByName(NameValue(kOverlayName));
}

void MediaDisplayWidget::LoadAssets() {
  // While the flag is set the call does nothing and leaves the paths in the list for a later load.
  if (Busy) return;
  // Cleared for each load, so a class named by an earlier list is not handed over again.
  ListClass = nullptr;
  OverlayClass = nullptr;
  // A path names a class only through a class file (the class look-up reads nothing else), so
  // asset paths load as before.
  for (int32_t i = AssetPaths.Num() - 1; i >= 0; --i)
    if (ClassRecord* listClass = LoadDataClassByObjectPath(AssetPaths[i], kClassSuffix, Actor::StaticClass())) {
      // The paths are walked from the back, so when several name an actor class, the one nearest
      // the end of the list is kept.
      if (!ListClass) ListClass = listClass;
    } else if (ClassRecord* overlayClass =
                   LoadDataClassByObjectPath(AssetPaths[i], kClassSuffix, GameWidgetBase::StaticClass())) {
      if (!OverlayClass) OverlayClass = overlayClass;
    } else if (ObjectBase* object = LoadDataObjectByPath(AssetPaths[i], nullptr)) {
      // Objects are added in walking order: within one load, the object of a later path comes
      // before that of an earlier one.
      ResolvedObjects.Add(WeakObjectRef(object));
    } else if (ObjectBase* source = LoadDataMediaSourceByPath(AssetPaths[i])) {
      ResolvedObjects.Add(WeakObjectRef(source));
    }
  ImageWidget* image = ImageChild.Get();
  // There is no return here: paths that name only classes add no object, yet their hand-over
  // further down must still run.
  if (ResolvedObjects.Num() == 0) {
    GW_LOG(LogUi, Display, "%s", kNothingResolved);
    if (image) image->SetTexture(nullptr);
  }
  // The paths are used up by the load, so the next one handles only what has been added since.
  AssetPaths.Empty();
  // Undoes the quarter turn an earlier marked picture may have left on the image.
  if (image) image->SetRenderAngle(0.0f);
  TextureAsset* texture = nullptr;
  MaterialVariant* material = nullptr;
  ::MediaSource* source = nullptr;
  // The first object of each kind wins; later ones of the same kind are passed over.
  for (const WeakObjectRef& ref : ResolvedObjects) {
    ObjectBase* object = ref.Get();
    if (!texture) texture = CastObject<TextureAsset>(object);
    if (!material) material = CastObject<MaterialVariant>(object);
    if (!source) source = CastObject<::MediaSource>(object);
  }
  if (source) {
    MediaSource = WeakObjectRef(source);
    GW_LOG(LogUi, Verbose, "%s", kMediaStatusText);  // a status text with no visible effect
    if (material) {
      DisplayMode = 2;
      if (image) {
        image->SetRenderScale(kSourceScale);
        image->SetMaterial(material);
      }
    }
    // Raised even when no material resolved or the image child is missing, so a listener can't
    // take it as proof that the image shows the source.
    MediaSourceEvent.Raise(this, source);
  } else if (image && texture) {
    DisplayMode = 0;
    image->SetTexture(texture);
    const WidgetVector2 own = texture->GetSize();
    // The marker may stand anywhere in the texture's name. Such a picture keeps its own size and
    // is turned by 90 degrees instead of being scaled to the widget.
    if (texture->GetName().ToString().find(kTurnedMarker) != std::u16string::npos) {
      image->SetImageSize(own);
      image->SetRenderScale({1.0f, 1.0f});
      image->SetRenderAngle(90.0f);
    } else {
      const WidgetVector2 size = GetCachedGeometry().Size;
      // A picture or a widget without a size has nothing to scale by: it is shown unscaled.
      if (own.X > 0.0f && own.Y > 0.0f && size.X > 0.0f && size.Y > 0.0f) {
        image->SetRenderScale({size.Y / own.Y, size.Y / size.X * own.X / own.Y});
      } else {
        image->SetRenderScale({1.0f, 1.0f});
      }
    }
    if (Widget* overlay = LoadingOverlay.Get()) overlay->SetVisibility(WidgetVisibility_HitTestInvisible);
  } else if (image && material) {
    // A material alone fills the space its parent gives the image.
    if (PanelSlot* slot = image->GetSlot()) {
      slot->SetHorizontalAlignment(WidgetAlignment_Fill);
      slot->SetVerticalAlignment(WidgetAlignment_Fill);
    }
    image->SetMaterial(material);
    image->SetRenderScale(kMaterialScale);
  }
  // A class hand-over to the root menu's current screen; otherwise the loading overlay fades in,
  // the side screen starts again without a value and the status shows as configured.
  ScreenManager* manager = GetScreenManager();
  GameWidgetBase* current = GetScreenManagerRootMenuActiveScreen(manager);
  // This return comes after the display step, so any picture is already set; the overlay fade, the
  // side screen and the status text are left alone.
  if (TimedWidgetA* list = CastObject<TimedWidgetA>(current); list && ListClass) {
    list->AddListedClass(ListClass);
    return;
  }
  // The overlay opens only if the current screen is of the named class or derives from it;
  // otherwise the class is ignored and the usual ending runs.
  if (current && OverlayClass && ClassRecordChainTest(current->GetClass(), OverlayClass)) {
    OpenScreenManagerTimedOverlay(manager, kOverlaySeconds);
    return;
  }
  if (Widget* overlay = LoadingOverlay.Get()) {
    // The fade starts from the opacity the overlay has now, so one that is already partly visible
    // doesn't jump.
    AddWidgetOpacityEntry(overlay, NameValue(kOverlayFadeName), overlay->GetRenderOpacity(), 1.0f, kOverlayFadeSeconds);
    overlay->SetVisibility(WidgetVisibility_HitTestInvisible);
  }
  RecreateManagerSideScreen(manager, 0.0f);
  if (TextWidget* status = GetStatusChild())
    status->SetVisibility(ShowStatus ? WidgetVisibility_HitTestInvisible : WidgetVisibility_Collapsed);
}

GW_DESCRIBE_CLASS(MediaDisplayWidget, d) {
  d.Member("AssetPaths", &MediaDisplayWidget::AssetPaths)
      .Member("Busy", &MediaDisplayWidget::Busy)
      .Member("ShowStatus", &MediaDisplayWidget::ShowStatus)
      .Member("DisplayMode", &MediaDisplayWidget::DisplayMode);
  d.Event(MediaDisplayWidget::MediaSourceEvent);
  d.Function("LoadAssets", &MediaDisplayWidget::LoadAssets);
}
