#pragma once
// WidgetVariantI: the run's timed-effect panel. The rules make it on first use (from their
// configured class) and the effect list drives it through its script events: a reset empties it,
// each added effect gets a row (its label, a progress bar and a bar of the time used), progress
// events fill the bars, and a finished or expired effect's row leaves the panel, or stays tinted
// while RemovesEndedRows is clear. The rows go in the tree's vertical panel of a fixed name.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/object/NameValue.h"

class Panel;
class ProgressBarWidget;
class TextWidget;

class WidgetVariantI : public GameWidgetBase {
  GW_CLASS(WidgetVariantI, GameWidgetBase)

 public:
  static inline const ScriptEvent<void()> EffectsResetEvent{"EffectsResetEvent"};
  static inline const ScriptEvent<void(NameValue, WideText, bool)> EffectAddedEvent{
      "EffectAddedEvent", {"Name", "Label", "Untimed"}};
  static inline const ScriptEvent<void(NameValue, float, float)> EffectProgressEvent{
      "EffectProgressEvent", {"Name", "Progress", "Elapsed"}};
  static inline const ScriptEvent<void(ObjectBase*)> EffectFinishedEvent{"EffectFinishedEvent", {"Effect"}};
  static inline const ScriptEvent<void(ObjectBase*)> EffectExpiredEvent{"EffectExpiredEvent", {"Effect"}};

  // Our choices: the rows' panel, the label size and the colours of a row.
  static constexpr const char* kRowsPanelName = "Effects";
  static constexpr float kLabelSize = 14.0f;
  static constexpr LinearColour kTimedColour{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr LinearColour kUntimedColour{1.0f, 0.85f, 0.3f, 1.0f};
  static constexpr LinearColour kFinishedColour{0.4f, 1.0f, 0.4f, 1.0f};
  static constexpr LinearColour kExpiredColour{0.55f, 0.55f, 0.55f, 1.0f};

  void RaiseEffectsResetEvent() { EffectsResetEvent.Raise(this); }
  void RaiseEffectAddedEvent(NameValue name, WideText label, bool untimed) {
    EffectAddedEvent.Raise(this, name, std::move(label), untimed);
  }
  void RaiseEffectProgressEvent(NameValue name, float progress, float elapsed) {
    EffectProgressEvent.Raise(this, name, progress, elapsed);
  }
  void RaiseEffectFinishedEvent(ObjectBase* effect) { EffectFinishedEvent.Raise(this, effect); }
  void RaiseEffectExpiredEvent(ObjectBase* effect) { EffectExpiredEvent.Raise(this, effect); }

  // The events' native bodies.
  void ResetRows();
  void AddRow(NameValue name, WideText label, bool untimed);
  void ShowProgress(NameValue name, float progress, float elapsed);
  void EndFinished(ObjectBase* effect);
  void EndExpired(ObjectBase* effect);

  // One shown effect.
  struct Row {
    NameValue Name;
    WeakObjectPtr<Widget> Box;
    WeakObjectPtr<TextWidget> Label;
    WeakObjectPtr<ProgressBarWidget> Progress;
    WeakObjectPtr<ProgressBarWidget> Elapsed;
  };
  const DynamicArray<Row>& GetRows() const { return Rows; }
  Panel* GetRowsPanel();

  bool RemovesEndedRows = true;

 private:
  int32_t FindRow(NameValue name) const;
  void EndRow(ObjectBase* effect, const LinearColour& colour);
  DynamicArray<Row> Rows;
  WeakObjectPtr<Panel> rowsPanel_;
};
