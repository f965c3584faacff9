#pragma once
// The common part of the three render-side frame tasks: no payload, no completion event,
// dispatched to the render thread word. Their bodies are the frame loop's render-side routines,
// which core cannot name; the frame loop installs each once at start-up (SetBody).
#include "core/TaskBlock.h"

#include <atomic>
#include <cassert>

template <class Derived>
class RenderSideTask : public TaskBlock {
 public:
  static uint32_t TargetThreadWord(const TaskBlock& task, const TaskManagerInterface& manager) {
    (void)task;
    return manager.GetRenderThreadWord();
  }
  static void SetBody(void (*body)()) { body_.store(body, std::memory_order_release); }

  void RunBody(uint32_t executingThreadWord) override {
    (void)executingThreadWord;
    void (*body)() = body_.load(std::memory_order_acquire);
    assert(body && "install the render-side body before dispatching the task");
    if (body) body();
  }

 private:
  static inline std::atomic<void (*)()> body_{nullptr};
};
