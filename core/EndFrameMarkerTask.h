#pragma once
// A render-side frame task whose body is EnqueueEndFrameMarker, installed by the frame loop with
// EndFrameMarkerTask::SetBody.
#include "core/RenderSideTask.h"

class EndFrameMarkerTask final : public RenderSideTask<EndFrameMarkerTask> {};
