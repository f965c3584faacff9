#pragma once
// SmallScriptObject: the hub's platform event watcher, one of its service objects. It follows
// the platform's controller notices (connection, pairing, the application coming back) and the
// platform user service: it keeps the local player's controller index right, knows the first
// local player's platform user, and closes the screen manager's notice screen on each notice.
// It carries the hub service interface (nothing to tick). Game thread only.
#include <cstdint>

#include "core/DynamicArray.h"
#include "core/EventList.h"
#include "game/base/HubServiceInterface.h"
#include "runtime/object/ObjectBase.h"
#include "runtime/object/WeakObjectPtr.h"
#include "runtime/object/WeakObjectRef.h"
#include "runtime/save/PlatformUserService.h"

class LocalPlayer;

class SmallScriptObject : public ObjectBase, public HubServiceInterface {
  GW_CLASS(SmallScriptObject, ObjectBase)

 public:
  // Closes the notice screen of the owner's screen manager (when there is one); answers true.
  bool CloseNotice();

  // The game's local players as the watcher knows them: made up to one (the player of controller
  // index i, else one without an index given i, else a new one). Without an owner: as it is.
  const DynamicArray<WeakObjectPtr<LocalPlayer>>& EnsureLocalPlayers();
  // Every listed player but the world's first leaves the game; the list is emptied.
  virtual void RemoveExtraLocalPlayers();
  // Whether the first local player's platform user differs from the one kept.
  bool HasUserChanged() const;
  PlatformUserIdHolder GetLocalUserId() const { return LocalUserId; }
  static constexpr int32_t GetFixedCount() { return 5; }
  // The first local player's controller index and the kept index become index.
  void SetSelectedIndex(int32_t index);
  // Keeps the first local player's current platform user (none without a player); awaiting is
  // set when asked to wait and no user is known.
  void RefreshUserId(bool wait);

  // The platform's notices.
  void OnConnectionChanged(bool connected, int32_t user, int32_t controllerIndex);
  void OnPairingChanged(int32_t user, int32_t newIndex, int32_t previousIndex);
  void OnReactivated();
  // A user signed in or out: the kept user is read again.
  void OnUserLoginChanged(bool signedIn, int32_t user);
  // Schedules the user check (RefreshUserId without waiting) for the next frame of the hub's
  // world; nothing without one.
  void OnDeferredCheck();
  // The platform user service's own events: the kept user follows a sign-in state change; a
  // finished sign-in ends the wait for a user (the notice closes); a sign-out waits for one again;
  // a change of the first local player's user id reads it again (waiting as before); any change
  // of the users closes the notice screen.
  void OnIdentityStatusChanged(int32_t user, bool signedIn);
  void OnIdentitySignInCompleted(int32_t user, bool succeeded);
  void OnIdentitySignOutCompleted(int32_t user, bool succeeded);
  void OnIdentityUserIdChanged(int32_t user);
  void OnIdentityUsersChanged();

  int32_t GetUserIndex() const { return UserIndex; }
  bool IsAwaitingUser() const { return AwaitingUser != 0; }

  void TickService(float) override {}
  void DetachService() override;
  // Takes the hub, binds the platform notices and keeps the platform user service and the first
  // local player's user.
  ObjectBase* AttachService(WorldHub* hub) override;
  WorldHub* GetOwner() const;

 private:
  LocalPlayer* FirstLocalPlayer() const;
  PlatformUserIdHolder CurrentUserId() const;
  void SetFirstPlayerIndex(int32_t index);
  void Unbind();

  WeakObjectRef ownerRef_;
  DynamicArray<WeakObjectPtr<LocalPlayer>> LocalPlayers;
  BindingHandle NoticeHandles[5] = {};
  BindingHandle ServiceHandles[5] = {};
  PlatformIdentityHolder UserService;
  PlatformUserIdHolder LocalUserId;
  // The controller index given to the local player (-1: none); -2 until a notice sets it.
  int32_t UserIndex = -2;
  uint8_t AwaitingUser = 0;
};
