#pragma once
// A render-side frame task whose body is the render frame start, installed by the frame loop with
// RenderFrameStartTask::SetBody.
#include "core/RenderSideTask.h"

class RenderFrameStartTask final : public RenderSideTask<RenderFrameStartTask> {};
