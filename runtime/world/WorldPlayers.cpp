// The world's local players and their input step.
#include <algorithm>

#include "runtime/object/Objects.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/PlayerControl.h"
#include "runtime/world/World.h"

PlayerControl* World::SpawnPlayerControl(LocalPlayer& player) {
  // A null playerControlClass falls back to the base class; a class outside the PlayerControl
  // chain is refused before any actor is created.
  ClassRecord* controlClass = playerControlClass ? playerControlClass : PlayerControl::StaticClass();
  if (!ClassDerivesFrom(controlClass, PlayerControl::StaticClass())) return nullptr;
  auto* control = CastObject<PlayerControl>(CreateActorWithTransform(controlClass, Transform()));
  if (!control) return nullptr;
  // The link is made in both directions: the player finds its control for input, and the control
  // finds its player.
  player.control_.Set(control);
  control->localPlayer_.Set(&player);
  return control;
}

LocalPlayer* World::CreateLocalPlayer(int32_t controllerIndex) {
  // A controller index identifies one player, so a negative or already used index is refused.
  if (controllerIndex < 0 || GetLocalPlayerByControllerIndex(controllerIndex)) return nullptr;
  auto* player = CreateObject<LocalPlayer>(this);
  player->controllerIndex_ = controllerIndex;
  player->platformUserIndex = controllerIndex;
  // The player joins localPlayers_ only once it has a control; on failure it is destroyed without
  // having been listed.
  if (!SpawnPlayerControl(*player)) {
    Destroy(player);
    return nullptr;
  }
  localPlayers_.push_back(player);
  return player;
}

// Gives a new control to listed players that have none. If a spawn fails the player stays listed,
// and ProcessPlayerInput skips it.
void World::RestorePlayerControls() {
  for (LocalPlayer* player : localPlayers_)
    if (!player->GetPlayerControl()) SpawnPlayerControl(*player);
}

bool World::RemoveLocalPlayer(LocalPlayer* player) {
  // The search comes before any use of the pointer, so null or a player of another world just
  // answers false.
  const auto found = std::find(localPlayers_.begin(), localPlayers_.end(), player);
  if (found == localPlayers_.end()) return false;
  // Unlisted first, so lookups made while the control is being removed no longer find this player.
  localPlayers_.erase(found);
  if (PlayerControl* control = player->GetPlayerControl()) RemoveActor(control);
  Destroy(player);
  return true;
}

LocalPlayer* World::GetLocalPlayer(int32_t index) const {
  return index >= 0 && index < GetLocalPlayerCount() ? localPlayers_[static_cast<size_t>(index)] : nullptr;
}

LocalPlayer* World::GetLocalPlayerByControllerIndex(int32_t controllerIndex) const {
  for (LocalPlayer* player : localPlayers_)
    if (player->GetControllerIndex() == controllerIndex) return player;
  return nullptr;
}

PlayerControl* World::GetFirstLocalPlayerControl() const {
  LocalPlayer* player = GetLocalPlayer(0);
  return player ? player->GetPlayerControl() : nullptr;
}

// Runs while paused too, handing paused_ to the control. The size is read again on each pass, so a
// player appended by a handler gets input in this same call.
void World::ProcessPlayerInput(float deltaSeconds) {
  // By index: a handler may add or remove players.
  for (size_t i = 0; i < localPlayers_.size(); ++i)
    if (PlayerControl* control = localPlayers_[i]->GetPlayerControl()) control->ProcessPlayerInput(deltaSeconds, paused_);
}
