/*
 * Watches controllers and the platform user on behalf of one hub. AttachService stores the hub,
 * subscribes to the platform notices and, when an identity service exists, to its events; the
 * handlers then adjust UserIndex, LocalUserId and AwaitingUser or close the notice screen. The two
 * handle arrays pair each subscription with its removal by position. The world and the first local
 * player are reached through the hub, so after DetachService those lookups give null.
 */
#include "game/central/SmallScriptObject.h"

#include "game/central/CentralAccess.h"
#include "game/central/WorldHub.h"
#include "runtime/object/DelegateInstanceRecord.h"
#include "runtime/platform/PlatformNotices.h"
#include "runtime/world/LocalPlayer.h"
#include "runtime/world/TimerService.h"
#include "runtime/world/WorldQueries.h"
#include "runtime/world/World.h"

ObjectBase* SmallScriptObject::AttachService(WorldHub* hub) {
  ownerRef_.Set(hub);
  UserIndex = -2;
  // Must run before UserService is replaced, because the old service handles can only be removed
  // from the old service. It also keeps a second attach from leaving double entries.
  Unbind();
  // Weak entries: a watcher that goes without being detached leaves stale entries the lists drop.
  NoticeHandles[0] = AddWeakMember(ControllerConnectionNotice(), this, &SmallScriptObject::OnConnectionChanged);
  NoticeHandles[1] = AddWeakMember(ControllerPairingNotice(), this, &SmallScriptObject::OnPairingChanged);
  NoticeHandles[2] = AddWeakMember(ApplicationReactivatedNotice(), this, &SmallScriptObject::OnReactivated);
  NoticeHandles[3] = AddWeakMember(UserLoginChangedNotice(), this, &SmallScriptObject::OnUserLoginChanged);
  NoticeHandles[4] = AddWeakMember(DeferredUserCheckNotice(), this, &SmallScriptObject::OnDeferredCheck);
  PlatformService* service = GetPlatformUserService();
  UserService = service ? service->GetIdentity() : PlatformIdentityHolder();
  // Relies on ownerRef_ and UserService being set above. Without a player LocalUserId keeps its
  // former value.
  if (FirstLocalPlayer()) LocalUserId = CurrentUserId();
  if (PlatformIdentity* identity = UserService.Get()) {
    ServiceHandles[0] = AddWeakMember(identity->SignInStatusChanged, this, &SmallScriptObject::OnIdentityStatusChanged);
    ServiceHandles[1] = AddWeakMember(identity->SignInCompleted, this, &SmallScriptObject::OnIdentitySignInCompleted);
    ServiceHandles[2] = AddWeakMember(identity->SignOutCompleted, this, &SmallScriptObject::OnIdentitySignOutCompleted);
    ServiceHandles[3] = AddWeakMember(identity->UserIdChanged, this, &SmallScriptObject::OnIdentityUserIdChanged);
    ServiceHandles[4] = AddWeakMember(identity->UsersChanged, this, &SmallScriptObject::OnIdentityUsersChanged);
  }
  return this;
}

// Each list gets back the handle from the index AttachService stored it at, so the numbers in both
// places must change together. The handles are then cleared, so a repeated call no longer passes
// used ones.
void SmallScriptObject::Unbind() {
  ControllerConnectionNotice().Remove(NoticeHandles[0]);
  ControllerPairingNotice().Remove(NoticeHandles[1]);
  ApplicationReactivatedNotice().Remove(NoticeHandles[2]);
  UserLoginChangedNotice().Remove(NoticeHandles[3]);
  DeferredUserCheckNotice().Remove(NoticeHandles[4]);
  for (BindingHandle& handle : NoticeHandles) handle = BindingHandle();
  if (PlatformIdentity* identity = UserService.Get()) {
    identity->SignInStatusChanged.Remove(ServiceHandles[0]);
    identity->SignInCompleted.Remove(ServiceHandles[1]);
    identity->SignOutCompleted.Remove(ServiceHandles[2]);
    identity->UserIdChanged.Remove(ServiceHandles[3]);
    identity->UsersChanged.Remove(ServiceHandles[4]);
  }
  for (BindingHandle& handle : ServiceHandles) handle = BindingHandle();
}

// Drops the subscriptions and the owner only; the user service, the kept user id and the player
// list stay.
void SmallScriptObject::DetachService() {
  Unbind();
  ownerRef_.Reset();
}

WorldHub* SmallScriptObject::GetOwner() const { return ownerRef_.GetAs<WorldHub>(); }

bool SmallScriptObject::CloseNotice() {
  if (WorldHub* hub = GetOwner()) CloseNoticeScreen(hub->GetScreenManager());
  return true;
}

LocalPlayer* SmallScriptObject::FirstLocalPlayer() const {
  WorldHub* hub = GetOwner();
  World* world = hub ? hub->GetWorld() : nullptr;
  return world ? world->GetLocalPlayer(0) : nullptr;
}

// The lookup uses the player's platformUserIndex, not UserIndex. The result is empty when the
// player or the service is absent.
PlatformUserIdHolder SmallScriptObject::CurrentUserId() const {
  const LocalPlayer* player = FirstLocalPlayer();
  if (!player || !UserService) return PlatformUserIdHolder();
  return UserService->GetUniqueUserId(player->platformUserIndex);
}

const DynamicArray<WeakObjectPtr<LocalPlayer>>& SmallScriptObject::EnsureLocalPlayers() {
  WorldHub* hub = GetOwner();
  World* world = hub ? hub->GetWorld() : nullptr;
  // This path returns the list unpruned, so its weak entries may be stale.
  if (!world) return LocalPlayers;
  // Players that left the game meanwhile are no longer known.
  for (int32_t i = LocalPlayers.Num() - 1; i >= 0; --i)
    if (!LocalPlayers[i].Get()) LocalPlayers.RemoveAt(i);
  while (LocalPlayers.Num() < 1) {
    const int32_t index = LocalPlayers.Num();
    LocalPlayer* player = world->GetLocalPlayerByControllerIndex(index);
    if (!player) {
      player = world->GetLocalPlayerByControllerIndex(-1);
      if (player) player->SetControllerIndex(index);
    }
    if (!player) player = world->CreateLocalPlayer(index);
    // When creation fails too, this break is what keeps the loop from running forever; the list is
    // then returned short.
    if (!player) break;
    LocalPlayers.Add(player);
  }
  return LocalPlayers;
}

// Without a world nobody is removed, yet the list is still emptied.
void SmallScriptObject::RemoveExtraLocalPlayers() {
  WorldHub* hub = GetOwner();
  World* world = hub ? hub->GetWorld() : nullptr;
  LocalPlayer* first = world ? world->GetLocalPlayer(0) : nullptr;
  for (const WeakObjectPtr<LocalPlayer>& known : LocalPlayers)
    if (LocalPlayer* player = known.Get(); player && player != first && world) world->RemoveLocalPlayer(player);
  LocalPlayers.Empty();
}

// Two known users are compared by their id texts. If only one side is known that counts as a
// change; if neither is, it doesn't.
bool SmallScriptObject::HasUserChanged() const {
  const PlatformUserIdHolder current = CurrentUserId();
  if (current && LocalUserId) return current->text != LocalUserId->text;
  return static_cast<bool>(current) != static_cast<bool>(LocalUserId);
}

void SmallScriptObject::RefreshUserId(bool wait) {
  LocalUserId = CurrentUserId();
  // Any call that doesn't wait, or that finds a user, clears the flag, so RefreshUserId(false)
  // also ends a wait.
  AwaitingUser = (wait && !LocalUserId) ? 1 : 0;
}

void SmallScriptObject::SetFirstPlayerIndex(int32_t index) {
  // UserIndex changes only when there is a player to receive the index, which keeps the two in
  // step.
  if (LocalPlayer* player = FirstLocalPlayer()) {
    player->SetControllerIndex(index);
    UserIndex = index;
  }
}

void SmallScriptObject::SetSelectedIndex(int32_t index) { SetFirstPlayerIndex(index); }

// A connection counts only while UserIndex is -1, and a disconnection only for the index in use.
// With UserIndex 0, losing controller 0 sets -1, and connecting controller 2 then sets 2. At the
// initial -2 a connection is ignored.
void SmallScriptObject::OnConnectionChanged(bool connected, int32_t, int32_t controllerIndex) {
  int32_t index = 0;
  if (connected) {
    if (UserIndex != -1) return;
    index = controllerIndex;
  } else {
    if (controllerIndex != UserIndex) return;
    index = -1;
  }
  SetFirstPlayerIndex(index);
  CloseNotice();
}

void SmallScriptObject::OnPairingChanged(int32_t user, int32_t newIndex, int32_t previousIndex) {
  if (user != UserIndex) return;
  // A new index of -1 falls back to the previous one: -1 with a previous index of 1 gives the
  // player 1.
  SetFirstPlayerIndex(newIndex != -1 ? newIndex : previousIndex);
  CloseNotice();
}

void SmallScriptObject::OnReactivated() { CloseNotice(); }

void SmallScriptObject::OnUserLoginChanged(bool, int32_t) { RefreshUserId(false); }

void SmallScriptObject::OnDeferredCheck() {
  WorldHub* hub = GetOwner();
  TimerService* timers = hub ? GetWorldTimerService(hub) : nullptr;
  if (!timers) return;
  // The callback checks a weak pointer, so a watcher destroyed before the next frame isn't
  // touched.
  timers->SetTimerForNextFrame(TimerCallable(this, [self = WeakObjectPtr<SmallScriptObject>(this)] {
    if (SmallScriptObject* watcher = self.Get()) watcher->RefreshUserId(false);
  }));
}

void SmallScriptObject::OnIdentityStatusChanged(int32_t, bool) { RefreshUserId(false); }

void SmallScriptObject::OnIdentitySignInCompleted(int32_t, bool succeeded) {
  // The refresh below clears AwaitingUser, so a further completed sign-in is ignored until a new
  // wait begins.
  if (!succeeded || !AwaitingUser) return;
  RefreshUserId(false);
  CloseNotice();
}

void SmallScriptObject::OnIdentitySignOutCompleted(int32_t, bool succeeded) {
  // The wait begins only if no user id can be read after the sign-out.
  if (succeeded) RefreshUserId(true);
}

void SmallScriptObject::OnIdentityUserIdChanged(int32_t user) {
  const LocalPlayer* player = FirstLocalPlayer();
  // Passing the flag on lets a wait outlast a change that still yields no id; one that yields an
  // id ends it.
  if (player && player->platformUserIndex == user) RefreshUserId(AwaitingUser != 0);
}

void SmallScriptObject::OnIdentityUsersChanged() { CloseNotice(); }
