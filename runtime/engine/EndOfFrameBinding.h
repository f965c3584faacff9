#pragma once
// The runtime's end-of-frame binding: run once per frame by the frame loop's post-tick steps
// with (frame number, delta seconds, idle, reserved 0). The frame loop binds its handler, which
// passes the call on to the render side.
#include "core/DelegateBinding.h"

#include <cstdint>

using EndOfFrameSignature = void(uint64_t frameNumber, float deltaSeconds, bool idle, int32_t reserved);

DelegateBinding<EndOfFrameSignature>& GetEndOfFrameBinding();
