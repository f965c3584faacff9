/*
 * Keeps a list of rows in step with the boxes shown in one named panel, driven by the script
 * events bound at the end. A row is found by a linear search on its name, and its widgets are held
 * weakly, so each use first checks that the widget is still there. A box has to leave the panel
 * before its row is dropped, because the row holds the reference used to find it.
 */
#include "game/screens/WidgetVariantI.h"

#include <algorithm>

#include "game/framework/NamedChildren.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/ProgressBarWidget.h"
#include "runtime/ui/StackPanel.h"
#include "runtime/ui/TextWidget.h"

Panel* WidgetVariantI::GetRowsPanel() { return CachedNamedChild(this, rowsPanel_, kRowsPanelName); }

// AddRow drops an old row before it reuses the name, so the first match is the only one; -1 means
// there is none.
int32_t WidgetVariantI::FindRow(NameValue name) const {
  for (int32_t i = 0; i < Rows.Num(); ++i)
    if (Rows[i].Name == name) return i;
  return -1;
}

void WidgetVariantI::ResetRows() {
  if (Panel* panel = GetRowsPanel())
    for (const Row& row : Rows)
      if (Widget* box = row.Box.Get()) panel->RemoveChild(box);
  // The list is emptied even when the panel is not found, so names from before the reset no longer
  // match.
  Rows.Empty();
}

void WidgetVariantI::AddRow(NameValue name, WideText label, bool untimed) {
  Panel* panel = GetRowsPanel();
  if (!panel) return;
  // An effect shown again (a restart reusing a name) keeps one row.
  if (const int32_t at = FindRow(name); at >= 0) {
    if (Widget* box = Rows[at].Box.Get()) panel->RemoveChild(box);
    Rows.RemoveAt(at);
  }
  auto make = [this](ClassRecord* cls) { return CreateWidgetInOwnersWorld(cls, this); };
  auto* box = CastObject<StackPanel>(make(StackPanel::StaticClass()));
  auto* text = CastObject<TextWidget>(make(TextWidget::StaticClass()));
  auto* progress = CastObject<ProgressBarWidget>(make(ProgressBarWidget::StaticClass()));
  auto* elapsed = CastObject<ProgressBarWidget>(make(ProgressBarWidget::StaticClass()));
  // Nothing is attached until all four widgets exist, so a failure leaves no half-built row; an
  // old row of the same name is already gone by then.
  if (!box || !text || !progress || !elapsed) return;
  text->SetText(DisplayText(label));
  text->SetFont(GetOwnerFont());
  text->SetFontSize(kLabelSize);
  text->SetTextColour(untimed ? kUntimedColour : kTimedColour);
  // The time bar is thin and dim beneath the goal's bar; an untimed effect has no time to show.
  elapsed->BarSize = {progress->BarSize.X, 4.0f};
  elapsed->FillColour = {0.8f, 0.5f, 0.2f, 1.0f};
  if (untimed) elapsed->SetVisibility(1);
  box->AddChild(text);
  box->AddChild(progress);
  box->AddChild(elapsed);
  panel->AddChild(box);
  Rows.Add(Row{name, box, text, progress, elapsed});
}

void WidgetVariantI::ShowProgress(NameValue name, float progress, float elapsed) {
  const int32_t at = FindRow(name);
  if (at < 0) return;
  // Both values are fractions of a full bar: 1.3 shows as 1.0 and -0.2 as 0.
  if (ProgressBarWidget* bar = Rows[at].Progress.Get()) bar->SetPercent(std::clamp(progress, 0.0f, 1.0f));
  if (ProgressBarWidget* bar = Rows[at].Elapsed.Get()) bar->SetPercent(std::clamp(elapsed, 0.0f, 1.0f));
}

// The effect is matched by its object name, so AddRow must have been given that same name; a null
// or unknown effect changes nothing.
void WidgetVariantI::EndRow(ObjectBase* effect, const LinearColour& colour) {
  const int32_t at = effect ? FindRow(effect->GetName()) : -1;
  if (at < 0) return;
  if (RemovesEndedRows) {
    if (Widget* box = Rows[at].Box.Get())
      if (Panel* panel = GetRowsPanel()) panel->RemoveChild(box);
    Rows.RemoveAt(at);
    return;
  }
  // A tinted row stays in Rows, so progress events for its name still move its bars until a reset
  // or a new row of that name.
  if (TextWidget* text = Rows[at].Label.Get()) text->SetTextColour(colour);
}

void WidgetVariantI::EndFinished(ObjectBase* effect) { EndRow(effect, kFinishedColour); }
void WidgetVariantI::EndExpired(ObjectBase* effect) { EndRow(effect, kExpiredColour); }

GW_DESCRIBE_CLASS(WidgetVariantI, d) {
  d.Member("RemovesEndedRows", &WidgetVariantI::RemovesEndedRows);
  d.Event(WidgetVariantI::EffectsResetEvent, &WidgetVariantI::ResetRows)
      .Event(WidgetVariantI::EffectAddedEvent, &WidgetVariantI::AddRow)
      .Event(WidgetVariantI::EffectProgressEvent, &WidgetVariantI::ShowProgress)
      .Event(WidgetVariantI::EffectFinishedEvent, &WidgetVariantI::EndFinished)
      .Event(WidgetVariantI::EffectExpiredEvent, &WidgetVariantI::EndExpired);
}
