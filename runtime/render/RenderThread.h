#pragma once
// The optional render thread (-render-thread): the task manager's named render thread, which
// runs the render-side frame tasks queued to it until the exit flush asks it to return. While it
// runs, the render side belongs to it.
bool StartRenderThread();
// The thread is attached and processing its queue. False before the start and once it returned.
bool IsRenderThreadRunning();
// Asks the thread to return and joins it; nothing happens when it is not running.
void StopRenderThread();
