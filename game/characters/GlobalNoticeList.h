#pragma once
// The game's global notice list: every character adds itself at start of play (held weakly, so a
// character that is gone is never called) and hears each notice raised for the whole game.
#include "core/EventList.h"

EventList<>& GetGlobalNoticeList();
// Runs every listener of the global notice list.
void RaiseGlobalNotice();
