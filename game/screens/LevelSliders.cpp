/*
 * Lets the player spread a limited number over level sliders, or over value rows in a second menu,
 * and writes the result to the saved options. The slider panel owns the sliders and
 * DisplayedNumber; its menu finds the panel through the screen manager's root menu and turns input
 * into selection and steps. Raising a slider takes one from the number and lowering it gives one
 * back, so the two must change, be applied and be reverted together. Leaving with unsaved changes
 * raises a question whose answers apply or revert them. The row menu follows the same pattern with
 * a pending and an applied value per row.
 */
#include "game/screens/LevelSliders.h"
#include "game/framework/NamedChildren.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "game/central/CentralAccess.h"
#include "game/framework/IndexedSlider.h"
#include "game/base/ShowScreenMessage.h"
#include "game/framework/MessageMenu.h"
#include "game/framework/ValueDisplayWidget.h"
#include "game/screens/MenuQuestion.h"
#include "game/screens/ScreenManager.h"
#include "game/state/GameSaveData.h"
#include "game/state/GameStateManager.h"
#include "game/state/SaveOptionsRecord.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/reflect/Describe.h"

namespace {
NameValue Key(const char* name) { return NameValue(name); }
// Answers null as soon as one link of the chain is absent, so callers need a single check.
SaveOptionsRecord* SavedOptions(ObjectBase* context) {
  GameStateManager* state = GetGameStateManager(context);
  GameSaveData* data = state ? state->GetSaveData() : nullptr;
  return data ? data->GetOptions() : nullptr;
}
}  // namespace

IndexedSlider* LevelSliderPanel::FindSlider(NameValue key) {
  return KeyedNamedChild<IndexedSlider>(this, Sliders, key);
}

int32_t LevelSliderPanel::GetSliderPosition(NameValue key) {
  IndexedSlider* slider = FindSlider(key);
  // The fraction is cut off, so 3.9 counts as level 3; a missing slider answers 0.
  return slider ? static_cast<int32_t>(std::trunc(slider->Position)) : 0;
}

uint8_t LevelSliderPanel::GetSavedLevel(NameValue key) {
  const SaveOptionsRecord* options = SavedOptions(this);
  if (!options) return 0;
  if (key == Key(LevelKeys::Key0)) return options->OptionLevel0;
  if (key == Key(LevelKeys::Key1)) return options->OptionLevel1;
  if (key == Key(LevelKeys::Key2)) return options->OptionLevel2;
  if (key == Key(LevelKeys::Key3)) return options->OptionLevel3;
  // An unknown key answers 0, which a caller cannot tell from a saved level of 0.
  return 0;
}

// Walks the ring Key1, Key0, Key3 by the sign of the step; its size does not matter. From Key3 a
// step of 1 gives Key1 with wrap and stays on Key3 without it, and a step of 0 answers the current
// slider. Only the Sliders map is read here, so the sliders must have been looked up through
// FindSlider beforehand.
IndexedSlider* LevelSliderPanel::NextSlider(int32_t step, bool wrap) {
  const NameValue k0 = Key(LevelKeys::Key0), k1 = Key(LevelKeys::Key1), k2 = Key(LevelKeys::Key2), k3 = Key(LevelKeys::Key3);
  bool any = false;
  NameValue current;
  Sliders.ForEach([&](const auto& element) {
    const IndexedSlider* slider = element.value.Get();
    // Key2 is left out of the ring, so it never counts as the current slider even if its Mode is
    // set.
    if (slider && slider->Mode != 0 && element.key != k2) {
      current = element.key;
      any = true;
    }
  });
  // With nothing selected, the walk starts at Key0 whatever the step.
  if (!any) {
    const WeakObjectPtr<IndexedSlider>* held = Sliders.Find(k0);
    return held ? held->Get() : nullptr;
  }
  NameValue chosen = current;
  if (step > 0) {
    if (current == k1) chosen = k0;
    else if (current == k0) chosen = k3;
    else if (current == k3) chosen = wrap ? k1 : k3;
  } else if (step < 0) {
    if (current == k3) chosen = k0;
    else if (current == k0) chosen = k1;
    else if (current == k1) chosen = wrap ? k3 : k1;
  }
  const WeakObjectPtr<IndexedSlider>* held = Sliders.Find(chosen);
  return held ? held->Get() : nullptr;
}

// Leaves at most one slider selected and calls SetMode only where the state really changes. A null
// slider matches none, so it deselects them all.
void LevelSliderPanel::SelectSlider(IndexedSlider* slider) {
  Sliders.ForEach([slider](const auto& element) {
    IndexedSlider* other = element.value.Get();
    if (!other) return;
    if (other == slider) {
      if (other->Mode == 0) other->SetMode(1);
    } else if (other->Mode != 0) {
      other->SetMode(0);
    }
  });
}

// The others are switched off before the key is looked up, so a key without a slider leaves
// nothing selected.
void LevelSliderPanel::SelectSliderByKey(NameValue key) {
  Sliders.ForEach([key](const auto& element) {
    if (element.key != key)
      if (IndexedSlider* other = element.value.Get()) other->SetMode(0);
  });
  if (IndexedSlider* slider = FindSlider(key)) slider->SetMode(1);
}

void LevelSliderPanel::SetSliderPositionByKey(NameValue key, int32_t position) {
  if (IndexedSlider* slider = FindSlider(key)) slider->SetPosition(static_cast<float>(position), false);
}

// The six item texts of each slider (our wording), in the order the show sets the sliders.
static const DynamicArray<DisplayText>& SliderTexts(int32_t list) {
  // Built once on first use and kept for the life of the program, so the pointers OnShown hands to
  // SetTarget stay valid. The formats follow the order Key2, Key1, Key0, Key3; reordering one side
  // alone would give sliders each other's texts.
  static const std::array<DynamicArray<DisplayText>, 4> lists = [] {
    const char* formats[4] = {"Fixed level %d of six", "Opponent strength: %d of 6", "Movement speed %d of 6",
                              "Stamina reserve %d / 6"};
    std::array<DynamicArray<DisplayText>, 4> made;
    for (int32_t k = 0; k < 4; ++k)
      for (int32_t i = 1; i <= 6; ++i) {
        // The longest text, "Opponent strength: 6 of 6", takes 25 characters and the terminator,
        // so 40 is enough; a longer format would be cut by snprintf.
        char text[40];
        std::snprintf(text, sizeof text, formats[k], i);
        made[k].Add(DisplayText(WideText::FromUtf8(text)));
      }
    return made;
  }();
  // The list number is not checked and must be 0 to 3.
  return lists[static_cast<size_t>(list)];
}

GameWidgetBase* LevelSliderPanel::MenuOverlay() {
  ScreenManager* manager = GetScreenManager();
  return manager ? manager->GetMenuOverlay() : nullptr;
}

namespace {
// The order the sliders are set in, and the one that carries the move flag.
struct SliderStart {
  const char* key;
  uint8_t mode;
};
// Key0 alone starts with mode 1, which agrees with NextSlider falling back to Key0. OnShown
// repeats this order with the texts added, so keep the two tables in step.
constexpr SliderStart kSliderStarts[4] = {{LevelKeys::Key2, 0}, {LevelKeys::Key1, 0}, {LevelKeys::Key0, 1}, {LevelKeys::Key3, 0}};
}  // namespace

void LevelSliderPanel::BaseInitialize() {
  ScreenBase::BaseInitialize();
  for (const SliderStart& start : kSliderStarts)
    if (IndexedSlider* slider = FindSlider(Key(start.key))) slider->SetTarget(GetSavedLevel(Key(start.key)), start.mode, nullptr);
  // Bound after the targets are set, so on the first initialisation no change report from that
  // loop can reach the menu.
  BindSliderChanges();
}

void LevelSliderPanel::OnShown() {
  if (GameWidgetBase* overlay = MenuOverlay()) overlay->SetChildText(WideText(kOverlayShownText));
  ScreenBase::OnShown();
  // Without saved options the number keeps its previous value, and that is what the overlay then
  // shows.
  if (const SaveOptionsRecord* options = SavedOptions(this)) DisplayedNumber = options->ProgressLevel;
  if (GameWidgetBase* overlay = MenuOverlay()) overlay->SetChildNumberText(&DisplayedNumber);
  // Every slider starts at its saved level with its texts; the first level's carries the move
  // flag (it is the one selected).
  const struct {
    const char* key;
    uint8_t mode;
  } order[] = {{LevelKeys::Key2, 0}, {LevelKeys::Key1, 0}, {LevelKeys::Key0, 1}, {LevelKeys::Key3, 0}};
  for (int32_t i = 0; i < 4; ++i)
    if (IndexedSlider* slider = FindSlider(Key(order[i].key)))
      slider->SetTarget(GetSavedLevel(Key(order[i].key)), order[i].mode, &SliderTexts(i));
}

// The first LevelSlidersMenu found in the tree receives the changes; without one, nothing is
// bound.
void LevelSliderPanel::BindSliderChanges() {
  LevelSlidersMenu* menu = nullptr;
  ForEachDescendant([&menu](Widget* visited) {
    if (!menu) menu = CastObject<LevelSlidersMenu>(visited);
  });
  if (!menu) return;
  // The string must agree with the function name in the class description of LevelSlidersMenu.
  static const NameValue changed = HandlerNameOf(u"LevelSlidersMenu::OnSliderChanged");
  for (const char* key : {LevelKeys::Key1, LevelKeys::Key2, LevelKeys::Key3})
    if (IndexedSlider* slider = FindSlider(Key(key))) AddUniqueDynamicBinding(slider->ChangeHandlers, menu, changed);
}

void LevelSlidersMenu::OnSliderChanged(IndexedSlider* slider) {
  if (LevelSliderPanel* panel = GetPanel()) panel->SelectSlider(slider);
}

void LevelSliderPanel::HideAndPrompt() {
  ScreenBase::HideAndPrompt();
  if (GameWidgetBase* overlay = MenuOverlay()) overlay->SetChildText(WideText(kOverlayClosedText));
}

LevelSliderPanel* LevelSlidersMenu::GetPanel() {
  // The look-up is repeated while the weak reference is empty or expired, so a call made before
  // the panel is the root menu does no lasting harm.
  if (!Panel) {
    ScreenManager* manager = GetScreenManager();
    Panel = manager ? CastObject<LevelSliderPanel>(manager->RootMenu.Get()) : nullptr;
  }
  return Panel.Get();
}

bool LevelSlidersMenu::HasChangedLevels() {
  LevelSliderPanel* panel = GetPanel();
  if (!panel) return false;
  bool changed = false;
  for (const char* name : {LevelKeys::Key2, LevelKeys::Key0, LevelKeys::Key1, LevelKeys::Key3}) {
    IndexedSlider* slider = panel->FindSlider(Key(name));
    // Compares whole levels: a position of 3.7 over a saved 3 is no change. A missing slider
    // counts as unchanged.
    if (slider && static_cast<int32_t>(std::trunc(slider->Position)) != panel->GetSavedLevel(Key(name))) changed = true;
  }
  return changed;
}

void LevelSlidersMenu::ShowNumberInOverlay(int32_t number) {
  ScreenManager* manager = GetScreenManager();
  if (auto* overlay = manager ? CastObject<GameWidgetBase>(manager->GetMenuOverlay()) : nullptr) overlay->SetChildNumberText(&number);
}

void LevelSlidersMenu::ApplyLevels() {
  LevelSliderPanel* panel = GetPanel();
  GameStateManager* state = GetGameStateManager(this);
  // Checked before any position is committed, so a missing state manager cannot leave the sliders
  // applied but unsaved.
  if (!panel || !state) return;
  const struct {
    const char* key;
    void (GameStateManager::*set)(uint8_t);
  } levels[] = {{LevelKeys::Key1, &GameStateManager::SetOptionLevel1},
                {LevelKeys::Key0, &GameStateManager::SetOptionLevel0},
                {LevelKeys::Key3, &GameStateManager::SetOptionLevel3},
                {LevelKeys::Key2, &GameStateManager::SetOptionLevel2}};
  // Each level is clamped before it is narrowed to a byte: 300 becomes 255, where a bare cast
  // would give 44.
  for (const auto& level : levels)
    if (IndexedSlider* slider = panel->FindSlider(Key(level.key)))
      (state->*level.set)(static_cast<uint8_t>(std::clamp(slider->CommitPosition(), 0, 255)));
  // The remaining number is stored with the levels it paid for. Starting from 5, two raises leave
  // 3, and saving only one side would create or lose two steps.
  if (SaveOptionsRecord* options = SavedOptions(this)) options->ProgressLevel = static_cast<uint16_t>(panel->DisplayedNumber);
  ShowNumberInOverlay(panel->DisplayedNumber);
  state->RequestSave(true);
}

void LevelSlidersMenu::RevertLevels() {
  LevelSliderPanel* panel = GetPanel();
  if (!panel) return;
  for (const char* name : {LevelKeys::Key2, LevelKeys::Key3, LevelKeys::Key0, LevelKeys::Key1})
    if (IndexedSlider* slider = panel->FindSlider(Key(name))) slider->SnapToTarget(false);
  // Goes back along with the sliders: after two raises from 5 the number stands at 3 and returns
  // to the saved 5.
  if (const SaveOptionsRecord* options = SavedOptions(this)) panel->DisplayedNumber = options->ProgressLevel;
  ShowNumberInOverlay(panel->DisplayedNumber);
}

// True means that a question is on screen and the caller must not leave yet; false means nothing
// has changed or no message screen could be shown. The answers are bound weakly, so they do not
// keep the menu alive.
bool LevelSlidersMenu::ConfirmLeave() {
  if (!HasChangedLevels()) return false;
  ScreenManager* manager = GetScreenManager();
  MessageMenu* message = manager ? manager->ShowMessageScreen(WideText()) : nullptr;
  if (!message) return false;
  BindWeakMember(message->FirstAnswer, this, &LevelSlidersMenu::ApplyLevels);
  BindWeakMember(message->SecondAnswer, this, &LevelSlidersMenu::RevertLevels);
  return true;
}

IndexedSlider* LevelSlidersMenu::SelectedSlider() {
  LevelSliderPanel* panel = GetPanel();
  if (!panel) return nullptr;
  // The results are dropped on purpose: the look-ups put the sliders into the map that the loop
  // below and NextSlider read.
  for (const char* name : {LevelKeys::Key0, LevelKeys::Key1, LevelKeys::Key2, LevelKeys::Key3}) panel->FindSlider(Key(name));
  IndexedSlider* selected = nullptr;
  panel->Sliders.ForEach([&selected](const auto& element) {
    if (IndexedSlider* slider = element.value.Get(); slider && slider->Mode != 0) selected = slider;
  });
  return selected;
}

void LevelSlidersMenu::WalkSliders(int32_t step) {
  LevelSliderPanel* panel = GetPanel();
  if (!panel) return;
  SelectedSlider();  // every key's slider is looked up, so the ring knows the current one
  CurrentSlider = panel->NextSlider(step, true);
  // If the ring gives no slider, the null passed on here deselects everything.
  panel->SelectSlider(CurrentSlider.Get());
}

// Moves the current slider by one and pays for it from DisplayedNumber. With TargetIndex 2,
// position 3 and number 1, a raise gives position 4 and number 0, and a further raise stops at the
// first check. Lowering twice gives position 2 and number 2; a third would fall below TargetIndex,
// so position and number stay as they are.
void LevelSlidersMenu::StepCurrentSlider(bool raise) {
  LevelSliderPanel* panel = GetPanel();
  if (!panel || (raise && panel->DisplayedNumber <= 0)) return;
  SelectedSlider();
  // A step of 0 keeps the current slider, or picks Key0's when none is selected.
  CurrentSlider = panel->NextSlider(0, true);
  if (IndexedSlider* slider = CurrentSlider.Get()) {
    const int32_t position = static_cast<int32_t>(std::trunc(slider->Position)) + (raise ? 1 : -1);
    if (position >= slider->TargetIndex && position <= static_cast<int32_t>(std::trunc(slider->Span))) {
      slider->SetPosition(static_cast<float>(position), false);
      panel->DisplayedNumber += raise ? -1 : 1;
    }
  }
  ShowNumberInOverlay(panel->DisplayedNumber);
}

// The base handler may destroy this menu, so a weak reference is taken first and tested before any
// member is used; the other input handlers do the same. Only the press acts, otherwise one key
// stroke would step twice.
void LevelSlidersMenu::OnPrimaryNegative(bool released) {
  const WeakObjectPtr<LevelSlidersMenu> self(this);
  GameWidgetBaseTwo::OnPrimaryNegative(released);
  if (self && !released) WalkSliders(-1);
}

void LevelSlidersMenu::OnPrimaryPositive(bool released) {
  const WeakObjectPtr<LevelSlidersMenu> self(this);
  GameWidgetBaseTwo::OnPrimaryPositive(released);
  if (self && !released) WalkSliders(1);
}

// The secondary pair changes the level, where the primary pair walks between sliders.
void LevelSlidersMenu::OnSecondaryNegative(bool released) {
  const WeakObjectPtr<LevelSlidersMenu> self(this);
  GameWidgetBaseTwo::OnSecondaryNegative(released);
  if (self && !released) StepCurrentSlider(false);
}

void LevelSlidersMenu::OnSecondaryPositive(bool released) {
  const WeakObjectPtr<LevelSlidersMenu> self(this);
  GameWidgetBaseTwo::OnSecondaryPositive(released);
  if (self && !released) StepCurrentSlider(true);
}

// Handles a step that arrives with its slider, under the same limits as StepCurrentSlider. A
// slider that matches none of the three keys, Key2's included, leaves the key unset and is
// ignored.
void LevelSlidersMenu::OnSliderMoved(IndexedSlider* slider, bool raise) {
  LevelSliderPanel* panel = GetPanel();
  if (!panel || !slider) return;
  NameValue key;
  for (const char* name : {LevelKeys::Key0, LevelKeys::Key1, LevelKeys::Key3})
    if (panel->FindSlider(Key(name)) == slider) {
      key = Key(name);
      break;
    }
  if (key.IsNone()) return;
  // The first raise on an unselected slider only selects it and costs nothing; a lowering goes
  // straight on to the step.
  if (slider->Mode == 0 && raise) {
    panel->SelectSliderByKey(key);
    return;
  }
  // With the number at 0 a raise becomes a step of 0, so the slider is set to its own whole
  // position and nothing is paid.
  int32_t step = raise ? (panel->DisplayedNumber > 0 ? 1 : 0) : -1;
  const int32_t position = static_cast<int32_t>(std::trunc(slider->Position)) + step;
  if (position < slider->TargetIndex || position > static_cast<int32_t>(std::trunc(slider->Span)))
    step = 0;
  else
    slider->SetPosition(static_cast<float>(position), true);
  // A raise subtracts 1, a lowering subtracts -1 and so gives one back, and a refused step has
  // been set to 0.
  panel->DisplayedNumber -= step;
  ShowNumberInOverlay(panel->DisplayedNumber);
}

void LevelSlidersMenu::ConfirmStep() {
  const WeakObjectPtr<LevelSlidersMenu> self(this);
  GameWidgetBaseTwo::ConfirmStep();
  if (!self) return;
  ShowScreenMessage(ScreenMessageInfoColour, WideText(kConfirmNote));
  // The answer is not needed here, because confirming does not leave the menu by itself.
  ConfirmLeave();
}

void LevelSlidersMenu::NavigateBack() {
  // While the question is up the base's back step is withheld, so the changes are not left behind
  // unanswered.
  if (ConfirmLeave()) return;
  GameWidgetBaseTwo::NavigateBack();
}

void LevelValuesMenu::NumberEntriesOnConstruct() {
  GameWidgetBaseTwo::NumberEntriesOnConstruct();
  // The name table runs Level1, Level0, Level3, Level2, then the further row; the indices must
  // follow that order, not the level numbers.
  BindNamedChild(this, Level1Row, kRowNames[0]);
  BindNamedChild(this, Level0Row, kRowNames[1]);
  BindNamedChild(this, Level3Row, kRowNames[2]);
  BindNamedChild(this, Level2Row, kRowNames[3]);
  BindNamedChild(this, FurtherRow, kRowNames[4]);
}

void LevelValuesMenu::ApplyValues() {
  GameStateManager* state = GetGameStateManager(this);
  if (!state) return;
  const struct {
    LevelValueRow* row;
    void (GameStateManager::*set)(uint8_t);
  } levels[] = {{Level1Row.Get(), &GameStateManager::SetOptionLevel1},
                {Level0Row.Get(), &GameStateManager::SetOptionLevel0},
                {Level3Row.Get(), &GameStateManager::SetOptionLevel3},
                {Level2Row.Get(), &GameStateManager::SetOptionLevel2}};
  // Runs for all rows before the first setter, because the setters below send whatever this call
  // leaves in AppliedValue.
  for (const auto& level : levels)
    if (level.row) level.row->RevertPendingValue();
  for (const auto& level : levels)
    if (level.row) (state->*level.set)(static_cast<uint8_t>(std::clamp(level.row->AppliedValue, 0, 255)));
  ScreenManager* manager = GetScreenManager();
  if (auto* root = manager ? CastObject<ScreenVariantB>(manager->RootMenu.Get()) : nullptr) {
    if (SaveOptionsRecord* options = SavedOptions(this)) options->ProgressLevel = static_cast<uint16_t>(root->DisplayedNumber);
    if (GameWidgetBase* overlay = manager->GetMenuOverlay()) overlay->SetChildNumberText(&root->DisplayedNumber);
  }
  // The setters have already run at this point; only the save request depends on the owner being
  // in menu mode.
  if (manager && manager->IsOwnerInMenuMode()) state->RequestSave(true);
  if (OptionRow* further = FurtherRow.Get()) OptionRow::FireEntryDeselectedEvent.Raise(further);
  StepActiveEntry(1);
}

void LevelValuesMenu::RevertValues() {
  // Both calls are made on each row in this order. This also runs on every hide, not only as an
  // answer to the question.
  for (LevelValueRow* row : {Level1Row.Get(), Level0Row.Get(), Level3Row.Get(), Level2Row.Get()}) {
    if (!row) continue;
    row->RevertPendingValue();
    row->RecommitPendingValue();
  }
  ScreenManager* manager = GetScreenManager();
  if (auto* root = manager ? CastObject<ScreenVariantB>(manager->RootMenu.Get()) : nullptr)
    if (GameWidgetBase* overlay = manager->GetMenuOverlay()) overlay->SetChildNumberText(&root->DisplayedNumber);
}

void LevelValuesMenu::SetActiveEntry(OptionRow* entry) {
  GameWidgetBaseTwo::SetActiveEntry(entry);
  // The null test matters because an expired FurtherRow also gives null and would otherwise equal
  // a null entry.
  if (!entry || entry != FurtherRow.Get()) return;
  bool unapplied = false;
  for (const LevelValueRow* row : {Level1Row.Get(), Level0Row.Get(), Level3Row.Get(), Level2Row.Get()})
    unapplied = (row && row->PendingValue != row->AppliedValue) || unapplied;  // every row is asked
  // Reaching the further row with, say, 4 pending over 3 applied asks first; equal values on all
  // rows pass without a question.
  if (unapplied)
    AskThroughMessageScreen(this, this, &LevelValuesMenu::ApplyValues, &LevelValuesMenu::RevertValues, nullptr);
}

void LevelValuesMenu::RefreshEntries() {
  GameWidgetBaseTwo::RefreshEntries();
  ScreenManager* manager = GetScreenManager();
  const SaveOptionsRecord* options = SavedOptions(this);
  if (!options || !manager || !CastObject<ScreenVariantB>(manager->RootMenu.Get())) return;
  const struct {
    LevelValueRow* row;
    uint8_t level;
  } rows[] = {{Level1Row.Get(), options->OptionLevel1}, {Level0Row.Get(), options->OptionLevel0},
              {Level3Row.Get(), options->OptionLevel3}, {Level2Row.Get(), options->OptionLevel2}};
  // Both values get the saved level, so a freshly filled menu has no difference for SetActiveEntry
  // to ask about.
  for (const auto& r : rows)
    if (r.row) r.row->AppliedValue = r.row->PendingValue = r.level;
  // The saved byte can hold up to 255, so it is checked before it indexes the labels: 5 still
  // picks one, 6 gives an empty text.
  if (ValueDisplayWidget* label = CachedNamedChild(this, Label, kLabelName))
    label->SetValueLabelText(options->OptionLevel2 <= 5 ? MakeKeyedText(WideText(kLevelLabels[options->OptionLevel2]))
                                                        : DisplayText());
}

void LevelValuesMenu::HideAndPrompt() {
  GameWidgetBaseTwo::HideAndPrompt();
  // Pending edits are undone after the base has hidden the menu, so they do not survive until it
  // is next shown.
  RevertValues();
}

GW_DESCRIBE_CLASS(LevelValueRow, d) {
  d.Member("AppliedValue", &LevelValueRow::AppliedValue).Member("PendingValue", &LevelValueRow::PendingValue);
  d.Function("RevertPendingValue", &LevelValueRow::RevertPendingValue);
}

GW_DESCRIBE_CLASS(ScreenVariantB, d) { d.Member("DisplayedNumber", &ScreenVariantB::DisplayedNumber); }

GW_DESCRIBE_CLASS(LevelValuesMenu, d) {
  d.Function("ApplyValues", &LevelValuesMenu::ApplyValues).Function("RevertValues", &LevelValuesMenu::RevertValues);
}

GW_DESCRIBE_CLASS(LevelSliderPanel, d) {
  d.Member("DisplayedNumber", &LevelSliderPanel::DisplayedNumber);
  d.Function("GetSliderPosition", &LevelSliderPanel::GetSliderPosition, {"Key"})
      .Function("SelectSliderByKey", &LevelSliderPanel::SelectSliderByKey, {"Key"})
      .Function("SetSliderPositionByKey", &LevelSliderPanel::SetSliderPositionByKey, {"Key", "Position"});
}

GW_DESCRIBE_CLASS(LevelSlidersMenu, d) {
  d.Member("CurrentSlider", &LevelSlidersMenu::CurrentSlider);
  d.Function("ApplyLevels", &LevelSlidersMenu::ApplyLevels)
      .Function("RevertLevels", &LevelSlidersMenu::RevertLevels)
      .Function("HasChangedLevels", &LevelSlidersMenu::HasChangedLevels)
      .Function("ConfirmLeave", &LevelSlidersMenu::ConfirmLeave)
      .Function("OnSliderChanged", &LevelSlidersMenu::OnSliderChanged, {"Slider"});
}
