#pragma once
// Sleeps the calling thread; zero or negative seconds only yield.
void SleepSeconds(double seconds);
