/*
 * Keeps a key picture in step with this widget's key code, which is pushed to the image child at
 * set-up and again after each record group is applied. A list selection runs through the matching
 * record to the group step, and stores the book's list last.
 */
#include "game/framework/KeyPromptWidget.h"

#include "game/central/CentralAccess.h"
#include "game/framework/CodedImageWidget.h"
#include "runtime/reflect/Describe.h"

CodedImageWidget* KeyPromptWidget::GetImageChild() {
  // The child is looked up by name on first use and again whenever the weak pointer is empty, so
  // null means no such image now.
  if (!ImageChild.Get()) ImageChild = CastObject<CodedImageWidget>(FindChildByName(NameValue(kImageName)));
  return ImageChild.Get();
}

void KeyPromptWidget::ApplyKey() {
  if (CodedImageWidget* image = GetImageChild()) image->SetKeyCode(KeyCode);
}

void KeyPromptWidget::ApplyRecordGroup(const RecordBookItem& record) {
  // The layout changes before the image and the marker are refreshed, as both are meant to show
  // the new state.
  EvaluateHubRecordBookGroup(this, GetSessionOption3(GetProgramSession()), KeyCode, record);
  ApplyKey();
  RefreshRootMenuSelectionMarker(this);
}

void KeyPromptWidget::SelectRecordList(int32_t index) {
  WithFirstSessionRecord(this, index, KeyCode, [this](const RecordBookItem& record) { ApplyRecordGroup(record); });
  StoreLastList();
}

void KeyPromptWidget::StoreLastList() { StoreSessionRecordBookLastList(this); }

void KeyPromptWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  ApplyKey();
}

GW_DESCRIBE_CLASS(KeyPromptWidget, d) {
  d.Member("KeyCode", &KeyPromptWidget::KeyCode);
  d.Function("ApplyKey", &KeyPromptWidget::ApplyKey)
      .Function("SelectRecordList", &KeyPromptWidget::SelectRecordList, {"Index"})
      .Function("StoreLastList", &KeyPromptWidget::StoreLastList);
}
