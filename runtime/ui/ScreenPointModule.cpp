/*
 * Registers a module whose source reports the UI cursor's position and whether a widget holds
 * player 0's pointer capture. The record is built from the application on each call, so a caller
 * must ask again for fresh values.
 */
#include "runtime/ui/ScreenPointModule.h"

#include "runtime/modules/ModuleRegistry.h"
#include "runtime/ui/UiApplication.h"

namespace {

class CursorPointSource final : public ScreenPointSource {
 public:
  ScreenPointRecord GetCurrentRecord(int32_t kind) override {
    if (kind != ScreenPointModule::kScreenPointKind) return {};
    // Get makes the application when there is none yet.
    const UiApplication& app = UiApplication::Get();
    return {app.GetCursorPosition(), static_cast<uint8_t>(app.GetPointerCapture(0) ? 1 : 0)};
  }
};

class CursorPointModule final : public ScreenPointModule {
 public:
  ScreenPointSource* GetSource() override { return &source_; }

 private:
  CursorPointSource source_;
};

const ModuleRegistration gScreenPoint(ScreenPointModule::kName, ModuleLoader::Engine, kLastLoadingPhase,
                                      [] { return std::make_unique<CursorPointModule>(); });

}  // namespace
