#pragma once
// Small game widgets defined by their tree set-up or initialisation, and two small value steps:
// the two-kind collector (and its deactivating variant), the shrinking widget, the widget that
// caches the active screen, the two shown-on-screen widgets, the entry layout and the vector
// component getter. Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "game/framework/GameWidgetBase.h"

class ImageLeafWidget;

// The last text and the last image of its tree (in visit order) become its two references.
class TwoKindCollector : public GameWidgetBase {
  GW_CLASS(TwoKindCollector, GameWidgetBase)

 public:
  void OnTreeInitialized() override;
  WeakObjectPtr<TextWidget> FirstReference;
  WeakObjectPtr<ImageLeafWidget> SecondReference;
};

// Also clears the start-event flag of its named game widget child and tells it is no longer the
// active screen.
class DeactivatingCollector : public TwoKindCollector {
  GW_CLASS(DeactivatingCollector, TwoKindCollector)

 public:
  static inline const char* const kQuietChildName = "QuietChild";  // our choice
  void OnTreeInitialized() override;
};

// Shrinks its texts to fit both ways from the start.
class ShrinkingWidget : public GameWidgetBase {
  GW_CLASS(ShrinkingWidget, GameWidgetBase)

 public:
  void BaseInitialize() override;
};

// Remembers the root menu's active screen at its set-up, when there is a root menu.
class ActiveScreenCachingWidget : public GameWidgetBase {
  GW_CLASS(ActiveScreenCachingWidget, GameWidgetBase)

 public:
  void OnTreeInitialized() override;
  WeakObjectPtr<GameWidgetBase> CachedActiveScreen;
};

// Put on the screen by its show; the second also stands above the others (z-order 2).
class ShownOnScreenWidget : public GameWidgetBase {
  GW_CLASS(ShownOnScreenWidget, GameWidgetBase)

 public:
  void BaseInitialize() override;
};

class ShownOnTopWidget : public GameWidgetBase {
  GW_CLASS(ShownOnTopWidget, GameWidgetBase)

 public:
  void BaseInitialize() override;
};

// One placed entry of an entry layout.
struct LayoutEntry {
  WidgetVector2 Position;
  WidgetVector2 Size;
  uint32_t Flags = 0;
};

// Lays its entries out by kind: kinds 1 and 2 place entry i at i times Step plus Start (one axis
// each: 1 across, 2 down) with EntrySize and the kind as flags, then raise LaidOutEvent with
// Start; kind 0 resets every entry; other kinds do nothing.
class EntryLayoutWidget : public GameWidgetBase {
  GW_CLASS(EntryLayoutWidget, GameWidgetBase)

 public:
  static inline const ScriptEvent<void(float)> LaidOutEvent{"LaidOutEvent", {"Start"}};
  void LayOutEntries(int32_t kind);

  DynamicArray<LayoutEntry> Entries;
  float Start = 0.0f;
  float Step = 72.0f;  // our choice: one entry's width
  WidgetVector2 EntrySize{64.0f, 64.0f};
};

// The x, y or z component (axis 0, 1, 2; any other axis gives x) of its bound actor's location;
// 0 without one.
class VectorComponentWidget : public GameWidgetBase {
  GW_CLASS(VectorComponentWidget, GameWidgetBase)

 public:
  float GetComponent(int32_t axis) const;
  WeakObjectRef BoundObject;
};
