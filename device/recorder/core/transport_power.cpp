/*
 * Swaps the user's backlight time-outs for the pass's own and puts them back afterwards. The state
 * carries the saved pair between the two calls, so both need the same one.
 */
#include "recorder/core/transport_power.h"

namespace plx {

void BeginPassPower(PowerControl& power, TransportState& state) {
  power.ResetIdleTimer();
  power.StartKeepAwakeTimer();
  std::uint32_t battery = 0;
  std::uint32_t ac = 0;
  if (power.ReadBacklightTimeouts(&battery, &ac)) {
    state.savedBatteryTimeout = battery;
    state.savedAcTimeout = ac;
    power.WriteBacklightTimeouts(kPassBacklightSeconds, kPassBacklightSeconds);
    power.SignalBacklightChange();
  } else {
    // Nothing was saved, so nothing may be "restored" over the user's values later.
    state.savedBatteryTimeout = 0;
    state.savedAcTimeout = 0;
  }
}

void RestoreBacklight(PowerControl& power, const TransportState& state) {
  // Two zeros mean nothing was saved; a pair such as 0 and 60 is still written back.
  if (state.savedBatteryTimeout == 0 && state.savedAcTimeout == 0) return;
  power.WriteBacklightTimeouts(state.savedBatteryTimeout, state.savedAcTimeout);
  power.SignalBacklightChange();
}

}  // namespace plx
