// Battery and memory readings a test sets.
#pragma once

#include "platform/system.h"

namespace plx::testing {

class FakeSystemStatus : public SystemStatus {
 public:
  PowerStatus Power() const override {
    ++powerReadings;
    return power;
  }
  MemoryStatus Memory() const override {
    ++memoryReadings;
    return memory;
  }

  PowerStatus power;
  MemoryStatus memory;
  mutable int powerReadings = 0;
  mutable int memoryReadings = 0;
};

}  // namespace plx::testing
