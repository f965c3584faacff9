#pragma once
// StoredCountItem: a holdable item that stores a count up to a small maximum (0 to 3). When full
// it shows its label widget and its use reports that it is full. Its shown count (the set-count
// operation) goes to the state component's label text.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/HoldableActor.h"
#include "runtime/reflect/ScriptEvent.h"

class StoredCountItem : public HoldableActor {
  GW_CLASS(StoredCountItem, HoldableActor)

 public:
  static inline const ScriptEvent<void(int32_t)> OnStoredCountChanged{"OnStoredCountChanged", {"Count"}};
  static inline const ScriptEvent<void(int32_t)> OnStoredMaxSet{"OnStoredMaxSet", {"Max"}};
  static inline const ScriptEvent<void()> OnStoredFullUse{"OnStoredFullUse"};
  static inline const ScriptEvent<void()> OnStoredEventB{"OnStoredEventB"};
  static inline const ScriptEvent<void()> OnLabelAttached{"OnLabelAttached"};

  // Our choices: the label widget class shown on a full item, the 13-character popup text, and
  // the bound Kc of a count drawn without choices.
  static constexpr const char16_t* kLabelWidgetClassPath = u"/Data/ui/PromptLabel.PromptLabel";
  static constexpr const char16_t* kFullText = u"Already full.";
  static constexpr float kRandomCountBound = 10.0f;
  static constexpr int32_t kStoredMaxLimit = 3;

  DynamicArray<int32_t> CountChoices;
  int32_t StoredCount = 0;
  int32_t StoredMax = 0;
  uint8_t StoredFull = 0;
  uint8_t LabelAttached = 0;
  int32_t DisplayedCount = 0;  // the count shown, set by RandomizeCount

  void AddToStoredCount(int32_t n);
  void SetStoredMax(int32_t n);
  void RandomizeCount();
  void RaiseStoredEventB();
  // Stores the shown count and puts it on the state component's label.
  void SetDisplayedCount(int32_t count);
  // The label widget class loaded by its fixed path goes to the state component's label.
  void AttachLabelWidget();
  void PrepareForHand() override;
  void ActivateWithDelay(ObjectBase* instigator) override;
};
