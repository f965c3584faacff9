/*
 * Holds one list, built on first use, which raising broadcasts to.
 */
#include "game/characters/GlobalNoticeList.h"

EventList<>& GetGlobalNoticeList() {
  static EventList<> list;
  return list;
}

void RaiseGlobalNotice() { GetGlobalNoticeList().Broadcast(); }
