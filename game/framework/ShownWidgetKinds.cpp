#include "game/framework/ShownWidgetKinds.h"

#include "game/central/CentralAccess.h"
#include "runtime/reflect/Describe.h"

GameWidgetBase* ChildShowingWidget::GetShownChild() {
  if (GameWidgetBase* child = shownChild_.Get()) return child;
  static const NameValue childName(kShownChildName);
  // A miss is searched again next time.
  shownChild_ = CastObject<GameWidgetBase>(FindChildByName(childName));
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
  SetScreenManagerRootMenuActiveScreen(GetScreenManager(), nullptr);
  ActiveScreenChangedEvent.Raise(this, false);
}

GW_DESCRIBE_CLASS(ChildShowingWidget, d) { (void)d; }
GW_DESCRIBE_CLASS(TintResetWidget, d) { (void)d; }
GW_DESCRIBE_CLASS(RestartingWidget, d) { (void)d; }
GW_DESCRIBE_CLASS(ActiveScreenWidget, d) { (void)d; }
