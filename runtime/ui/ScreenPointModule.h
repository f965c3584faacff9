#pragma once
// ScreenPointModule: the module that reports one point on the first player's screen with a flag,
// for whoever marks it (the overlay's debug layer). This runtime's source of the point is the UI
// cursor: the point is the cursor's position and the flag says whether a widget holds the first
// player's pointer capture.
// It loads in the last loading phase; game thread only.
#include <cstdint>

#include "runtime/modules/ModuleInterface.h"
#include "runtime/ui/WidgetGeometry.h"

struct ScreenPointRecord {
  WidgetVector2 Point;
  uint8_t Flag = 0;
};

class ScreenPointSource {
 public:
  virtual ~ScreenPointSource() = default;
  // The current record; kind 1 is the screen point (any other kind answers an empty record).
  virtual ScreenPointRecord GetCurrentRecord(int32_t kind) = 0;
};

class ScreenPointModule : public ModuleInterface {
 public:
  static constexpr char kName[] = "ScreenPoint";
  static constexpr int32_t kScreenPointKind = 1;
  virtual ScreenPointSource* GetSource() = 0;
};
