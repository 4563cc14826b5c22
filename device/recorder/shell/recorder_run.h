// What every screen of the recorder reads for the whole run: the device profile, the launch
// key, the keypad bitmaps, the button records and the settings record. Start-up
// (RecorderApp) fills it; the screens below the application read it through this type.
//
// User-interface thread only.
#pragma once

#include <map>
#include <span>
#include <vector>

#include "common/preferences_record.h"
#include "platform/ui_geometry.h"
#include "platform/ui_painter.h"
#include "recorder/shell/button_assignments.h"
#include "recorder/shell/device_profile.h"
#include "recorder/shell/keypad_icons.h"

namespace plx {

class RecorderRun {
 public:
  // The settings record starts from the defaults of a screen screenWidth pixels wide.
  explicit RecorderRun(int screenWidth);

  PreferencesRecord& settings() { return settings_; }
  ButtonRecords& buttons() { return buttons_; }
  const DeviceProfile& device() const { return device_; }
  bool isPalmTreo() const { return device_.isPalmTreo; }
  bool launchedByKey() const { return launchedByKey_; }
  int launchKey() const { return launchKey_; }
  // The Treo's side button released while the splash is up.
  void SetLaunchKey(int key);

  std::span<const KeypadIconEntry> icons() const { return icons_; }
  const KeypadIconEntry* FindIcon(KeypadIcon code) const;
  const Image& keypadBackground() const { return keypadBackground_; }
  // Sizes of the keypad bitmaps the splash measured; an empty size for others.
  void SetBitmapSize(int bitmap, Size size) { bitmapSizes_[bitmap] = size; }
  Size BitmapSize(int bitmap) const;

 protected:
  DeviceProfile device_;
  bool launchedByKey_ = false;
  int launchKey_ = 0;
  std::vector<KeypadIconEntry> icons_;
  Image keypadBackground_;
  std::map<int, Size> bitmapSizes_;
  ButtonRecords buttons_;
  PreferencesRecord settings_;
};

}  // namespace plx
