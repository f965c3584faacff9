#pragma once
// StyledTextWidget: the entry widget a child-class menu makes per record. It shows its entry data
// as an entry text does (text child, pending event and changed flags and the entry record stand
// in that base); the menu's entry class must be of this kind. Game thread only.
#include "game/framework/EntryTextWidget.h"

class StyledTextWidget : public EntryTextWidget {
  GW_CLASS(StyledTextWidget, EntryTextWidget)
};
