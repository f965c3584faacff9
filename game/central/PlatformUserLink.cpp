/*
 * Boils the save tables down to one record and sends its score to the platform's score board.
 * HandRunResult finds the hub and the platform user, MakeBestResultRecord sums the best entries,
 * and HandleResult queries the user and writes from the query's completion.
 */
#include "game/central/PlatformUserLink.h"

#include "game/central/BoundCallbackObject.h"
#include "game/central/CentralAccess.h"
#include "game/central/WorldHub.h"
#include "game/state/SaveKindTables.h"

namespace {

constexpr int32_t kUserQueryKind = 1;

// Adds to what the record already holds, so best scores of 300 and 200 give a Score of 500. A null
// entry, from a table with no ranked choice, adds nothing.
void AddEntry(PlatformResultRecord& record, const SaveKindEntry* entry) {
  if (!entry) return;
  const int32_t values[8] = {entry->MaxRunRewards, entry->MaxEventsA,       entry->MaxEventsB, entry->MaxTicks,
                             entry->MaxKeywordEvents, entry->MaxRowRewards, entry->MaxEffects, entry->MaxLevel};
  for (int i = 0; i < 8; ++i) record.Values[i] += values[i];
  record.Score += entry->BestScore;
}

}  // namespace

PlatformResultRecord MakeBestResultRecord(const SaveKindTables& tables) {
  PlatformResultRecord record;
  AddEntry(record, FindHighestRanked(tables, true));
  AddEntry(record, FindHighestRanked(tables, false));
  return record;
}

void PlatformUserLink::HandleResult(BoundCallbackObject*, int32_t playerUserNumber, const PlatformResultRecord& record) {
  if (playerUserNumber < 0) return;
  PlatformService* service = GetPlatformService();
  PlatformIdentityHolder identity = service ? service->GetIdentity() : PlatformIdentityHolder();
  if (!identity) return;
  PlatformUserIdHolder id = identity->GetUniqueUserId(playerUserNumber);
  if (!id) return;
  // The id and record are captured by value because the completion can run after this call has
  // returned. The service is fetched again there for the same reason.
  identity->QueryUser(id, kUserQueryKind, [id, record](int32_t code) {
    if (code != 0) return;
    PlatformService* current = GetPlatformService();
    PlatformStatsHolder scores = current ? current->GetStats() : PlatformStatsHolder();
    if (!scores) return;
    scores->WriteScore(id, WideText::FromUtf8(kPlatformScoreBoardName), record.Score);
    scores->FlushScores(NameValue(kPlatformScoreBoardName));
  });
}

void PlatformUserLink::HandRunResult(ObjectBase* context, const SaveKindTables& tables) {
  WorldHub* hub = GetWorldHub(context);
  if (!hub) return;
  HandleResult(hub->GetPlatformCallbackObject(), GetPlatformUserOfLocalPlayer(context, 0), MakeBestResultRecord(tables));
}
