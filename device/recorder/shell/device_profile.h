// Which handheld the recorder runs on, found from the OEM information text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plx {

struct Platform;

// The handheld model: 1 to 15 by the first marker that the OEM text contains, 100 for none.
using DeviceModel = std::int32_t;

// Named after the marker each is found by.
inline constexpr DeviceModel kModelHerm = 1;
inline constexpr DeviceModel kModelHtc = 2;
inline constexpr DeviceModel kModelPh20b = 3;
inline constexpr DeviceModel kModelHpIpaqHw = 4;
inline constexpr DeviceModel kModelPalmTreo700w = 5;
inline constexpr DeviceModel kModelPa10a1 = 6;
inline constexpr DeviceModel kModelPm10a = 7;
inline constexpr DeviceModel kModelTrin = 8;
inline constexpr DeviceModel kModelArte = 9;
inline constexpr DeviceModel kModelPm300 = 10;
inline constexpr DeviceModel kModelWiza = 11;
inline constexpr DeviceModel kModelPalmTreo750w = 12;
inline constexpr DeviceModel kModelHpIpaqH5000 = 13;
inline constexpr DeviceModel kModelKaiser = 14;
inline constexpr DeviceModel kModelPalmTreo800w = 15;
inline constexpr DeviceModel kModelOther = 100;

// The text with every blank removed and upper-cased is searched for the markers in table
// order; the first that occurs anywhere gives the model.
DeviceModel DeviceModelFromOemText(std::u16string_view oemText);

// True when the text with every blank removed is "palmtreo700w" or "palmtreo800w", ignoring
// case. An exact comparison: "Palm Treo 700wx" is no Treo here although its model is 5.
bool IsPalmTreoOemText(std::u16string_view oemText);

// The platform's OEM text as the handheld hands it over (at most 255 characters); empty
// when the platform has no device information.
std::u16string OemText(const Platform& platform);

// Ask the platform on every call; nothing is cached.
DeviceModel DetectDeviceModel(const Platform& platform);
bool DetectIsPalmTreo(const Platform& platform);

// What the button tables depend on. isPalmTreo is set once at start-up.
struct DeviceProfile {
  DeviceModel model = kModelOther;
  bool isPalmTreo = false;
};

DeviceProfile DetectDeviceProfile(const Platform& platform);

}  // namespace plx
