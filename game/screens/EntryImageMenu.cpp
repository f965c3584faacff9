/*
 * Collects two kinds of descendants in a single walk of the widget tree and holds them weakly. A
 * layout change can then go through the collected rows by calling the update alone, without
 * another walk.
 */
#include "game/screens/EntryImageMenu.h"

#include "game/central/CentralAccess.h"
#include "game/framework/CodedImageWidget.h"
#include "game/framework/OptionRow.h"
#include "game/screens/ScreenVariantC.h"
#include "runtime/reflect/Describe.h"

void EntryImageMenu::OnTreeInitialized() {
  GameWidgetBaseTwo::OnTreeInitialized();
  // Both lists start empty, so a repeated set-up does not list a widget twice.
  Screens.Empty();
  ImageRows.Empty();
  ForEachDescendant([this](Widget* visited) {
    if (auto* screen = CastObject<ScreenVariantC>(visited)) Screens.Add(screen);
    if (auto* row = CastObject<OptionRowVariantA>(visited)) ImageRows.Add(row);
  });
  UpdateEntryImages(GetSessionOption3(GetProgramSession()));
}

void EntryImageMenu::UpdateEntryImages(int32_t layout) {
  for (const WeakObjectPtr<OptionRowVariantA>& weak : ImageRows) {
    OptionRowVariantA* row = weak.Get();
    CodedImageWidget* image = row ? row->GetCodedImageChild() : nullptr;
    // A destroyed row, or one without a coded image, is passed over and the remaining rows still
    // update.
    if (!image) continue;
    image->ActionCode = row->ShowCodedImage ? 1 : 0;
    image->ApplyImageSet(layout);
  }
}

GW_DESCRIBE_CLASS(EntryImageMenu, d) { d.Function("UpdateEntryImages", &EntryImageMenu::UpdateEntryImages, {"Layout"}); }
