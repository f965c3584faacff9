/*
 * Writes named statistics one request at a time, with the hub holding the state between calls.
 * QueueValue either starts a write or, while one is in progress, parks the value on the hub. The
 * completion of a write takes the oldest parked value and passes it through QueueValue again, so
 * the parked values drain one by one.
 */
#include "game/central/PlatformStats.h"

#include "game/base/ShowScreenMessage.h"
#include "game/central/StatsWriteRequest.h"
#include "game/central/WorldHub.h"
#include "runtime/object/WeakObjectPtr.h"

namespace {

// The statistics scale (our choice: values are written as given) and the status texts.
constexpr float kStatsScale = 1.0f;
constexpr const char16_t* kNoServiceText = u"Statistic not sent: no service";
constexpr const char16_t* kNoIdentityText = u"Statistic not sent: no platform identity";
constexpr const char16_t* kNoUserIdText = u"Statistic not sent: no signed-in user";
constexpr const char16_t* kNoStatsText = u"Statistic not sent: no statistics interface";
constexpr const char16_t* kQueuedText = u"Statistic written: ";

// Allocated on first use and never freed, so it stays valid through process shutdown. It is shared
// by all hubs.
NameKeyedMap<float>& ProcessQueuedValues() {
  static auto* values = new NameKeyedMap<float>;
  return *values;
}

// A newer value for a waiting key replaces the old one but keeps its place: with A=1 and B=2
// waiting, A=5 leaves A=5, B=2.
void HoldPendingValue(WorldHub* hub, NameValue key, float value) {
  for (auto& pending : hub->PendingStatValues) {
    if (pending.first == key) {
      pending.second = value;
      return;
    }
  }
  hub->PendingStatValues.Add({key, value});
}

// The write's completion: the oldest value that waited goes next.
void WriteNextPending(WorldHub* hub) {
  if (hub->PendingStatValues.IsEmpty()) return;
  const auto [key, value] = hub->PendingStatValues[0];
  // Taken off before QueueValue runs, or the same entry would be picked again at the next
  // completion. The key and value above are copies, so the removal does not touch them.
  hub->PendingStatValues.RemoveAt(0);
  PlatformStats::QueueValue(hub, key.ToText(), value);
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
  if (!stats) return ShowScreenMessage(ScreenMessageWarningColour, kNoStatsText);
  const NameValue key(name);
  // Tested after the service checks, so a value that would be refused is not parked.
  if (hub->StatsWriteInFlight && hub->StatsWriteInFlight->State == 1) return HoldPendingValue(hub, key, value);
  hub->QueuedStatValues.Add(key, value);
  PlatformStatsWriteHolder request = MakeShared<StatsWriteRequest, SharedHolderKind::ThreadSafe>();
  hub->StatsWriteInFlight = std::move(request);
  hub->StatsWriteInFlight->SetNamedValue(key, value * kStatsScale);
  // The hub may be gone when the write completes, hence the weak pointer. The success flag is
  // ignored: a failed write also lets the next value go.
  stats->Write(id, hub->StatsWriteInFlight, [self = WeakObjectPtr<WorldHub>(hub)](bool) {
    if (WorldHub* owner = self.Get()) WriteNextPending(owner);
  });
  ProcessQueuedValues().Add(key, value);
  WideText text(kQueuedText);
  text.Append(name.View());
  ShowScreenMessage(ScreenMessageInfoColour, text);
}
