#pragma once
// LevelChoiceMenu: the menu that commits a level choice from the progress catalogue. Each commit
// hands the chosen level to the screen manager (CommitPendingSelection) and asks for a save;
// levels the catalogue lists as tracked are never committed from here. In the shipped menu a
// group row lists the catalogue's groups (choosing it starts the shown group) and a continue row
// commits the saved track's entry.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "runtime/reflect/DisplayText.h"

class OptionRow;

namespace LevelChoice {
// The catalogue's group titles and its current group index (0 without a catalogue); defined with
// the other catalogue look-ups of the level choice.
int32_t GroupTitles(ObjectBase* context, DynamicArray<DisplayText>& out);
// The entry at the flat index, when its level is not listed and a variant backs it: the saved
// track int becomes the index, the track's items from the variant on are dropped, the key is
// committed and a save asked for. The owner's manager's travel flag is cleared in every case.
void CommitEntryAtIndex(GameWidgetBase* owner, int32_t flatIndex);
// The commits of the level-choice menus, run for the owner (a menu or the screen it sits on):
// see the members of the same names below. CommitSavedVariant stores the saved track int in
// trackValue.
void CommitSavedVariant(GameWidgetBase* owner, int32_t& trackValue);
void CommitSavedTrackEntry(GameWidgetBase* owner);
void CommitGroupStart(GameWidgetBase* owner, int32_t groupIndex);
}  // namespace LevelChoice

class LevelChoiceMenu : public GameWidgetBaseTwo {
  GW_CLASS(LevelChoiceMenu, GameWidgetBaseTwo)

 public:
  // The rows' child names (our choice).
  static inline const char* const kGroupRowName = "GroupRow";
  static inline const char* const kContinueRowName = "ContinueRow";

  // The saved track int as last read by CommitSavedVariant.
  int32_t TrackValue = 0;
  WeakObjectPtr<OptionRow> GroupRow;
  WeakObjectPtr<OptionRow> ContinueRow;

  void NumberEntriesOnConstruct() override;
  // After the base: the group row lists the catalogue's groups at the current one.
  void RefreshEntries() override;
  // After the base: the group row commits its group's start, the continue row the saved entry.
  void SetActiveEntry(OptionRow* entry) override;

  // The catalogue's current variant, unless its level is listed.
  void CommitSavedVariant();
  // The entry at the saved track int; the first track becomes the active one.
  void CommitSavedTrackEntry();
  // The entry at the flat index, when its level is not listed and a variant backs it; the saved
  // track int becomes the index and the track's items from the variant on are dropped.
  void CommitEntryAtIndex(int32_t flatIndex);
  // The first entry of the group, as CommitEntryAtIndex does but always on the first track.
  void CommitGroupStart(int32_t groupIndex);
};
