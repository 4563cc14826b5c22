// Keeping the handheld awake and its backlight short while a pass runs.
//
// PowerControl is the narrow set of handheld services a pass needs: the system idle timer,
// the screen's keep-awake timer and the backlight time-outs ("BatteryTimeout" and
// "ACTimeout" under "ControlPanel\BackLight", announced by "BackLightChangeEvent"). The
// base class does nothing, which is what a host without those services gets; the screen
// hands in one that reaches them.
#pragma once

#include <cstdint>

#include "recorder/core/transport_state.h"

namespace plx {

class PowerControl {
 public:
  virtual ~PowerControl() = default;
  // Any thread.
  virtual void ResetIdleTimer() {}
  // The screen's repeating timer (id 100, shortest period) that resets the idle timer.
  virtual void StartKeepAwakeTimer() {}
  virtual void StopKeepAwakeTimer() {}
  // False when the values cannot be read; nothing is then changed or restored.
  virtual bool ReadBacklightTimeouts(std::uint32_t* battery, std::uint32_t* ac) {
    (void)battery;
    (void)ac;
    return false;
  }
  virtual void WriteBacklightTimeouts(std::uint32_t battery, std::uint32_t ac) {
    (void)battery;
    (void)ac;
  }
  // Opens or creates "BackLightChangeEvent", sets it and closes it.
  virtual void SignalBacklightChange() {}
};

// The backlight time-out a pass sets, in seconds.
inline constexpr std::uint32_t kPassBacklightSeconds = 30;

// The first steps of every pass: idle timer reset, keep-awake timer started, backlight
// time-outs saved into state and set to 30 seconds.
void BeginPassPower(PowerControl& power, TransportState& state);
// Restores the time-outs saved by BeginPassPower and signals the change.
void RestoreBacklight(PowerControl& power, const TransportState& state);

}  // namespace plx
