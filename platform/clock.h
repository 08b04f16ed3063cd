// The time of day as the status screen shows it: hh:mm:ss, a period and the
// hundredths of the second, in local time.
#pragma once

#include <string>

namespace quillo {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string TimeText() = 0;
};

class SystemClock : public Clock {
 public:
  std::string TimeText() override;
};

// Always the same time, for tests.
class FixedClock : public Clock {
 public:
  explicit FixedClock(std::string text) : text_(std::move(text)) {}
  std::string TimeText() override { return text_; }

 private:
  std::string text_;
};

}  // namespace quillo
