#pragma once
// The task system's fatal routine (a change tag about to wrap, the link table full). Core cannot
// reach the runtime's checks, so the runtime may install its own handler; the default prints the
// message on stderr and ends the process with status 1.

using TaskFatalHandler = void (*)(const char* message);

// A handler must not return; if it does, the default ending follows.
void SetTaskFatalHandler(TaskFatalHandler handler);
[[noreturn]] void TaskFatalError(const char* message);
