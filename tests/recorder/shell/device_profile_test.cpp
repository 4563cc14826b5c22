/*
 * Checks how the device's OEM text decides its model and its Treo flag. The table hands texts
 * straight to the two text functions; the other tests put the text into a fake platform and go
 * through the Detect functions. The two answers are independent: a marker inside the text gives
 * the model, whatever the case of its letters, while the flag needs the full name of a Treo.
 */
#include "recorder/shell/device_profile.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/context.h"
#include "platform/system.h"
#include "platform/text.h"
#include "test_platform.h"

namespace plx {
namespace {

struct OemCase {
  const char* oemText;
  DeviceModel model;
  bool isPalmTreo;
};

// Shows the OEM text in failure messages instead of the struct's bytes.
void PrintTo(const OemCase& c, std::ostream* os) { *os << '"' << c.oemText << '"'; }

class OemTextTest : public ::testing::TestWithParam<OemCase> {};

TEST_P(OemTextTest, GivesModelAndTreoFlag) {
  const OemCase& c = GetParam();
  std::u16string text = W(c.oemText);
  EXPECT_EQ(DeviceModelFromOemText(text), c.model) << c.oemText;
  EXPECT_EQ(IsPalmTreoOemText(text), c.isPalmTreo) << c.oemText;
}

// Palm Treo 700wx shows the two rules side by side: it still contains the marker of the 700w and
// gets that model, but its extra letter makes the flag false.
INSTANTIATE_TEST_SUITE_P(Markers, OemTextTest,
                         ::testing::Values(
                             // "HERM" is tested before "HTC".
                             OemCase{"HTC Hermes", kModelHerm, false},
                             // Earlier markers win wherever they stand in the text.
                             OemCase{"HTC Artemis", kModelHtc, false},
                             OemCase{"Palm Treo 700w", kModelPalmTreo700w, true},
                             // Anything more than the exact name leaves the Treo flag false.
                             OemCase{"Palm Treo 700wx", kModelPalmTreo700w, false},
                             OemCase{"palm treo 800W", kModelPalmTreo800w, true},
                             OemCase{"Palm Treo 750w", kModelPalmTreo750w, false},
                             OemCase{"PH20B1", kModelPh20b, false},
                             OemCase{"hp iPAQ hw6915", kModelHpIpaqHw, false},
                             OemCase{"HP iPAQ h5000", kModelHpIpaqH5000, false},
                             OemCase{"T-Mobile Kaiser", kModelKaiser, false},
                             OemCase{"Pocket PC 2003 device", kModelOther, false},
                             OemCase{"", kModelOther, false}));

TEST(DetectDeviceProfile, ReadsTheOemTextOfThePlatform) {
  DeviceInfo info;
  info.oemInfo = u"Palm Treo 800w";
  testing::TestPlatform platformFakes;
  Platform& platform = platformFakes.platform;
  platform.info = info;
  EXPECT_EQ(DetectDeviceModel(platform), kModelPalmTreo800w);
  EXPECT_TRUE(DetectIsPalmTreo(platform));

  // Nothing is cached: a changed text gives a new answer.
  info.oemInfo = u"HTC Hermes";
  DeviceProfile profile = DetectDeviceProfile(platform);
  EXPECT_EQ(profile.model, kModelHerm);
  EXPECT_FALSE(profile.isPalmTreo);
}

TEST(DetectDeviceProfile, WithoutOemTextIsAnOtherModel) {
  testing::TestPlatform platformFakes;
  Platform& platform = platformFakes.platform;
  // No device information was set, and that counts as a text without a marker, not as an error.
  EXPECT_EQ(DetectDeviceModel(platform), kModelOther);
  EXPECT_FALSE(DetectIsPalmTreo(platform));
}

TEST(DetectDeviceProfile, SeesOnlyWhatFitsTheOemBuffer) {
  DeviceInfo info;
  // 250 + 6 = 256 characters, one more than the 255 that are kept. The final R is cut off, and the
  // remaining KAISE matches no marker.
  info.oemInfo = std::u16string(250, u'x') + u"KAISER";
  testing::TestPlatform platformFakes;
  Platform& platform = platformFakes.platform;
  platform.info = info;
  EXPECT_EQ(OemText(platform).size(), 255u);
  EXPECT_EQ(DetectDeviceModel(platform), kModelOther);
}

}  // namespace
}  // namespace plx
