/*
 * Turns the handheld's free-form OEM text into a model number and a Treo flag. Both start from the
 * same normalised text but are decided separately: the model by searching for a marker anywhere in
 * it, the flag by comparing the whole of it. DetectDeviceProfile reads the text once and feeds
 * both tests, so its two fields describe the same reading.
 */
#include "recorder/shell/device_profile.h"

#include <string>

#include "platform/context.h"
#include "platform/system.h"

namespace plx {
namespace {

// The OEM text arrives in a buffer of 256 wide characters, terminator included.
constexpr std::size_t kOemTextCapacity = 255;

// text has to be in upper case and without blanks, because it is searched for in normalised text.
struct Marker {
  DeviceModel model;
  std::u16string_view text;
};

// Order decides when a text holds two markers: "HTC Kaiser" becomes "HTCKAISER", matches HTC
// before KAISER is tried and gives 2, not 14.
constexpr Marker kMarkers[] = {
    {kModelHerm, u"HERM"},
    {kModelHtc, u"HTC"},
    {kModelPh20b, u"PH20B"},
    {kModelHpIpaqHw, u"HPIPAQHW"},
    {kModelPalmTreo700w, u"PALMTREO700W"},
    {kModelPa10a1, u"PA10A1"},
    {kModelPm10a, u"PM10A"},
    {kModelTrin, u"TRIN"},
    {kModelArte, u"ARTE"},
    {kModelPm300, u"PM300"},
    {kModelWiza, u"WIZA"},
    {kModelPalmTreo750w, u"PALMTREO750W"},
    {kModelHpIpaqH5000, u"HPIPAQH5000"},
    {kModelKaiser, u"KAISER"},
    {kModelPalmTreo800w, u"PALMTREO800W"},
};

char16_t ToUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c; }

// Blanks removed, ASCII letters upper-cased.
std::u16string Normalised(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c != u' ') out.push_back(ToUpper(c));
  }
  return out;
}

}  // namespace

DeviceModel DeviceModelFromOemText(std::u16string_view oemText) {
  std::u16string text = Normalised(oemText);
  for (const Marker& marker : kMarkers) {
    if (text.find(marker.text) != std::u16string::npos) return marker.model;
  }
  return kModelOther;
}

bool IsPalmTreoOemText(std::u16string_view oemText) {
  std::u16string text = Normalised(oemText);
  return text == u"PALMTREO700W" || text == u"PALMTREO800W";
}

std::u16string OemText(const Platform& platform) {
  return platform.info->oemInfo.substr(0, kOemTextCapacity);
}

DeviceModel DetectDeviceModel(const Platform& platform) {
  return DeviceModelFromOemText(OemText(platform));
}

bool DetectIsPalmTreo(const Platform& platform) { return IsPalmTreoOemText(OemText(platform)); }

DeviceProfile DetectDeviceProfile(const Platform& platform) {
  std::u16string text = OemText(platform);
  return {DeviceModelFromOemText(text), IsPalmTreoOemText(text)};
}

}  // namespace plx
