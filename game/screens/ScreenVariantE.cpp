/*
 * Keeps a level picker in step with the saved progress and passes its start choices on to the
 * screen manager. Construction and each showing run the same pull from the save after the base
 * step. The two start paths treat the manager's MenuHoldFlag in opposite ways: a fresh start sets
 * it and navigates away, while committing the first entry clears it and commits a catalogue name.
 */
#include "game/screens/ScreenVariantE.h"

#include "game/central/CentralAccess.h"
#include "game/framework/FloatingItems.h"
#include "game/framework/NamedChildren.h"
#include "game/library/GameScriptLibrary.h"
#include "game/screens/LevelChoiceMenu.h"
#include "game/screens/ScreenManager.h"
#include "runtime/reflect/Describe.h"

void ScreenVariantE::TakeSavedProgress() {
  LevelChoice::SelectSavedTrack(0);
  LevelChoice::RefreshSavedUnlockFlags(this);
  TrackInt = LevelChoice::GetSavedTrackInt();
}

void ScreenVariantE::BaseInitialize() {
  ScreenBase::BaseInitialize();
  TakeSavedProgress();
  BindNamedChild(this, Panel, kPanelName);
}

void ScreenVariantE::OnShown() {
  if (ScreenManager* manager = GetScreenManager()) manager->MenuHoldFlag = 0;
  ScreenBase::OnShown();
  TakeSavedProgress();
}

TunedPanelBase* ScreenVariantE::GetCachedPanelChild() { return CachedNamedChild(this, Panel, kPanelName); }

void ScreenVariantE::CommitEntryAtIndex(int32_t flatIndex) { LevelChoice::CommitEntryAtIndex(this, flatIndex); }

void ScreenVariantE::StartFresh(uint8_t value) {
  // The value is stored before the answer runs, because the navigation in there may close this
  // screen.
  StartValue = value;
  StartFreshAnswer();
}

void ScreenVariantE::StartFreshAnswer() {
  // The weak pointer is taken before NavigateTo, since afterwards this object may only be used if
  // the pointer still resolves.
  const WeakObjectPtr<ScreenVariantE> self(this);
  if (ScreenManager* manager = GetScreenManager()) {
    manager->MenuHoldFlag = 1;
    manager->NavigateTo(manager->GetScreenClassByName());
  }
  // The navigation may have closed this screen; the hub is reached through it all the same.
  if (ScreenVariantE* screen = self.Get()) CreateProgressCatalogOfHubObject(HubObject(GetWorldHub(screen)));
}

void ScreenVariantE::CommitFirstEntry() {
  ScreenManager* manager = GetScreenManager();
  // The hold is cleared ahead of the early return below, so it drops even when the catalogue has
  // no name at index 0.
  if (manager) manager->MenuHoldFlag = 0;
  NameValue first;
  if (!LevelChoice::CatalogNameAtIndex(this, 0, first)) return;
  GameScriptLibrary::EditSaveEntry(this, 0, first);
  LevelChoice::RequestSave(this);
  // The manager is optional here: without one the save entry is still edited and the save
  // requested, and just this last commit is left out.
  if (manager) manager->CommitPendingSelection(first);
}

GW_DESCRIBE_CLASS(ScreenVariantE, d) {
  d.Member("Panel", &ScreenVariantE::Panel)
      .Member("TrackInt", &ScreenVariantE::TrackInt)
      .Member("StartValue", &ScreenVariantE::StartValue)
      .Function("CommitEntryAtIndex", &ScreenVariantE::CommitEntryAtIndex, {"FlatIndex"})
      .Function("StartFresh", &ScreenVariantE::StartFresh, {"Value"})
      .Function("StartFreshAnswer", &ScreenVariantE::StartFreshAnswer)
      .Function("CommitFirstEntry", &ScreenVariantE::CommitFirstEntry);
}
