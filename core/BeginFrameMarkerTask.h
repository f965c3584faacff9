#pragma once
// A render-side frame task whose body is EnqueueBeginFrameMarker, installed by the frame loop with
// BeginFrameMarkerTask::SetBody.
#include "core/RenderSideTask.h"

class BeginFrameMarkerTask final : public RenderSideTask<BeginFrameMarkerTask> {};
