#pragma once
// The state switch of a placed component, by mode: on shows the component in game, off hides it
// in game (its visibility modes, PlacedComponent::SetFlagModeA, are left alone). Mode 1 switches
// the component alone, mode 2 the component with every attached child; other modes do nothing.
// A holder hides what waits in its queue and shows what it takes into the hand this way.
#include <cstdint>

class PlacedComponent;

void SetFlagModeB(PlacedComponent& component, bool on, uint8_t mode);
