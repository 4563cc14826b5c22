// What the System Information screen shows, without windows: the battery's voltage and
// charge, the memory the program may use and the storage card's space, read once, and the
// battery gauge's geometry for the screen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system.h"
#include "platform/ui_geometry.h"

namespace plx {

class FileSystem;

inline constexpr char16_t kNotFoundText[] = u"Not Found";
inline constexpr char16_t kUnknownVoltageText[] = u"Unknown";

struct SystemInformationTexts {
  std::u16string batteryVoltage;  // "4.05 V", or "Unknown" when there is no reading
  int batteryPercent = kBatteryPercentUnknown;
  std::u16string memoryFree;  // "16850Kb free"
  std::u16string memoryTotal;
  std::u16string cardFree;   // "Not Found" without a card
  std::u16string cardTotal;  // empty without a card
};

// The power and memory status, and the root's entries: a card root (folder and temporary
// attributes) named exactly "SD Card" or "Storage Card", the last one listed.
SystemInformationTexts ReadSystemInformation(const SystemStatus& status, FileSystem& fs);

// The battery gauge in the screen's client pixels: the outline, the part filled for the
// charge (empty for an unknown one), and the terminal on its left.
struct BatteryGauge {
  Rect outline;
  Rect fill;
  Rect terminal;
};
BatteryGauge BatteryGaugeFor(int percent, bool squareScreen);

}  // namespace plx
