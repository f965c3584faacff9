/*
 * Looks up named children for a family of small display widgets at tree set-up and connects what
 * depends on them. Each set-up override runs its base version first, then tests the references it
 * found before using them. The references are weak, so a child can be gone later even though it
 * was found. Changes in a source or a selector come back through name-bound handlers, which raise
 * script events.
 */
#include "game/framework/ChildDisplayWidgets.h"

#include "game/base/NamedBindingListReflection.h"
#include "game/central/CentralAccess.h"
#include "game/framework/NumberLabelWidget.h"
#include "game/framework/OptionRow.h"
#include "game/framework/OptionSelector.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/ImageWidget.h"

namespace {

template <class T>
T* FindNamed(Widget* owner, const char* name) {
  return CastObject<T>(owner->FindChildByName(NameValue(name)));
}

}  // namespace

void ChildSetDisplay::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  // GetChildCount is virtual, so the cap keeps a subclass that answers 6 from reading past the
  // four names and slots. With a count of 2, the last two slots are not filled.
  const int32_t count = GetChildCount() < kMaxChildren ? GetChildCount() : kMaxChildren;
  for (int32_t i = 0; i < count; ++i) Found[i] = FindNamed<Widget>(this, kChildNames[i]);
}

void LinkedFourChildDisplay::OnTreeInitialized() {
  FourChildDisplay::OnTreeInitialized();
  // Raised after the base set-up, so a listener can already read the found children.
  if (ObjectBase* linked = LinkedObject.Get()) LinkedEvent.Raise(this, linked);
}

void TitledDisplay::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  TitleChild = FindNamed<TextWidget>(this, kTitleName);
  if (TextWidget* title = TitleChild.Get()) title->SetText(DisplayText());
}

void MaterialDisplay::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  ImageChild = FindNamed<ImageWidget>(this, kImageName);
  Material = ImageChild.Get() ? ImageChild.Get()->GetMutableMaterial() : nullptr;
}

void SourceDisplay::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  // Source has to be set before set-up runs; one assigned later is not bound here.
  if (SourceDisplaySource* source = Source.Get())
    AddUniqueDynamicBinding(source->Handlers, this, HandlerNameOf(u"SourceDisplay::OnSourceChanged"));
  Control = WeakObjectRef(LocalControlObject(GetLocalPlayerControl(this)));
  Child = FindNamed<Widget>(this, kChildName);
  // Set even when the source or the child is missing, so Ready does not prove that either exists.
  Ready = 1;
}

void SourceDisplaySource::Broadcast() { BroadcastNamedBindings(Handlers, nullptr); }

OptionRow* TwoChoiceRowWidget::FindOptionRowChild() {
  // The search is repeated while no row is held, so a row added after set-up can still be found.
  if (!FirstRow.Get()) FirstRow = FindNamed<OptionRow>(this, kFirstRowName);
  return FirstRow.Get();
}

OptionRow* TwoChoiceRowWidget::FindSecondOptionRowChild() {
  if (!SecondRow.Get()) SecondRow = FindNamed<OptionRow>(this, kSecondRowName);
  return SecondRow.Get();
}

void TwoChoiceRowWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  for (int32_t i = 0; i < 2; ++i) ValueChildren[i] = FindNamed<NumberLabelWidget>(this, kValueNames[i]);
  if (OptionRow* row = FindOptionRowChild()) {
    DynamicArray<DisplayText> choices;
    choices.Add(DisplayText(WideText(kFirstChoice)));
    choices.Add(DisplayText(WideText(kSecondChoice)));
    if (OptionSelector* selector = row->SetOptions(choices, 0, true, TextSize)) {
      // Bound after SetOptions returns, so on the first set-up a notice sent inside that call for
      // index 0 does not reach OnChoiceChanged.
      AddUniqueDynamicBinding(selector->IndexChangedHandlers, this, HandlerNameOf(u"TwoChoiceRowWidget::OnChoiceChanged"));
      selector->ApplyDisplayMode(1);
    }
  }
  // Independent of the first row: the label is set even when that row or its selector is missing.
  if (OptionRow* second = FindSecondOptionRowChild()) second->SetSelectorLabel(DisplayText(WideText(kSecondLabel)));
}

GW_DESCRIBE_CLASS(ChildSetDisplay, d) { (void)d; }
GW_DESCRIBE_CLASS(TwoChildDisplay, d) { (void)d; }
GW_DESCRIBE_CLASS(ThreeChildDisplay, d) { (void)d; }
GW_DESCRIBE_CLASS(FourChildDisplay, d) { (void)d; }
GW_DESCRIBE_CLASS(LinkedFourChildDisplay, d) { d.Event(LinkedFourChildDisplay::LinkedEvent); }
GW_DESCRIBE_CLASS(TitledDisplay, d) { (void)d; }
GW_DESCRIBE_CLASS(MaterialDisplay, d) { (void)d; }
GW_DESCRIBE_CLASS(SourceDisplay, d) {
  d.Event(SourceDisplay::SourceChangedEvent);
  d.Function("OnSourceChanged", &SourceDisplay::OnSourceChanged);
}
GW_DESCRIBE_CLASS(SourceDisplaySource, d) {
  d.Member("Handlers", &SourceDisplaySource::Handlers);
  d.Function("Broadcast", &SourceDisplaySource::Broadcast);
}
GW_DESCRIBE_CLASS(TwoChoiceRowWidget, d) {
  d.Member("TextSize", &TwoChoiceRowWidget::TextSize);
  d.Event(TwoChoiceRowWidget::ChoiceEvent);
  d.Function("OnChoiceChanged", &TwoChoiceRowWidget::OnChoiceChanged, {"Index"});
}
