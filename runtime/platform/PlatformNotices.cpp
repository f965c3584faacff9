/*
 * Each function hands out one function-local static list, built on its first call, so binders and
 * broadcasters share the same list and a handler can bind even during static initialisation.
 */
#include "runtime/platform/PlatformNotices.h"

EventList<bool, int32_t, int32_t>& ControllerConnectionNotice() {
  static EventList<bool, int32_t, int32_t> notice;
  return notice;
}

EventList<int32_t, int32_t, int32_t>& ControllerPairingNotice() {
  static EventList<int32_t, int32_t, int32_t> notice;
  return notice;
}

EventList<>& ApplicationReactivatedNotice() {
  static EventList<> notice;
  return notice;
}

EventList<bool, int32_t>& UserLoginChangedNotice() {
  static EventList<bool, int32_t> notice;
  return notice;
}

EventList<>& DeferredUserCheckNotice() {
  static EventList<> notice;
  return notice;
}
