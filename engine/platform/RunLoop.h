#pragma once

namespace qv {

// Drives the engine one frame at a time: clock, platform input, then the frame itself.
class RunLoop {
public:
  virtual ~RunLoop() = default;

  // One frame. False once the app asked to quit (or the window closed); the frame still ran.
  virtual bool RunFrame() = 0;
  // Frames until quit, or until `maxFrames` have run when it is positive. Returns frames run.
  int Run(int maxFrames = 0);
  int framesRun() const { return framesRun_; }

protected:
  int framesRun_ = 0;
};

}  // namespace qv
