// The screen overlay's input list for the widgets that bind into it.
#include "game/central/CentralAccess.h"

#include "game/central/PlayerScreenOverlay.h"

InputComponent* GetScreenOverlayInputOf(ObjectBase* object) {
  PlayerScreenOverlay* overlay = object ? GetPlayerScreenOverlayOf(object) : nullptr;
  return overlay ? overlay->GetInputComponent() : nullptr;
}
