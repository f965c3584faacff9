#include "game/base/ShowScreenMessage.h"

#include "runtime/engine/EngineObject.h"
#include "runtime/log/Log.h"

namespace {
// The global text scale handed with every message (our choice: unscaled).
const float kScreenMessageTextScale[2] = {1.0f, 1.0f};
}  // namespace

void ShowScreenMessage(uint32_t colour, const WideText& text) {
  EngineObject* engine = GetEngineObject();
  if (!engine) return;
  if (!AreScreenMessagesEnabled()) return;
  const float seconds = text.Length() >= ScreenMessageLongTextLength ? ScreenMessageLongSeconds : ScreenMessageShortSeconds;
  LogMessage("LogScreenMessage", LogVerbosity::Display, text.View());
  // Key -1: every message is a new line and never replaces an earlier one.
  engine->AddOnScreenMessage(-1, seconds, colour, text, true, kScreenMessageTextScale);
}
