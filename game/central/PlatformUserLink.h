#pragma once
// PlatformUserLink: the hand-off of a result to the platform (the link object is the hub's; the
// row goes to the player's own platform user): after a user query of the player's
// platform user completes with success, the score is written as one row of the score board and
// the board flushed. Game thread only.
#include <cstdint>

class BoundCallbackObject;
class ObjectBase;
struct SaveKindTables;

// A result as the platform is given it: eight values, then the score.
struct PlatformResultRecord {
  int32_t Values[8] = {};
  int32_t Score = 0;
};

// The score board and the record's integer value name (our choice).
inline constexpr char kPlatformScoreBoardName[] = "BestRun";

// The sums of the best-scoring entry of each kind table (an entry counts only with a best score
// of 0 or more; a later entry replaces the choice only with a greater one).
PlatformResultRecord MakeBestResultRecord(const SaveKindTables& tables);

namespace PlatformUserLink {
// Nothing for a negative user number, without a service, an identity or a user id; the write
// waits for the user query, and a code other than 0 writes nothing.
void HandleResult(BoundCallbackObject* link, int32_t playerUserNumber, const PlatformResultRecord& record);
// The run results' hand-off: the best record of the tables for the hub of the context's world.
void HandRunResult(ObjectBase* context, const SaveKindTables& tables);
}  // namespace PlatformUserLink
