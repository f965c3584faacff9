/*
 * Adds each widget's own step around a completed show or a hide, with the base class's handling
 * run first. The steps either act at once on the widget or a named child, or, for the prompt,
 * install key handlers that answer later through script events. Children found by name are held
 * weakly, so a destroyed child is looked up again rather than used.
 */
#include "game/framework/ShownWidgetKinds.h"

#include "game/central/CentralAccess.h"
#include "game/framework/NamedChildren.h"
#include "runtime/input/InputBindingFlags.h"
#include "runtime/reflect/Describe.h"
#include "runtime/render/MaterialVariant.h"
#include "runtime/ui/ImageWidget.h"
#include "runtime/world/InputComponent.h"

GameWidgetBase* ChildShowingWidget::GetShownChild() {
  if (GameWidgetBase* child = shownChild_.Get()) return child;
  static const NameValue childName(kShownChildName);
  // A miss is searched again next time.
  shownChild_ = CastObject<GameWidgetBase>(FindChildByName(childName));
  // Reading back through the weak pointer gives null both for a missing name and for a child that
  // is not a GameWidgetBase, since the cast has already dropped it.
  return shownChild_.Get();
}

void ChildShowingWidget::OnShown() {
  GameWidgetBase::OnShown();
  if (GameWidgetBase* child = GetShownChild()) child->Show();
}

void TintResetWidget::OnShown() {
  GameWidgetBase::OnShown();
  SetColour(kShownColour);
}

void RestartingWidget::OnShown() {
  GameWidgetBase::OnShown();
  RearmStartEvents();
}

void ActiveScreenWidget::HideAndPrompt() {
  GameWidgetBase::HideAndPrompt();
  // The active screen is cleared before the event goes out, so handlers that query the manager
  // already find none.
  SetScreenManagerRootMenuActiveScreen(GetScreenManager(), nullptr);
  ActiveScreenChangedEvent.Raise(this, false);
}

void InputPromptWidget::OnShown() {
  GameWidgetBase::OnShown();
  // Shows can repeat, and without this test each one would bind another three handlers, so a
  // single key press would raise its event several times.
  if (HandlersBound) return;
  // Without the overlay's input (not shown yet) nothing is bound and the next show tries again.
  InputComponent* input = GetScreenOverlayInputOf(this);
  if (!input) return;
  // The bindings live in the overlay's input list, not in this widget, so the lambdas capture a
  // weak pointer and do nothing once the prompt is gone.
  const WeakObjectPtr<InputPromptWidget> self(this);
  auto bind = [&](const char* action, void (InputPromptWidget::*handler)()) {
    InputActionBinding* binding = input->BindActionForObject(NameValue(action), InputEvent::Pressed, this, [self, handler] {
      if (InputPromptWidget* prompt = self.Get()) (prompt->*handler)();
    });
    // The overlay's own menu bindings on the same keys still run.
    if (binding) binding->flags = InputBindingFlag::kExecuteWhenPaused;
  };
  bind(kAcceptAction, &InputPromptWidget::OnAccept);
  bind(kDeclineAction, &InputPromptWidget::OnDecline);
  bind(kDismissAction, &InputPromptWidget::OnDismiss);
  HandlersBound = 1;
}

// A hidden prompt stays bound but does not answer.
void InputPromptWidget::OnAccept() {
  if (IsVisible()) PromptAcceptedEvent.Raise(this);
}
void InputPromptWidget::OnDecline() {
  if (IsVisible()) PromptDeclinedEvent.Raise(this);
}
void InputPromptWidget::OnDismiss() {
  if (IsVisible()) PromptDismissedEvent.Raise(this);
}

ImageWidget* UnlockSummaryWidget::GetImageChild() { return CachedNamedChild(this, image_, kImageChildName); }

void UnlockSummaryWidget::OnShown() {
  GameWidgetBase::OnShown();
  ImageWidget* image = GetImageChild();
  if (!image) return;
  ObjectBase* texture = nullptr;
  uint8_t count = 0;
  if (!GetCatalogUnlockSummary(texture, count)) {
    image->SetVisibility(1);
    return;
  }
  MutableMaterial* material = image->GetMutableMaterial();
  // Without a material the child keeps the visibility it had, because the switch to 3 comes only
  // after both parameters are set.
  if (!material) return;
  material->SetNamedTexture(NameValue(kTextureParameter), texture);
  material->SetNamedScalar(NameValue(kCountParameter), static_cast<float>(count));
  image->SetVisibility(3);
}

GW_DESCRIBE_CLASS(ChildShowingWidget, d) { (void)d; }
GW_DESCRIBE_CLASS(TintResetWidget, d) { (void)d; }
GW_DESCRIBE_CLASS(RestartingWidget, d) { (void)d; }
GW_DESCRIBE_CLASS(ActiveScreenWidget, d) { (void)d; }
GW_DESCRIBE_CLASS(InputPromptWidget, d) {
  d.Member("HandlersBound", &InputPromptWidget::HandlersBound);
  d.Event(InputPromptWidget::PromptAcceptedEvent)
      .Event(InputPromptWidget::PromptDeclinedEvent)
      .Event(InputPromptWidget::PromptDismissedEvent);
}
GW_DESCRIBE_CLASS(UnlockSummaryWidget, d) { (void)d; }
