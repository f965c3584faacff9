#pragma once
// The process entry: the single-instance check, the main body with its exception guard, and the
// clean-up on the way out. The exit code is the main body's result: 0 after a normal run, 1 when
// pre-initialisation or the engine start fails or exit was requested during pre-initialisation,
// -1 when the command line is refused, the utility command's result in that mode, and 1 after an
// exception caught by either guard (the shutdown and the clean-up still run).
#include "launch/FrameLoop.h"

#include <string>

int ProcessEntry(int argc, const char* const* argv);
// The first-instance check (the named mutex, -secondary).
bool CheckSingleInstance(const std::u16string& commandLine);
int RunMainBody(const std::u16string& commandLine);
int MainBody(const std::u16string& commandLine);
// The main body's engine start: FrameLoop::StartEngine inside the start-up's progress scope,
// which is shown and stepped first and ended after it (also when the start throws).
int StartEngineWithProgress(FrameLoop& loop);
void CloseSingleInstanceMutex();
// Whether token occurs (without case) inside the program's own path, before the arguments.
bool IsTokenInProgramPath(const std::u16string& commandLine, std::u16string_view token);

// The process's one frame loop.
FrameLoop& GetProcessFrameLoop();
