#include "recorder/core/transport_power.h"

#include "platform/registry.h"

namespace plx {
namespace {

constexpr char16_t kBacklightKey[] = u"ControlPanel\\BackLight";
constexpr char16_t kBatteryTimeout[] = u"BatteryTimeout";
constexpr char16_t kAcTimeout[] = u"ACTimeout";

}  // namespace

bool RegistryPowerControl::ReadBacklightTimeouts(std::uint32_t* battery, std::uint32_t* ac) {
  if (!registry_) return false;
  RegistryKey key = 0;
  if (registry_->OpenKey(kRootCurrentUser, kBacklightKey, &key) != kErrorSuccess) return false;
  RegistryValue batteryValue, acValue;
  const bool read = registry_->QueryValue(key, kBatteryTimeout, &batteryValue) == kErrorSuccess &&
                    registry_->QueryValue(key, kAcTimeout, &acValue) == kErrorSuccess;
  registry_->CloseKey(key);
  if (!read) return false;
  *battery = batteryValue.AsDword();
  *ac = acValue.AsDword();
  return true;
}

void RegistryPowerControl::WriteBacklightTimeouts(std::uint32_t battery, std::uint32_t ac) {
  if (!registry_) return;
  RegistryKey key = 0;
  if (registry_->OpenKey(kRootCurrentUser, kBacklightKey, &key) != kErrorSuccess) return;
  registry_->SetDword(key, kBatteryTimeout, battery);
  registry_->SetDword(key, kAcTimeout, ac);
  registry_->CloseKey(key);
}

void BeginPassPower(PowerControl& power, TransportState& state) {
  power.ResetIdleTimer();
  power.StartKeepAwakeTimer();
  std::uint32_t battery = 0;
  std::uint32_t ac = 0;
  // Nothing read means nothing to restore over the user's values later.
  state.backlightSaved = power.ReadBacklightTimeouts(&battery, &ac);
  if (!state.backlightSaved) return;
  state.savedBatteryTimeout = battery;
  state.savedAcTimeout = ac;
  power.WriteBacklightTimeouts(kPassBacklightSeconds, kPassBacklightSeconds);
  power.SignalBacklightChange();
}

void RestoreBacklight(PowerControl& power, const TransportState& state) {
  if (!state.backlightSaved) return;
  power.WriteBacklightTimeouts(state.savedBatteryTimeout, state.savedAcTimeout);
  power.SignalBacklightChange();
}

}  // namespace plx
