/*
 * Composes the message in two steps: DeviceOpenFailure joins the device and the reason, and
 * DeviceOpenErrorMessage puts the general heading above that line.
 */
#include "common/device_open_error.h"

#include "platform/text.h"

namespace plx {
namespace {

std::string ResultMeaning(WaveResult result) {
  switch (result) {
    case kMmSysErrNoDriver:
      return "no sound hardware";
    case kMmSysErrAllocated:
      return "the device is in use";
    case kWaveErrBadFormat:
      return "the device does not take the format";
    case kMmSysErrBadDeviceId:
      return "no such device";
    case kMmSysErrNoMemory:
      return "not enough memory";
    case kMmSysErrNotEnabled:
      return "the device is not enabled";
    default:
      // A code without wording here still reaches the user as its number.
      return "error " + std::to_string(result);
  }
}

}  // namespace

std::u16string DeviceOpenFailure(std::u16string_view device, WaveResult result,
                                 const std::string& detail) {
  // The platform's detail wins over the code's meaning. For "Speaker", kMmSysErrAllocated and no
  // detail the result is "Speaker: the device is in use".
  return std::u16string(device) + u": " + W(detail.empty() ? ResultMeaning(result) : detail);
}

std::u16string DeviceOpenErrorMessage(const std::u16string& failure) {
  if (failure.empty()) return kDeviceOpenError;
  return std::u16string(kDeviceOpenError) + u"\r\n" + failure;
}

}  // namespace plx
