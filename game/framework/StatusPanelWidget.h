#pragma once
// StatusPanelWidget: the status panel the screen manager finds by name: its coded image shows
// while ShowImage is set (refreshed with the program's options), and the panel marks itself
// when the manager has no root menu. MenuOverlayScreen: the shared menu overlay; its show puts
// it on the screen. Game thread only.
#include <cstdint>

#include "game/framework/GameWidgetBase.h"

class CodedImageWidget;

class StatusPanelWidget : public GameWidgetBase {
  GW_CLASS(StatusPanelWidget, GameWidgetBase)

 public:
  static inline const char* const kImageName = "StatusImage";  // our choice
  void OnTreeInitialized() override;
  CodedImageWidget* GetStatusImage();

  bool PanelEnabled = true;
  bool ShowImage = false;
  WeakObjectPtr<CodedImageWidget> StatusImage;
  WeakObjectPtr<Widget> Children[3];
  bool MarkedWithoutRootMenu = false;
};

class MenuOverlayScreen : public GameWidgetBase {
  GW_CLASS(MenuOverlayScreen, GameWidgetBase)

 public:
  MenuOverlayScreen() { AddToScreenFlag = 1; }
};
