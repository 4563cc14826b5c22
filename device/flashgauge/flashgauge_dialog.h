// What every screen of the card tester shares: the title font, the banner along the bottom
// edge, the layout for wider screens, the menu bar and message boxes.
#pragma once

#include <optional>
#include <string>

#include "platform/context.h"
#include "platform/ui.h"

namespace plx::flashgauge {

// Arial bold 16 pixels, 18 on a 320 x 320 screen.
Font TitleFont(const DeviceInfo& screen);
// How far the controls, laid out for 240 pixels, move right to sit centred on the screen.
int LayoutOffset(const DeviceInfo& screen);
// Where a control of the 240-pixel layout goes on the screen: one that spans the layout's
// width spans the screen's, the others move over by LayoutOffset.
Rect PlaceOnScreen(const Rect& rect, const DeviceInfo& screen);
// Where bitmap 149 goes along the bottom edge of a client area: the screen's width,
// the bitmap's height times the integer factor screen width / 240. None when the screen is
// less than 240 pixels taller than the bitmap.
std::optional<Rect> BannerRect(const DeviceInfo& screen, const Rect& client, Size bitmap);

// Also the screens that only show their texts and close: tips, about, results.
class FlashgaugeDialog : public Dialog {
 public:
  FlashgaugeDialog(WindowPlatform& platform, int templateId);

 protected:
  WindowPlatform& platform() const { return platform_; }
  // Moves the controls for the screen and sets the title font.
  bool OnInitDialog() override;
  void OnPaint(Painter& painter) override;
  // Shows the menu bar of menuId; says so when it cannot be made.
  void AddMenuBar(int menuId);
  void Message(const std::u16string& text, const std::u16string& caption);
  // Runs another screen of the tester over this one and returns its result.
  int RunScreen(FlashgaugeDialog& screen) { return screen.DoModal(this); }

 private:
  WindowPlatform& platform_;
  Image banner_;
};

}  // namespace plx::flashgauge
