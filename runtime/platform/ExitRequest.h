#pragma once
// The process's exit request: the frame loop runs while it is clear. It only ever goes from
// clear to set during a run. Safe from any thread.
void RequestExit(bool forced);
bool IsExitRequested();
bool IsExitForced();
// A failure that does not stop the run (a capture that could not be written): the run goes on
// to its normal end and its exit code is 1.
void ReportRunFailure();
bool HasRunFailed();
// Clears the request and the failure (tests that run several loops in one process).
void ResetExitRequest();
