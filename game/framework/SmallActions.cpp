/*
 * Implements small widget actions that mostly follow one pattern: resolve a weakly held child or
 * player, return quietly if it is absent, then pass a value to a text, a material, an event or the
 * central access functions. Two widgets need more than one call to do their work: the selection
 * store binds its handler at tree set-up and receives indices later, and the child fade is started
 * once and then advanced by Tick. The describe blocks at the end publish members, events and
 * functions by name to the reflection layer.
 */
#include "game/framework/SmallActions.h"

#include "game/base/KeyedText.h"
#include "game/central/CentralAccess.h"
#include "game/framework/GameWidgetBaseTwo.h"
#include "game/framework/IndexedWidget.h"
#include "game/framework/NamedChildren.h"
#include "game/framework/OptionSelector.h"
#include "runtime/engine/EngineObject.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/ui/UiApplication.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"

void NoteTextWidget::SetInnerText(const DisplayText& text) {
  if (TextWidget* inner = CachedNamedChild(this, InnerText, kInnerTextName)) inner->SetText(text);
}

// Takes plain wide text and converts it with MakeKeyedText, unlike NoteTextWidget's SetInnerText,
// which receives display text ready to show.
void PairTextWidget::SetFirstChildText(const WideText& text) {
  if (TextWidget* child = CachedNamedChild(this, FirstText, kFirstTextName)) child->SetText(MakeKeyedText(text));
}

void PairTextWidget::SetSecondChildText(const WideText& text) {
  if (TextWidget* child = CachedNamedChild(this, SecondText, kSecondTextName)) child->SetText(MakeKeyedText(text));
}

void ScalarImageWidget::SetImageScalar(int32_t value) {
  ImageWidget* image = CachedNamedChild(this, Image, kImageName);
  // The conditional folds two absences into one null test: no image child, and an image that
  // yields no material.
  if (MaterialVariant* material = image ? image->GetMutableMaterial() : nullptr)
    material->SetNamedScalar(NameValue(kParameterName), static_cast<float>(value));
}

void TextArrayWidget::FireArrayEvent(const DynamicArray<WideText>& texts) {
  DynamicArray<WideText> copy = texts;  // the script side gets its own copy
  TextsEvent.Raise(this, copy);
}

void LinesArrayWidget::FireArrayEvent(const DynamicArray<WideText>& lines) {
  DynamicArray<WideText> copy = lines;
  LinesEvent.Raise(this, copy);
}

void SelectionStoreWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  // The selector is looked up only here, so one added to the tree later is not bound unless set-up
  // runs again. The unique add keeps a repeated set-up from storing each index twice. The handler
  // is given as a string, so renaming the class or StoreSelectedIndex means changing this text
  // too.
  if (auto* selector = CastObject<OptionSelector>(FindChildByName(NameValue(kSelectorName))))
    AddUniqueDynamicBinding(selector->IndexChangedHandlers, this, HandlerNameOf(u"SelectionStoreWidget::StoreSelectedIndex"));
}

void CategoryBrowserWidget::Step(int32_t step) {
  const int32_t count = CountCompletionCategoryEntries(this, Category);
  // Besides leaving an empty category alone, this guards the remainder below against division by
  // zero.
  if (count <= 0) return;
  // C++ remainder keeps the sign of the left operand, so count is added and the remainder taken
  // again. With 5 entries, index 0 and step -1 the inner result is -1, then 4; index 4 and step 1
  // gives 0. Steps longer than the category wrap as well.
  EntryIndex = ((EntryIndex + step) % count + count) % count;
  ShowEntry();
}

void CategoryBrowserWidget::ShowEntry() {
  WideText title;
  // When no title is available the text child keeps its previous title, although Step has already
  // moved EntryIndex.
  if (!GetCompletionCategoryEntryTitle(this, Category, EntryIndex, title)) return;
  if (TextWidget* child = CachedNamedChild(this, Title, kTitleName)) child->SetText(DisplayText(title));
}

void MemberListWidget::AddUniqueMember(ObjectBase* member) {
  // The current member is set before the search, so adding one that is already listed still makes
  // it current without changing the list or its order.
  CurrentMember = WeakObjectRef(member);
  for (const WeakObjectRef& listed : Members)
    if (listed.Get() == member) return;
  Members.Add(WeakObjectRef(member));
}

// The record arrives by value, so the reset drops only this copy's share of the reference; the
// object lives on while another holder has one. Resetting after the raise keeps the reference held
// for the whole event.
void RecordForwardWidget::ForwardRecordEvent(ForwardedRecord record) {
  RecordEvent.Raise(this, record);
  record.Reference.reset();
}

void MeterPointWidget::AddMeterPoint() { AddToKeyedMeter(this, NameValue(kMeterName), 1.0f); }

void TravelButtonWidget::Travel() {
  // A refused target returns before the removal at the end, so the button stays in place and can
  // be used again.
  if (!CanTravelToLevelNamed(TargetLevel)) return;
  if (IsCurrentMapOneOfTwo(this)) CommitScreenManagerPendingSelection(GetScreenManager(), TargetLevel);
  else TravelToLevelNamed(this, TargetLevel, true);
  RemoveWidgetFromParent();
}

void BackToLevelWidget::Leave() {
  // On either of the two maps the travel is skipped, but the widget is still removed.
  if (!IsCurrentMapOneOfTwo(this)) TravelToLevelNamed(this, NameValue(kLeaveLevel), true);
  RemoveWidgetFromParent();
}

// On false, out is left untouched, so callers must test the result before using it.
bool ValueOwnerWidget::GetPendingValue(int32_t& out) const {
  const IndexedWidget* points = PointsWidget.Get();
  if (!points) return false;
  out = points->CommittedValue;
  return true;
}

void ValueOwnerWidget::RecommitPendingValue() {
  IndexedWidget* points = PointsWidget.Get();
  int32_t pending = 0;
  // The child is tested separately because GetPendingValue is virtual: an override could report a
  // value while there is no child to raise the event on.
  if (!points || !GetPendingValue(pending)) return;
  IndexedWidget::ValueChildEvent.Raise(points, pending);
  // The event has already been raised by now, so a missing image or material skips only the
  // highlight reset.
  ImageWidget* image = points->PipImage.Get();
  if (MaterialVariant* material = image ? image->GetMutableMaterial() : nullptr)
    material->SetNamedScalar(NameValue(kHighlightParameter), 0.0f);
}

void WorldPointWidget::ProjectWorldLocation(const Vector3& location) {
  World* world = GetWorld();
  if (!world) return;
  auto* player = CastObject<PlayerControl>(GetOwningPlayer());
  // The fallback covers a widget with no owning player, or one whose owner is not a PlayerControl.
  if (!player) player = world->GetFirstLocalPlayerControl();
  Vector2 screen;
  // The projection writes to a local first, so a failed one cannot disturb the last good
  // ScreenPosition.
  if (player && player->ProjectWorldToScreen(location, screen)) ScreenPosition = WidgetVector2{screen.x, screen.y};
}

void RuntimeCallWidget::RunRuntimeAction() {
  UiApplication::Get().RecordToolkitCall(NameValue(kGlobalCallName), GetEngineObject(), kGlobalArgument);
}

void RuntimeCallWidget::ForwardChildToRuntime() {
  if (Widget* child = GetRootWidget()) UiApplication::Get().RecordToolkitCall(NameValue(kChildCallName), child, 0);
}

void ChildFadeWidget::FadeChildTo() {
  Widget* child = CachedNamedChild(this, FadedChild, kFadedChildName);
  if (!child) return;
  // Starting from the present opacity avoids a jump when a fade is replaced midway: at 0.4 the new
  // one runs from 0.4 to 0, still over the full ChildFadeSeconds.
  ChildFade.Start(child->GetRenderOpacity(), kFadeTarget, ChildFadeSeconds);
  // A fade with no length ends where it starts: its end value is applied now.
  if (ChildFadeSeconds <= 0.0f) {
    ChildFade.Active = false;
    ApplyChildFade(kFadeTarget);
  }
}

void ChildFadeWidget::ApplyChildFade(float value) {
  // Uses the cached pointer without a new search, so a child destroyed during the fade is simply
  // skipped.
  if (Widget* child = FadedChild.Get()) child->SetRenderOpacity(value);
}

void ChildFadeWidget::Tick(const WidgetGeometry& geometry, float deltaSeconds) {
  GameWidgetBase::Tick(geometry, deltaSeconds);
  float value = 0.0f;
  // Step both advances the fade and reports whether there is a value to apply, so the opacity is
  // left alone on ticks where it returns false.
  if (ChildFade.Step(deltaSeconds, value)) ApplyChildFade(value);
}

bool NamedCheckWidget::IsOneOfTwoNames() const {
  // "main" fails the exact test against "Main", while "FRONTPAGE" passes the caseless one.
  return NameText.View() == std::u16string_view(kExactName) || CompareWideTextNoCase(NameText.CStr(), kCaselessName) == 0;
}

void SetAllEntriesFlag(Widget* holder, uint8_t value) {
  if (!holder) return;
  GameWidgetBaseTwo* menu = nullptr;
  holder->ForEachDescendant([&menu](Widget* widget) {
    // The visit carries on through the whole tree, so this test is what keeps the first menu found
    // from being replaced by a later one.
    if (!menu) menu = CastObject<GameWidgetBaseTwo>(widget);
  });
  if (!menu) return;
  // Entries are weak, so rows already destroyed are passed over. Any nonzero value counts as set:
  // 2 has the same effect as 1.
  for (const WeakObjectPtr<OptionRow>& weak : menu->Entries)
    if (OptionRow* entry = weak.Get()) entry->NeedsRedraw = value != 0;
}

GW_DESCRIBE_STRUCT(ForwardedRecord, d) {
  // Reference is not described here, so reflection exposes just the text and the value.
  d.Member("Text", &ForwardedRecord::Text).Member("Value", &ForwardedRecord::Value);
}

GW_DESCRIBE_CLASS(NoteTextWidget, d) {
  d.Member("NoteText", &NoteTextWidget::NoteText);
  d.Function("SetNoteText", &NoteTextWidget::SetNoteText, {"Text"})
      .Function("SetInnerText", &NoteTextWidget::SetInnerText, {"Text"});
}
GW_DESCRIBE_CLASS(PairTextWidget, d) {
  d.Function("SetFirstChildText", &PairTextWidget::SetFirstChildText, {"Text"})
      .Function("SetSecondChildText", &PairTextWidget::SetSecondChildText, {"Text"});
}
GW_DESCRIBE_CLASS(ScalarImageWidget, d) { d.Function("SetImageScalar", &ScalarImageWidget::SetImageScalar, {"Value"}); }
GW_DESCRIBE_CLASS(TextArrayWidget, d) {
  d.Event(TextArrayWidget::TextsEvent);
  d.Function("FireArrayEvent", &TextArrayWidget::FireArrayEvent, {"Texts"});
}
GW_DESCRIBE_CLASS(LinesArrayWidget, d) {
  d.Event(LinesArrayWidget::LinesEvent);
  d.Function("FireArrayEvent", &LinesArrayWidget::FireArrayEvent, {"Lines"});
}
GW_DESCRIBE_CLASS(SelectionStoreWidget, d) {
  d.Member("SelectedIndex", &SelectionStoreWidget::SelectedIndex);
  d.Function("StoreSelectedIndex", &SelectionStoreWidget::StoreSelectedIndex, {"Index"});
}
GW_DESCRIBE_CLASS(VisibleByteWidget, d) {
  d.Member("VisibleByte", &VisibleByteWidget::VisibleByte);
  d.Function("SetVisibleByte", &VisibleByteWidget::SetVisibleByte, {"Value"});
}
GW_DESCRIBE_CLASS(CategoryBrowserWidget, d) {
  d.Member("Category", &CategoryBrowserWidget::Category).Member("EntryIndex", &CategoryBrowserWidget::EntryIndex);
  d.Function("Step", &CategoryBrowserWidget::Step, {"Step"})
      .Function("StepEntry", &CategoryBrowserWidget::StepEntry, {"Backwards"});
}
GW_DESCRIBE_CLASS(MemberListWidget, d) {
  d.Function("AddUniqueMember", &MemberListWidget::AddUniqueMember, {"Member"});
}
GW_DESCRIBE_CLASS(RecordForwardWidget, d) {
  d.Event(RecordForwardWidget::RecordEvent);
  d.Function("ForwardRecordEvent", &RecordForwardWidget::ForwardRecordEvent, {"Record"});
}
GW_DESCRIBE_CLASS(MeterPointWidget, d) { d.Function("AddMeterPoint", &MeterPointWidget::AddMeterPoint); }
GW_DESCRIBE_CLASS(TravelButtonWidget, d) {
  d.Member("TargetLevel", &TravelButtonWidget::TargetLevel);
  d.Function("Travel", &TravelButtonWidget::Travel);
}
GW_DESCRIBE_CLASS(BackToLevelWidget, d) { d.Function("Leave", &BackToLevelWidget::Leave); }
GW_DESCRIBE_CLASS(ValueOwnerWidget, d) { d.Function("RecommitPendingValue", &ValueOwnerWidget::RecommitPendingValue); }
GW_DESCRIBE_CLASS(WorldPointWidget, d) {
  d.Function("ProjectWorldLocation", &WorldPointWidget::ProjectWorldLocation, {"Location"});
}
GW_DESCRIBE_CLASS(RuntimeCallWidget, d) {
  d.Function("RunRuntimeAction", &RuntimeCallWidget::RunRuntimeAction)
      .Function("ForwardChildToRuntime", &RuntimeCallWidget::ForwardChildToRuntime);
}
GW_DESCRIBE_CLASS(ChildFadeWidget, d) {
  d.Member("ChildFadeSeconds", &ChildFadeWidget::ChildFadeSeconds);
  d.Function("FadeChildTo", &ChildFadeWidget::FadeChildTo).Function("ApplyChildFade", &ChildFadeWidget::ApplyChildFade, {"Value"});
}
GW_DESCRIBE_CLASS(NamedCheckWidget, d) {
  d.Member("NameText", &NamedCheckWidget::NameText);
  d.Function("IsOneOfTwoNames", &NamedCheckWidget::IsOneOfTwoNames);
}
