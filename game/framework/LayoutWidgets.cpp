/*
 * Two widgets work from the session's record book, whose list count bounds the layout index. One
 * passes a chosen index to the image descendants it has collected; the other commits the last list
 * and can then announce it to scripts.
 */
#include "game/framework/LayoutWidgets.h"

#include "game/base/ShowScreenMessage.h"
#include "game/central/CentralAccess.h"
#include "game/framework/CodedImageWidget.h"
#include "runtime/reflect/Describe.h"

void LayoutIconsWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  // Emptied first so that a repeated set-up doesn't list an icon twice.
  Icons.Empty();
  ForEachDescendant([this](Widget* widget) {
    if (auto* icon = CastObject<CodedImageWidget>(widget)) Icons.Add(icon);
  });
}

void LayoutIconsWidget::SetLayout(int32_t index) {
  // Stored before the range check, so a refused index still stays in the field while the icons
  // keep their pictures.
  LayoutIndex = index;
  if (index < 0 || index >= GetSessionRecordListCount(this)) {
    ShowScreenMessage(ScreenMessageWarningColour, WideText(kNoLayoutText));
    return;
  }
  for (const WeakObjectPtr<CodedImageWidget>& icon : Icons)
    if (CodedImageWidget* image = icon.Get()) image->ApplyImageSet(index);
}

void LayoutOptionWidget::CommitLayout() {
  // Indices start at 0: with three lists the last is 2.
  const int32_t layout = GetSessionRecordListCount(this) - 1;
  if (!SetRootMenuLayoutSelector(this, layout)) NumberedOptions::Set(GetProgramSession(), 3, layout);
}

void LayoutOptionWidget::CommitAndNotify() {
  // Committed before the event, so a handler already finds the new layout in place.
  CommitLayout();
  LayoutCommittedEvent.Raise(this);
}

GW_DESCRIBE_CLASS(LayoutIconsWidget, d) {
  d.Member("LayoutIndex", &LayoutIconsWidget::LayoutIndex);
  d.Function("SetLayout", &LayoutIconsWidget::SetLayout, {"Index"});
}
GW_DESCRIBE_CLASS(LayoutOptionWidget, d) {
  d.Event(LayoutOptionWidget::LayoutCommittedEvent);
  d.Function("CommitLayout", &LayoutOptionWidget::CommitLayout).Function("CommitAndNotify", &LayoutOptionWidget::CommitAndNotify);
}
