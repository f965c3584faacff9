#pragma once
// Standard output without buffering (the platform's _IONBF mode). Pending output is flushed first;
// glibc accepts the mode change after a flush. Safe to call more than once.
void MakeStandardOutputUnbuffered();
