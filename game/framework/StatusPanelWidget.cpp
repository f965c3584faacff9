/*
 * Sets up the status panel once its widget tree exists: the base step runs first, then the image
 * child is found by name and shown or collapsed.
 */
#include "game/framework/StatusPanelWidget.h"

#include "game/central/CentralAccess.h"
#include "game/framework/CodedImageWidget.h"
#include "runtime/reflect/Describe.h"

CodedImageWidget* StatusPanelWidget::GetStatusImage() {
  if (!StatusImage.Get()) StatusImage = CastObject<CodedImageWidget>(FindChildByName(NameValue(kImageName)));
  return StatusImage.Get();
}

void StatusPanelWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  if (CodedImageWidget* image = GetStatusImage()) {
    image->SetVisibility(ShowImage ? WidgetVisibility_HitTestInvisible : WidgetVisibility_Collapsed);
    // A collapsed image is not refreshed, so setting ShowImage after this point does not by itself
    // bring the image up.
    if (ShowImage) image->RefreshWidget();
  }
  MarkedWithoutRootMenu = GetScreenManagerRootMenu(GetScreenManager()) == nullptr;
}

GW_DESCRIBE_CLASS(StatusPanelWidget, d) {
  d.Member("PanelEnabled", &StatusPanelWidget::PanelEnabled).Member("ShowImage", &StatusPanelWidget::ShowImage);
}
GW_DESCRIBE_CLASS(MenuOverlayScreen, d) { (void)d; }
