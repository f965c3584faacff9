#pragma once
// LevelChoiceMenu: the menu that commits a level choice from the progress catalogue. Each commit
// hands the chosen level to the screen manager (CommitPendingSelection) and asks for a save;
// levels the catalogue lists as tracked are never committed from here.
#include <cstdint>

#include "game/framework/GameWidgetBaseTwo.h"

class LevelChoiceMenu : public GameWidgetBaseTwo {
  GW_CLASS(LevelChoiceMenu, GameWidgetBaseTwo)

 public:
  // The saved track int as last read by CommitSavedVariant.
  int32_t TrackValue = 0;

  // The catalogue's current variant, unless its level is listed.
  void CommitSavedVariant();
  // The entry at the saved track int; the first track becomes the active one.
  void CommitSavedTrackEntry();
  // The entry at the flat index, when its level is not listed and a variant backs it; the saved
  // track int becomes the index and the track's items from the variant on are dropped.
  void CommitEntryAtIndex(int32_t flatIndex);
  // The first entry of the group, as CommitEntryAtIndex does but always on the first track.
  void CommitGroupStart(int32_t groupIndex);

 private:
  void CommitAndSave(NameValue key);
  void ClearTravelFlag();
};
