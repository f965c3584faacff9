/*
 * Keeps per-tick callbacks in the order they were added; removal only empties a callback, and
 * TickCoreTickers erases the emptied entries after its loop, so indexes stay valid while callbacks
 * run.
 */
#include "runtime/tasks/CoreTicker.h"

#include <algorithm>
#include <vector>

namespace {
struct Ticker {
  CoreTickerHandle handle;
  std::function<bool(float)> callback;
};
std::vector<Ticker>& Tickers() {
  static std::vector<Ticker>* tickers = new std::vector<Ticker>;
  return *tickers;
}
CoreTickerHandle gNextHandle = 1;
}  // namespace

CoreTickerHandle AddCoreTicker(std::function<bool(float)> callback) {
  Tickers().push_back({gNextHandle, std::move(callback)});
  return gNextHandle++;
}

void RemoveCoreTicker(CoreTickerHandle handle) {
  for (Ticker& ticker : Tickers())
    if (ticker.handle == handle) ticker.callback = nullptr;
}

void TickCoreTickers(float deltaSeconds) {
  auto& tickers = Tickers();
  // By index: a callback may add tickers (they run from the next frame on).
  const size_t count = tickers.size();
  for (size_t i = 0; i < count; ++i) {
    if (!tickers[i].callback) continue;
    // Runs a copy, since the callback may add a ticker and so reallocate the vector, or remove
    // itself and clear the stored function while it is executing.
    std::function<bool(float)> callback = tickers[i].callback;
    if (!callback(deltaSeconds)) tickers[i].callback = nullptr;
  }
  tickers.erase(std::remove_if(tickers.begin(), tickers.end(), [](const Ticker& t) { return !t.callback; }),
                tickers.end());
}
