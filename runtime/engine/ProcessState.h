#pragma once
// ProcessState: the runtime's process-lifetime state object, made on first use and never
// destroyed. The frame loop tells it once a frame whether the frame state setting is on, so
// that code outside the loop reads the value of the frame it runs in. Game thread only.
class ProcessState {
 public:
  static ProcessState& Get() {
    static ProcessState* state = new ProcessState();
    return *state;
  }

  void SetFrameStateFlag(bool on) { frameStateFlag_ = on; }
  bool GetFrameStateFlag() const { return frameStateFlag_; }

 private:
  ProcessState() = default;
  bool frameStateFlag_ = false;  // false until the first frame says otherwise
};
