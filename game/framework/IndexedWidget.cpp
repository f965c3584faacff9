/*
 * Turns a requested value into lit pips, paying for the change from the shared pool if there is
 * one. SetValue limits the request and settles the pool, then RefreshPips compares each pip with
 * the value and reports only the differences. SetPipCount rebuilds the row and ends in the same
 * refresh.
 */
#include "game/framework/IndexedWidget.h"

#include <algorithm>

#include "game/base/NamedBindingListReflection.h"
#include "runtime/object/ClassRecord.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/CreateWidgetOfClass.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/Panel.h"
#include "runtime/ui/PanelSlot.h"
#include "runtime/ui/PlainEngineWidget.h"
#include "runtime/ui/TextWidget.h"

namespace {
// Passed to the pip handlers by address, so the field order is the order of their parameters:
// index, then lit.
struct PipParameters {
  int32_t Index;
  bool Lit;
};
}  // namespace

void IndexedWidget::SetValue(int32_t value) {
  const int32_t old = Value;
  // With 5 pips and 2 committed, 7 becomes 5 and 1 becomes 2.
  const int32_t wanted = value >= PipCount ? PipCount : std::max(value, CommittedValue);
  if (int32_t* pool = PointPool.Get()) {
    // Going from 2 to 4 costs 2: a pool of 1 refuses, a pool of 3 is left with 1. Lowering gives
    // points back.
    if (*pool - (wanted - old) < 0) {
      RefreshPips();
      return;
    }
    *pool += old - wanted;
  }
  Value = wanted;
  RefreshPips();
}

void IndexedWidget::RefreshPips() {
  for (PipRecord& pip : Pips) {
    const bool lit = pip.Index < Value;
    if (lit == pip.Lit) continue;
    // Stored before the event and handlers run, so a refresh from inside one does not report this
    // pip again.
    pip.Lit = lit;
    if (ImageLeafWidget* image = pip.Image.Get()) image->SetTint(lit ? kLitTint : kUnlitTint);
    PipChangedEvent.Raise(this, pip.Index, lit);
    PipParameters parameters{pip.Index, lit};
    BroadcastNamedBindings(PipHandlers, &parameters);
  }
}

void IndexedWidget::SetPipCount(int32_t count) {
  PipCount = count;
  Panel* panel = PipPanel.Get();
  // The count is kept even without a panel; OnTreeInitialized calls again with it once the panel
  // has been looked up.
  if (count <= 0 || !panel) return;
  panel->ClearChildren();
  Pips.Empty();
  ClassRecord* cls = PipClass && ClassDerivesFrom(PipClass, PlainEngineWidget::StaticClass()) ? PipClass : nullptr;
  for (int32_t i = 0; i < count; ++i) {
    Widget* pip = cls ? CreateWidgetInOwnersWorld(cls, this) : nullptr;
    if (!pip) {
      auto* image = CastObject<ImageLeafWidget>(CreateWidgetInOwnersWorld(ImageLeafWidget::StaticClass(), this));
      if (image) image->SetImageSize({20, 20});
      pip = image;
    }
    if (!pip) continue;
    PanelSlot* slot = panel->AddChild(pip);
    // Neighbours each give half the gap, 3 + 3 = 6.
    if (slot) slot->SetPadding(i == 0 ? 0.0f : kPipGap * 0.5f, 0.0f, i == count - 1 ? 0.0f : kPipGap * 0.5f, 0.0f);
    auto* image = CastObject<ImageLeafWidget>(pip);
    if (!image) image = CastObject<ImageLeafWidget>(pip->FindChildByName(NameValue(kPipChildImageName)));
    if (image) image->SetTint(kUnlitTint);
    // Starts unlit, matching the tint just set, so the final refresh reports only pips that become
    // lit.
    PipRecord record;
    record.Index = i;
    record.Image = image;
    Pips.Add(record);
  }
  RefreshPips();
}

void IndexedWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  TextChildA = CastObject<TextWidget>(FindChildByName(NameValue(kTextAName)));
  TextChildB = CastObject<TextWidget>(FindChildByName(NameValue(kTextBName)));
  PipImage = CastObject<ImageWidget>(FindChildByName(NameValue(kPipImageName)));
  PipPanel = CastObject<Panel>(FindChildByName(NameValue(kPipPanelName)));
  SetPipCount(PipCount);
}

GW_DESCRIBE_CLASS(IndexedWidget, d) {
  d.Member("PipCount", &IndexedWidget::PipCount)
      .Member("Disabled", &IndexedWidget::Disabled)
      .Member("PipHandlers", &IndexedWidget::PipHandlers)
      .Member("Value", &IndexedWidget::Value)
      .Member("CommittedValue", &IndexedWidget::CommittedValue);
  d.Event(IndexedWidget::PipChangedEvent);
  d.Event(IndexedWidget::ValueChildEvent, &IndexedWidget::SetValue);
  d.Function("SetValue", &IndexedWidget::SetValue, {"Value"});
}
