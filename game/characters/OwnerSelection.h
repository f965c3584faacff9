#pragma once
// SyncOwnerSelection: the interaction parts (ActorStateComponents) of the player's selection are
// brought back in line with it once the character they answer to is gone or reset: one still
// activated is released, and each recomputes its marker flag.
class Actor;

void SyncOwnerSelection(Actor* selection);
