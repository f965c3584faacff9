/*
 * Gathers the coded images below the widget once its tree is built, then switches them together to
 * the image set of a requested layout index.
 */
#include "game/screens/LayoutIconsWidget.h"

#include <string_view>

#include "core/WideText.h"
#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/framework/CodedImageWidget.h"
#include "game/library/RecordBook.h"
#include "runtime/reflect/Describe.h"

static_assert(std::u16string_view(LayoutIconsWidget::kOutOfRangeText).size() == 24);

void LayoutIconsWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  // Emptied first, so a repeated initialisation does not list the same icon twice.
  Icons.Empty();
  ForEachDescendant([this](Widget* visited) {
    if (auto* icon = CastObject<CodedImageWidget>(visited)) Icons.Add(icon);
  });
}

void LayoutIconsWidget::SetLayout(int32_t index) {
  // The index is kept even when it is refused: with 3 lists, index 3 is stored and reported while
  // the icons keep their former images.
  LayoutIndex = index;
  const RecordBook* book = GetSessionRecordBook(this);
  if (!book || index < 0 || index >= book->Lists.Num()) {
    ShowScreenMessage(ScreenMessageInfoColour, WideText(kOutOfRangeText));
    return;
  }
  for (const WeakObjectPtr<CodedImageWidget>& each : Icons)
    if (CodedImageWidget* icon = each.Get()) icon->ApplyImageSet(index);
}

GW_DESCRIBE_CLASS(LayoutIconsWidget, d) {
  d.Member("LayoutIndex", &LayoutIconsWidget::LayoutIndex);
  d.Function("SetLayout", &LayoutIconsWidget::SetLayout, {"Index"});
}
