#pragma once
// The process's exit request: the frame loop runs while it is clear. It only ever goes from
// clear to set during a run. Safe from any thread.
void RequestExit(bool forced);
bool IsExitRequested();
bool IsExitForced();
// Clears the request (tests that run several loops in one process).
void ResetExitRequest();
