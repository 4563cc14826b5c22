/*
 * Turns the platform's power, memory and card figures into display texts, and works out the
 * battery gauge's rectangles from a percentage. Both are computed afresh on each call, with no
 * state kept.
 */
#include "recorder/home/system_information_texts.h"

#include <cstdio>

#include "platform/fs.h"
#include "platform/text.h"

namespace plx {
namespace {

std::u16string Kilobytes(std::uint64_t bytes, const char* what) {
  // The division drops the remainder: 2047 bytes show as 1Kb.
  return W(std::to_string(bytes / 1024) + what);
}

std::u16string Voltage(std::uint32_t millivolts) {
  if (millivolts == 0) return kUnknownVoltageText;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f V", millivolts * 0.001);
  return W(text);
}

}  // namespace

SystemInformationTexts ReadSystemInformation(const SystemStatus& status, FileSystem& fs) {
  SystemInformationTexts t;
  const PowerStatus power = status.Power();
  t.batteryVoltage = Voltage(power.batteryVoltageMv);
  t.batteryPercent = power.batteryLifePercent;

  const MemoryStatus memory = status.Memory();
  t.memoryFree = Kilobytes(memory.availableBytes, "Kb free");
  t.memoryTotal = Kilobytes(memory.totalBytes, "Kb total");

  std::u16string card;
  for (const FindData& entry : fs.Find(u"\\*.*")) {
    // Both attributes are required, so an ordinary folder that happens to have a card's name does
    // not count.
    const bool mountPoint = (entry.attributes & kAttributeDirectory) != 0 &&
                            (entry.attributes & kAttributeTemporary) != 0;
    if (mountPoint && (entry.name == u"SD Card" || entry.name == u"Storage Card")) {
      card = entry.name;
    }
  }
  std::uint64_t freeBytes = 0, totalBytes = 0;
  // A card whose space cannot be read is shown like a missing one.
  if (!card.empty() && fs.DiskFreeSpace(u"\\" + card, &freeBytes, &totalBytes)) {
    t.cardFree = Kilobytes(freeBytes, "Kb free");
    t.cardTotal = Kilobytes(totalBytes, "Kb total");
  } else {
    t.cardFree = kNotFoundText;
  }
  return t;
}

BatteryGauge BatteryGaugeFor(int percent, bool squareScreen) {
  const int left = squareScreen ? 200 : 160;
  const int top = squareScreen ? 70 : 40;
  const int right = squareScreen ? 270 : 220;
  const int width = right - left;
  BatteryGauge g;
  g.outline = Rect{left, top, right, top + 20};
  // Reaches one pixel into the outline, so the two frames join without a gap.
  g.terminal = Rect{left - 5, top + 5, left + 1, top + 15};
  // An unknown charge (255) or one out of range fills nothing.
  const int filled = percent >= 0 && percent <= 100 ? percent * width / 100 : 0;
  // The charge grows leftwards from the right edge, towards the terminal. At 50 percent on a
  // screen that is not square, 50 * 60 / 100 gives 30 pixels, from 190 to 220.
  g.fill = Rect{right - filled, top, right, top + 20};
  return g;
}

}  // namespace plx
