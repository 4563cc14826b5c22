// The checks a device folder and its device.ini pass before a program starts on them.
#include "platform/device_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "audio_config.h"
#include "keys_map.h"
#include "platform/clock_settings.h"
#include "platform/ini_file.h"
#include "platform/keys.h"

namespace plx {
namespace {

// The text reads like the line in the file followed by the reason, for example "[display] scale =
// 9: not from 1 to 8".
std::string Problem(const std::string& section, const std::string& key, const std::string& value,
                    const std::string& why) {
  return "[" + section + "] " + key + " = " + value + ": " + why;
}

// A whole decimal number of at most six digits, a minus sign allowed.
bool ParseWhole(const std::string& text, int* value) {
  // rfind with position 0 can match only at the very start, so this tests for a leading minus
  // without searching the rest. For "-12" it leaves digits = 2, and the scan below starts at index
  // 3 - 2 = 1, past the sign.
  const std::size_t digits = text.size() - (text.rfind('-', 0) == 0 ? 1 : 0);
  // Empty text and a lone "-" both leave no digits and are refused. The limit of six digits also
  // keeps std::stoi within an int, so it cannot throw here.
  if (digits == 0 || digits > 6 ||
      text.find_first_not_of("0123456789", text.size() - digits) != std::string::npos)
    return false;
  *value = std::stoi(text);
  return true;
}

// The value of key, when given, is a whole number from low to high; fallback otherwise.
bool WholeInRange(const IniFile& config, const std::string& section, const std::string& key,
                  int low, int high, int fallback, int* value, std::string* problem) {
  *value = fallback;
  // A missing key is no error: the fallback is already in *value, and CheckDevice relies on that
  // when only one of the two screen sizes is given.
  auto text = config.Get(section, key);
  if (!text) return true;
  if (!ParseWhole(*text, value)) {
    *problem = Problem(section, key, *text, "not a whole number");
    return false;
  }
  // Both ends are allowed, so a scale of 1 or 8 passes and 9 does not. On failure *value already
  // holds the refused number.
  if (*value < low || *value > high) {
    *problem = Problem(section, key, *text,
                       "not from " + std::to_string(low) + " to " + std::to_string(high));
    return false;
  }
  return true;
}

bool CheckDevice(const IniFile& config, std::string* problem) {
  int width = 0, height = 0, version = 0;
  // Any whole number first, so that "abc" is told apart from a size the handheld lacks.
  if (!WholeInRange(config, "device", "screen_width", -999999, 999999, 240, &width, problem) ||
      !WholeInRange(config, "device", "screen_height", -999999, 999999, 320, &height, problem))
    return false;
  // The sizes are judged as a pair after the fallbacks are filled in. A file with only
  // screen_width = 320 gets height 320 and passes, while width 320 with height 240 fails although
  // each number is allowed in another pair.
  const bool handheld = (width == 240 && height == 320) || (width == 320 && height == 320) ||
                        (width == 240 && height == 240);
  if (!handheld) {
    *problem = "[device] screen_width = " + std::to_string(width) +
               ", screen_height = " + std::to_string(height) +
               ": the handheld's screen is 240 x 320, 320 x 320 or 240 x 240";
    return false;
  }
  // Leaving phone out is fine; only a value that is present and that ParseBool does not accept
  // stops the start.
  if (auto phone = config.Get("device", "phone"); phone && !IniFile::ParseBool(*phone)) {
    *problem = Problem("device", "phone", *phone, "not yes or no");
    return false;
  }
  // Only the verdict counts here, so both calls can write into the same variable. The second check
  // runs only if the first passes, which keeps the problem text about the first fault found.
  return WholeInRange(config, "device", "platform_major", 0, 99, 5, &version, problem) &&
         WholeInRange(config, "device", "platform_minor", 0, 99, 2, &version, problem);
}

// The numbers read here are thrown away; the function exists for its verdict and the problem text.
bool CheckDisplayAndClock(const IniFile& config, std::string* problem) {
  int scale = 0, battery = 0;
  if (!WholeInRange(config, "display", "scale", 1, 8, 2, &scale, problem)) return false;
  // A battery set for a test: its charge in percent and its voltage in millivolts.
  if (!WholeInRange(config, "battery", "charge", 0, 100, 0, &battery, problem) ||
      !WholeInRange(config, "battery", "voltage", 0, 20000, 0, &battery, problem))
    return false;
  // DeviceClock reads its settings through the same function, so what passes here is what the
  // clock will accept later.
  ClockSettings clock;
  return ReadClockSettings(config, &clock, problem);
}

bool CheckCards(const IniFile& config, std::string* problem) {
  for (const std::string& section : config.Sections("card ")) {
    // Only a folder key that is present but empty is reported. A section without the key passes,
    // and CardsFromConfig then leaves that card out.
    if (auto folder = config.Get(section, "folder"); folder && folder->empty()) {
      *problem = Problem(section, "folder", "", "names no folder");
      return false;
    }
    // A card without this key counts as inserted, as CardsFromConfig defaults it to true.
    if (auto inserted = config.Get(section, "inserted");
        inserted && !IniFile::ParseBool(*inserted)) {
      *problem = Problem(section, "inserted", *inserted, "not yes or no");
      return false;
    }
  }
  return true;
}

bool CheckKeys(const IniFile& config, std::string* problem) {
  // In [keys] the left side names a key of the host and the right side the handheld key it stands
  // for, so both sides are looked up, each in its own table.
  for (const std::string& key : config.Keys("keys")) {
    const std::string value = config.GetOr("keys", key, "");
    if (!HostKeyFromName(key)) {
      *problem = Problem("keys", key, value, "'" + key + "' is not a host key");
      return false;
    }
    if (!KeyCodeFromName(value)) {
      *problem = Problem("keys", key, value, "not a handheld key code or name");
      return false;
    }
  }
  for (const std::string& key : config.Keys("appkeys")) {
    auto code = KeyCodeFromName(key);
    // The empty result must be tested first, because *code may be read only when the name was
    // found. A valid key name outside the application range is refused too; the value on the right
    // side is not checked here.
    if (!code || *code < kKeyApp1 || *code > 0xCF) {
      *problem = Problem("appkeys", key, config.GetOr("appkeys", key, ""),
                         "'" + key + "' is not an application key (App1 to App15)");
      return false;
    }
  }
  return true;
}

}  // namespace

// The checks run in a fixed order and stop at the first failure, so the error names one problem,
// with the file's path in front. On success *error is left untouched.
bool CheckDeviceSettings(const IniFile& config, const std::string& iniPath, std::string* error) {
  std::string problem;
  if (CheckDevice(config, &problem) && CheckDisplayAndClock(config, &problem) &&
      CheckCards(config, &problem) && CheckKeys(config, &problem) &&
      CheckAudioSettings(config, &problem))
    return true;
  *error = iniPath + ": " + problem;
  return false;
}

// Each step rules out one cause before the next, so the user gets the most exact message: folder
// missing, not a folder, not readable, no device.ini, unreadable device.ini, and last a bad
// setting.
bool CheckDeviceFolder(const std::string& dir, std::string* error) {
  const std::string init = " (run 'plxdevice init --device " + dir + "')";
  struct stat st {};
  // stat follows links, so a link to a device folder is accepted. The hint to run init is given
  // only when nothing is there, not when the lookup fails for another reason.
  if (stat(dir.c_str(), &st) != 0) {
    *error = errno == ENOENT ? "no device at " + dir + init
                             : "cannot read the device folder " + dir + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    *error = dir + " is not a folder";
    return false;
  }
  // A folder needs read permission to be listed and execute permission to reach the files in it,
  // hence both bits.
  if (access(dir.c_str(), R_OK | X_OK) != 0) {
    *error = "cannot read the device folder " + dir + ": " + std::strerror(errno);
    return false;
  }
  const std::string ini = dir + "/device.ini";
  // Only a missing file is handled here. Any other stat failure goes on to the access call below,
  // which reports its own errno text.
  if (stat(ini.c_str(), &st) != 0 && errno == ENOENT) {
    *error = "no device at " + dir + " (no device.ini; run 'plxdevice init --device " + dir + "')";
    return false;
  }
  if (access(ini.c_str(), R_OK) != 0) {
    *error = "cannot read " + ini + ": " + std::strerror(errno);
    return false;
  }
  IniFile config;
  // The file type is tested before Load, so a folder or a pipe named device.ini is turned away
  // without being opened; reading a pipe could block.
  if (stat(ini.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !config.Load(ini)) {
    *error = "cannot read " + ini + ": not a file";
    return false;
  }
  return CheckDeviceSettings(config, ini, error);
}

}  // namespace plx
