/*
 * The widget tree is walked at initialization to collect prompts and text lines, and later updates
 * go through those weak lists instead of searching again. A widget added to the tree afterwards is
 * therefore not refreshed.
 */
#include "game/screens/PauseMenuWidget.h"

#include "game/framework/CodedImageWidget.h"
#include "game/framework/KeyPromptWidget.h"
#include "game/framework/TextLinesWidget.h"
#include "runtime/reflect/Describe.h"

void PauseMenuWidget::OnTreeInitialized() {
  GameWidgetBase::OnTreeInitialized();
  ForEachDescendant([this](Widget* visited) {
    if (auto* prompt = CastObject<KeyPromptWidget>(visited)) KeyPrompts.Add(prompt);
    if (auto* lines = CastObject<TextLinesWidget>(visited)) TextLines.Add(lines);
  });
  // The first refresh has to follow the walk, which fills the lists it reads.
  UpdateEntryImages(0);
}

void PauseMenuWidget::UpdateEntryImages(int32_t layout) {
  (void)layout;
  for (const WeakObjectPtr<TextLinesWidget>& lines : TextLines)
    if (TextLinesWidget* widget = lines.Get()) widget->RebuildTextLines();
  for (const WeakObjectPtr<KeyPromptWidget>& weak : KeyPrompts) {
    // A destroyed prompt reads as null and is skipped.
    KeyPromptWidget* prompt = weak.Get();
    CodedImageWidget* image = prompt ? prompt->GetImageChild() : nullptr;
    if (!image) continue;
    image->SetKeyCode(prompt->KeyCode);
  }
}

GW_DESCRIBE_CLASS(PauseMenuWidget, d) { d.Function("UpdateEntryImages", &PauseMenuWidget::UpdateEntryImages, {"Layout"}); }
