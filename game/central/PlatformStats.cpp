#include "game/central/PlatformStats.h"

#include "game/base/ShowScreenMessage.h"
#include "game/central/StatsWriteRequest.h"
#include "game/central/WorldHub.h"

namespace {

// The statistics scale (our choice: values are written as given) and the status texts.
constexpr float kStatsScale = 1.0f;
constexpr const char16_t* kNoServiceText = u"Statistic not sent: no service";
constexpr const char16_t* kNoIdentityText = u"Statistic not sent: no platform identity";
constexpr const char16_t* kNoUserIdText = u"Statistic not sent: no signed-in user";
constexpr const char16_t* kBusyText = u"Statistic not sent: no statistics or write busy";
constexpr const char16_t* kQueuedText = u"Statistic written: ";

NameKeyedMap<float>& ProcessQueuedValues() {
  static auto* values = new NameKeyedMap<float>;
  return *values;
}

}  // namespace

void PlatformStats::QueueValue(WorldHub* hub, const WideText& name, float value) {
  if (!hub) return;
  PlatformService* service = GetPlatformService();
  if (!service) return ShowScreenMessage(ScreenMessageWarningColour, kNoServiceText);
  PlatformIdentityHolder identity = service->GetIdentity();
  if (!identity) return ShowScreenMessage(ScreenMessageWarningColour, kNoIdentityText);
  PlatformUserIdHolder id = identity->GetUniqueUserId(0);
  if (!id) return ShowScreenMessage(ScreenMessageWarningColour, kNoUserIdText);
  PlatformStatsHolder stats = service->GetStats();
  if (!stats || (hub->StatsWriteInFlight && hub->StatsWriteInFlight->State == 1))
    return ShowScreenMessage(ScreenMessageWarningColour, kBusyText);
  const NameValue key(name);
  hub->QueuedStatValues.Add(key, value);
  PlatformStatsWriteHolder request = MakeShared<StatsWriteRequest, SharedHolderKind::ThreadSafe>();
  hub->StatsWriteInFlight = std::move(request);
  hub->StatsWriteInFlight->SetNamedValue(key, value * kStatsScale);
  stats->Write(id, hub->StatsWriteInFlight, {});
  ProcessQueuedValues().Add(key, value);
  WideText text(kQueuedText);
  text.Append(name.View());
  ShowScreenMessage(ScreenMessageInfoColour, text);
}
