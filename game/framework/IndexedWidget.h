#pragma once
// IndexedWidget: the points widget: a row of pips with a value (pips below it are lit), a
// committed value the value cannot go below, and an optional shared pool of points that raising
// the value draws from and lowering it returns to. The pool lives in another object (the menu);
// it is held with that owner, so a pool whose owner is gone is not touched. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/base/NamedBindingList.h"
#include "game/framework/GameWidgetBase.h"
#include "runtime/math/LinearColour.h"

class ImageLeafWidget;
class ImageWidget;
class Panel;
class TextWidget;
struct ClassRecord;

// A shared pool of points inside its owner object.
struct PointPoolRef {
  WeakObjectRef Owner;
  int32_t* Points = nullptr;
  // The pool while its owner lives, else null.
  int32_t* Get() const { return Owner.Get() ? Points : nullptr; }
};

struct PipRecord {
  int32_t Index = 0;
  WeakObjectPtr<ImageLeafWidget> Image;
  bool Lit = false;
};

class IndexedWidget : public GameWidgetBase {
  GW_CLASS(IndexedWidget, GameWidgetBase)

 public:
  // Child names (our choice).
  static inline const char* const kPipPanelName = "PipPanel";
  static inline const char* const kPipImageName = "PipImage";
  static inline const char* const kTextAName = "TextA";
  static inline const char* const kTextBName = "TextB";
  static inline const char* const kPipChildImageName = "Image";
  // Space between two pips (our choice; the first pip has none on its left, the last none on
  // its right).
  static constexpr float kPipGap = 6.0f;
  // The tint of a lit and of an unlit pip image (our choice; the pip event's handlers may
  // restyle it).
  static constexpr LinearColour kLitTint{1.0f, 0.75f, 0.2f, 1.0f};
  static constexpr LinearColour kUnlitTint{0.25f, 0.27f, 0.32f, 1.0f};

  // Raised for every pip whose lit state changes, with its index and new state.
  static inline const ScriptEvent<void(int32_t, bool)> PipChangedEvent{"PipChangedEvent", {"Index", "Lit"}};
  // The value told to the widget by its owner row; its native body is SetValue.
  static inline const ScriptEvent<void(int32_t)> ValueChildEvent{"ValueChildEvent", {"Value"}};

  // Requested value v becomes min(PipCount, max(v, CommittedValue)); a raise the pool cannot
  // cover keeps the old value, else the pool changes by old - new; the pips are refreshed.
  void SetValue(int32_t value);
  void RefreshPips();
  // Rebuilds the pip panel with count pips of PipClass (a plain image without one).
  void SetPipCount(int32_t count);

  void OnTreeInitialized() override;

  int32_t PipCount = -1;
  ClassRecord* PipClass = nullptr;  // class records live for the whole process
  WeakObjectPtr<Panel> PipPanel;
  WeakObjectPtr<ImageWidget> PipImage;
  WeakObjectPtr<TextWidget> TextChildA;
  WeakObjectPtr<TextWidget> TextChildB;
  bool Disabled = false;
  DynamicArray<PipRecord> Pips;
  NamedBindingList PipHandlers;  // broadcast with (index, lit) for every pip change
  int32_t Value = 0;
  int32_t CommittedValue = 0;
  PointPoolRef PointPool;
};
