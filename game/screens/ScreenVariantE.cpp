#include "game/screens/ScreenVariantE.h"

#include "game/central/CentralAccess.h"
#include "game/framework/FloatingItems.h"
#include "game/framework/NamedChildren.h"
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

void ScreenVariantE::CommitEntryAtIndex(int32_t flatIndex) { LevelChoice::CommitEntryAtIndex(this, flatIndex); }

GW_DESCRIBE_CLASS(ScreenVariantE, d) {
  d.Member("Panel", &ScreenVariantE::Panel)
      .Member("TrackInt", &ScreenVariantE::TrackInt)
      .Member("StartValue", &ScreenVariantE::StartValue)
      .Function("CommitEntryAtIndex", &ScreenVariantE::CommitEntryAtIndex, {"FlatIndex"});
}
