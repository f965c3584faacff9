#pragma once
// SideScreenWidget: the full-screen widget shown while a level is being changed. It shows one
// entry of its texts (each split at " |" into a heading and a body, handed to its two text
// events), fades in when started and, when asked, fades out and removes itself (clearing the
// manager's side screen). The fades run in its own tick.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/WideText.h"
#include "game/framework/GameWidgetBase.h"

class SideScreenWidget : public GameWidgetBase {
  GW_CLASS(SideScreenWidget, GameWidgetBase)

 public:
  static constexpr int32_t kZOrder = 10;

  static inline const ScriptEvent<void(WideText)> FirstTextEvent{"FirstTextEvent", {"Text"}};
  static inline const ScriptEvent<void(WideText)> SecondTextEvent{"SecondTextEvent", {"Text"}};
  // Raised by FireArrayEvent with the texts handed over, for the screen's script side.
  static inline const ScriptEvent<void(DynamicArray<WideText>)> TextsEvent{"TextsEvent", {"Texts"}};

  // Puts it on screen (when asked), shows the entry (a random one for a negative index) and,
  // for fadeSeconds >= 0, fades it in over that time.
  void Start(int32_t entryIndex, float fadeSeconds, bool addToScreen);
  // Fades it out over seconds; at the end it removes itself.
  void StartFadeOut(float seconds);
  void ShowEntry(int32_t index);
  void SetEntry(int32_t index);
  // How texts are handed to the screen (level travel's status texts, the manager's queued texts):
  // a copy becomes its entry texts and TextsEvent hears them; the entry on show stays until the
  // next ShowEntry.
  void FireArrayEvent(const DynamicArray<WideText>& texts);
  // The fade's value: the colour becomes white with that alpha; a finished fade-out removes it.
  void ApplyFade(float value);

  void Tick(const WidgetGeometry& geometry, float deltaSeconds) override;

  DynamicArray<WideText> EntryTexts;
  int32_t EntryIndex = -1;  // none until Start
  uint8_t FadingOut = 0;

 private:
  // The running fade: from, to, its length and the time run.
  float fadeFrom_ = 0.0f;
  float fadeTo_ = 0.0f;
  float fadeLength_ = -1.0f;  // negative: none runs
  float fadeTime_ = 0.0f;
};
