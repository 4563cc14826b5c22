#include <cstdio>

#include "commands.h"
#include "platform/device.h"
#include "platform/clock_settings.h"
#include "platform/system.h"
#include "platform/text.h"

namespace plx::host {

int StatusCommand(const std::string& deviceDir) {
  std::string error;
  auto device = Device::Open(deviceDir, &error);
  if (!device) return Fail(error);
  const Platform& p = device->platform();
  const IniFile& ini = device->config();

  std::printf("Device %s\n", deviceDir.c_str());
  std::printf("  OEM information: %s\n", N(p.info->oemInfo).c_str());
  std::printf("  screen: %d x %d\n", p.info->screenWidth, p.info->screenHeight);
  std::printf("  platform version: %d.%d\n", p.info->platformMajorVersion,
              p.info->platformMinorVersion);
  std::printf("  clock: %s\n", FormatSystemTime(p.clock->LocalTime()).c_str());
  std::printf("  audio: %s\n", ini.GetOr("audio", "backend", "virtual").c_str());

  std::printf("Storage cards\n");
  for (const auto& section : ini.Sections("card ")) {
    std::printf("  \\%s: %s, %s\n", section.substr(5).c_str(),
                ini.GetOr(section, "folder", "?").c_str(),
                ini.GetBool(section, "inserted", true) ? "inserted" : "removed");
  }
  return 0;
}

}  // namespace plx::host
