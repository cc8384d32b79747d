#pragma once
// The guided calibration of a blinds controller or a meter: a sequence of notices
// of kind "ok", driven by a check every 750 ms. Each step sends its calibration
// word (if any) and shows its notice; the next step waits for the answer to that
// notice and, where the step says so, for 500 ms after it. The last notice is of
// kind "a" and ends the check. A step's notice replaced by another one before it
// was answered comes back, unchanged and without sending its word again, once no
// notice is on screen. Stopping cancels the check and removes the sequence's notice;
// starting again begins from the first step.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Notices.h"
#include "runtime/Timers.h"

namespace zelvo {

struct Context;

struct CalibrationStepDesc {
  std::string word;  // "" sends nothing
  NoticeDesc notice;
  bool gap = true;  // more than 500 ms after the previous step (the first: after start)
};

class CalibrationSequence {
 public:
  explicit CalibrationSequence(Context& ctx);
  void start(std::vector<CalibrationStepDesc> steps);
  void stop();
  bool running() const { return check_.active(); }
  // Steps taken so far (0 before the first notice).
  size_t taken() const { return next_; }

  static constexpr int64_t kCheckMs = 750, kGapMs = 500;

  // The blinds controller's four steps: "cini", "cbaj", "csub", "cfin".
  static std::vector<CalibrationStepDesc> blinds();
  // The meter's two: the zero-consumption question, then "c0".
  static std::vector<CalibrationStepDesc> medidor();

 private:
  void tick();
  void show(const NoticeDesc& notice);

  Context& ctx_;
  rt::Timer check_;
  std::vector<CalibrationStepDesc> steps_;
  size_t next_ = 0;        // the step to take next
  int64_t lastAt_ = 0;     // when the sequence started or the last step was taken
  uint64_t serial_ = 0;    // the notice of the last step taken
  bool answered_ = false;  // that notice was answered "SI"
};

}  // namespace zelvo
