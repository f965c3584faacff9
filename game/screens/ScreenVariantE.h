#pragma once
// ScreenVariantE: the level picker's screen: it works on the saved progress's first track, keeps
// the saved track integer its menus start from and the floating panel that shows the picked
// entry, and commits an entry of the progress catalogue for them. Game thread only.
#include <cstdint>

#include "game/screens/ScreenBase.h"
#include "runtime/object/WeakObjectPtr.h"

class TunedPanelBase;

class ScreenVariantE : public ScreenBase {
  GW_CLASS(ScreenVariantE, ScreenBase)

 public:
  // Our choice: the panel child's name.
  static inline const char* const kPanelName = "Panel";

  // After the base: the first track is selected, the catalogue's unlock flags follow the saved
  // progress, the panel child is kept and the saved track integer stored.
  void BaseInitialize() override;
  // The screen refresh: the manager's menu hold is cleared first; after the base the track,
  // unlock flags and stored integer are taken again as at construction.
  void OnShown() override;

  // Commits the catalogue entry at the flat index as the level choice does.
  void CommitEntryAtIndex(int32_t flatIndex);
  // The answers of the track start: a fresh start keeps the value as StartValue and goes on as
  // StartFreshAnswer does: the manager's menu hold is set, the screen registered under the
  // manager's screen-class name is navigated to and the hub makes its progress catalogue anew.
  // CommitFirstEntry clears the hold, edits the save entry of the catalogue's first name (value 0),
  // asks for a save and commits that name.
  void StartFresh(uint8_t value);
  void StartFreshAnswer();
  void CommitFirstEntry();
  // The panel child, kept once found (bound at construction; a missing one is searched again).
  TunedPanelBase* GetCachedPanelChild();

  WeakObjectPtr<TunedPanelBase> Panel;
  int32_t TrackInt = 0;
  uint8_t StartValue = 0;

 private:
  void TakeSavedProgress();
};
