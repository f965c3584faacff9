/*
 * Registers the platform index for reflection and looks up the weakly held player control.
 */
#include "runtime/world/LocalPlayer.h"

#include "runtime/reflect/Describe.h"

#include "runtime/world/PlayerControl.h"

GW_DESCRIBE_CLASS(LocalPlayer, d) { d.Member("PlatformUserIndex", &LocalPlayer::platformUserIndex); }

PlayerControl* LocalPlayer::GetPlayerControl() const { return control_.GetAs<PlayerControl>(); }
