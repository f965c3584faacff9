/*
 * Small widgets that prepare themselves during set-up, plus an entry layout and a location reader.
 * The collectors and the caching widget work after the base's tree step, since they look at
 * children or the active screen; the others set their flags before the base initialisation, so
 * that it runs with them in place. LayOutEntries and GetComponent run on request instead.
 */
#include "game/framework/SetUpWidgetKinds.h"

#include "game/central/CentralAccess.h"
#include "runtime/reflect/Describe.h"
#include "runtime/ui/ImageLeafWidget.h"
#include "runtime/ui/TextWidget.h"
#include "runtime/world/Actor.h"

namespace {

// Visits a widget before its children, depth first, and accepts a null root.
void VisitTree(Widget* widget, const std::function<void(Widget*)>& visit) {
  if (!widget) return;
  visit(widget);
  widget->ForEachChild([&](Widget* child) { VisitTree(child, visit); });
}

}  // namespace

void TwoKindCollector::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  VisitTree(GetRootWidget(), [this](Widget* visited) {
    // Every match overwrites the one before, so with several texts or images in the tree the last
    // one visited is kept.
    if (auto* text = CastObject<TextWidget>(visited)) FirstReference = text;
    else if (auto* image = CastObject<ImageLeafWidget>(visited)) SecondReference = image;
  });
}

void DeactivatingCollector::OnTreeInitialized() {
  TwoKindCollector::OnTreeInitialized();
  // The base collector has run by now; the event is raised last, so its listeners find both
  // references and the child's flag already set.
  if (auto* quiet = CastObject<GameWidgetBase>(FindChildByName(NameValue(kQuietChildName)))) quiet->StartPending = 0;
  ActiveScreenChangedEvent.Raise(this, false);
}

void ShrinkingWidget::BaseInitialize() {
  FitHeight = 1;
  FitWidth = 1;
  GameWidgetBase::BaseInitialize();
}

void ActiveScreenCachingWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  ScreenManager* manager = GetScreenManager();
  // Without a root menu the cached screen keeps its earlier value.
  if (GetScreenManagerRootMenu(manager)) CachedActiveScreen = GetScreenManagerRootMenuActiveScreen(manager);
}

void ShownOnScreenWidget::BaseInitialize() {
  AddToScreenFlag = 1;
  GameWidgetBase::BaseInitialize();
}

void ShownOnTopWidget::BaseInitialize() {
  AddToScreenFlag = 1;
  ZOrder = 2;
  GameWidgetBase::BaseInitialize();
}

void EntryLayoutWidget::LayOutEntries(int32_t kind) {
  // Kind 0 resets the entries to their defaults and raises no event; a kind other than 0, 1 or 2
  // changes nothing.
  if (kind == 0) {
    for (LayoutEntry& entry : Entries) entry = LayoutEntry{};
    return;
  }
  if (kind != 1 && kind != 2) return;
  for (int32_t i = 0; i < Entries.Num(); ++i) {
    // With a Start of 10 and a Step of 50 the entries sit at 10, 60 and 110, along X for kind 1
    // and along Y for kind 2.
    const float along = static_cast<float>(i) * Step + Start;
    Entries[i].Position = kind == 1 ? WidgetVector2{along, 0.0f} : WidgetVector2{0.0f, along};
    Entries[i].Size = EntrySize;
    Entries[i].Flags = static_cast<uint32_t>(kind);
  }
  // Raised after the loop, so listeners see finished positions; an empty list raises it too.
  LaidOutEvent.Raise(this, Start);
}

float VectorComponentWidget::GetComponent(int32_t axis) const {
  const auto* actor = CastObject<Actor>(BoundObject.Get());
  if (!actor) return 0.0f;
  const Vector3 location = actor->GetLocation();
  // An axis other than 1 or 2 answers x. The 0 returned without an actor looks the same as a real
  // coordinate of 0.
  return axis == 1 ? location.y : axis == 2 ? location.z : location.x;
}

GW_DESCRIBE_CLASS(TwoKindCollector, d) { (void)d; }
GW_DESCRIBE_CLASS(DeactivatingCollector, d) { (void)d; }
GW_DESCRIBE_CLASS(ShrinkingWidget, d) { (void)d; }
GW_DESCRIBE_CLASS(ActiveScreenCachingWidget, d) { (void)d; }
GW_DESCRIBE_CLASS(ShownOnScreenWidget, d) { (void)d; }
GW_DESCRIBE_CLASS(ShownOnTopWidget, d) { (void)d; }
GW_DESCRIBE_CLASS(EntryLayoutWidget, d) {
  d.Member("Start", &EntryLayoutWidget::Start).Member("Step", &EntryLayoutWidget::Step);
  d.Event(EntryLayoutWidget::LaidOutEvent);
  d.Function("LayOutEntries", &EntryLayoutWidget::LayOutEntries, {"Kind"});
}
GW_DESCRIBE_CLASS(VectorComponentWidget, d) {
  d.Function("GetComponent", &VectorComponentWidget::GetComponent, {"Axis"});
}
