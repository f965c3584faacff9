#include "runtime/world/PlacedComponentStateSwitch.h"

#include "runtime/world/PlacedComponent.h"

void SetFlagModeB(PlacedComponent& component, bool on, uint8_t mode) {
  if (mode != 1 && mode != 2) return;
  component.SetHiddenInGame(!on, mode == 2);
}
