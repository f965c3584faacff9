#pragma once
// The threading-support query: true when the machine runs more than one hardware thread (the
// task system then has worker threads and the start module is used). Tests may force it.
bool IsThreadingSupported();
void ForceThreadingSupport(bool supported);
void ClearForcedThreadingSupport();
