/*
 * Makes this menu's parent the root menu's active screen on refresh and clears it on hiding, and
 * copies record codes into the rows' coded images, pairing rows and records by position.
 */
#include "game/screens/MenuVariantJ.h"

#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/framework/CodedImageWidget.h"
#include "game/framework/OptionRow.h"
#include "game/library/RecordBook.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SettingsModelScreen.h"
#include "runtime/reflect/Describe.h"

void MenuVariantJ::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  ScreenManager* manager = GetScreenManager();
  if (!manager) return;
  manager->SetRootMenuActiveScreen(ParentWidget.Get());
  if (CastObject<SettingsModelScreen>(manager->RootMenu.Get())) ShowPreset(PresetIndex);
}

void MenuVariantJ::HideAndPrompt() {
  GameWidgetBaseTwo::HideAndPrompt();
  if (ScreenManager* manager = GetScreenManager()) manager->SetRootMenuActiveScreen(nullptr);
}

void MenuVariantJ::ShowPreset(int32_t index) {
  const RecordBook* book = GetSessionRecordBook(this);
  // With 2 lists, indices 0 and 1 pass; 2 or -1 shows the message and leaves the images alone.
  if (!book || index < 0 || index >= book->Lists.Num()) {
    ShowScreenMessage(ScreenMessageInfoColour, WideText(kNoPresetText));
    return;
  }
  const RecordBookList list = book->Lists[index];
  // A row of another kind still uses up its position: if row 1 is skipped, row 2 shows record 2.
  for (int32_t i = 0; i < Entries.Num() && i < list.Records.Num(); ++i)
    if (auto* row = CastObject<OptionRowVariantA>(Entries[i].Get()))
      if (CodedImageWidget* image = row->GetCodedImageChild()) image->SetKeyCode(list.Records[i].Id);
}

GW_DESCRIBE_CLASS(MenuVariantJ, d) {
  d.Member("PresetIndex", &MenuVariantJ::PresetIndex);
  d.Function("ShowPreset", &MenuVariantJ::ShowPreset, {"Index"});
}
