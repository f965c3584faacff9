#pragma once
// The platform's process-wide notices about controllers and the application, broadcast on the
// game thread by the platform layer (a headless run's platform has no controllers, so it sends
// none; tests broadcast them). Handlers bind and unbind by handle.
#include <cstdint>

#include "core/EventList.h"

// A controller was connected (true) or disconnected: (connected, platform user, controller index).
EventList<bool, int32_t, int32_t>& ControllerConnectionNotice();
// A controller was paired with another user: (platform user, new controller index, previous index).
EventList<int32_t, int32_t, int32_t>& ControllerPairingNotice();
// The application came back to the foreground.
EventList<>& ApplicationReactivatedNotice();
// A local user signed in (true) or out: (signed in, platform user).
EventList<bool, int32_t>& UserLoginChangedNotice();
// The platform asks the game to check its users again once it settles (no arguments).
EventList<>& DeferredUserCheckNotice();
