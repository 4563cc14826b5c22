/*
 * Fits a dialog laid out for 240 pixels to the real screen and paints a banner along its bottom
 * edge. The free functions do the arithmetic; FlashgaugeDialog applies them to the controls in
 * OnInitDialog and to the banner at each paint. OnInitDialog has to come first, since it loads the
 * bitmap that OnPaint draws.
 */
#include "flashgauge/flashgauge_dialog.h"

#include "flashgauge/resources.h"
#include "platform/msgbox.h"
#include "platform/system.h"

namespace plx::flashgauge {

Font TitleFont(const DeviceInfo& screen) {
  const bool square = screen.screenWidth == 320 && screen.screenHeight == 320;
  return Font{u"Arial", square ? 18 : 16, true};
}

int LayoutOffset(const DeviceInfo& screen) {
  return screen.screenWidth > kBannerWidth ? (screen.screenWidth - kBannerWidth) / 2 : 0;
}

Rect PlaceOnScreen(const Rect& r, const DeviceInfo& screen) {
  const int offset = LayoutOffset(screen);
  // On a 320-pixel screen the offset is 40: a label from 8 to 232 becomes 8 to 312 and keeps both
  // margins, while a button from 24 to 112 keeps its width and lands at 64 to 152.
  const bool fullWidth = r.left <= 12 && r.right >= kBannerWidth - 12;
  return Rect{fullWidth ? r.left : r.left + offset, r.top, r.right + offset * (fullWidth ? 2 : 1),
              r.bottom};
}

std::optional<Rect> BannerRect(const DeviceInfo& screen, const Rect& client, Size bitmap) {
  if (bitmap.width <= 0 || bitmap.height <= 0) return std::nullopt;
  if (screen.screenHeight - bitmap.height < 240) return std::nullopt;
  // Integer division: 320 / 240 gives 1, so an 80-pixel bitmap stays 80 high though it is drawn
  // 320 wide; 480 gives 2 and a height of 160. Below 240 it gives 0, hence no banner.
  const int factor = screen.screenWidth / kBannerWidth;
  if (factor < 1) return std::nullopt;
  const int height = bitmap.height * factor;
  return Rect{client.left, client.bottom - height, client.left + screen.screenWidth, client.bottom};
}

FlashgaugeDialog::FlashgaugeDialog(WindowPlatform& platform, int templateId)
    : Dialog(*platform.ui, templateId), platform_(platform) {}

bool FlashgaugeDialog::OnInitDialog() {
  const DeviceInfo& screen = ui().screen();
  const int offset = LayoutOffset(screen);
  for (int id : ItemIds()) {
    Control* control = Item(id);
    // The new place is worked out from the present one, so a second pass would shift the controls
    // again.
    if (offset) control->Move(PlaceOnScreen(control->GetRect(), screen));
    if (id == kIdTitle) control->SetFont(TitleFont(screen));
  }
  banner_ = ui().LoadBitmap(kBannerBitmap);
  return true;
}

void FlashgaugeDialog::OnPaint(Painter& painter) {
  const Size size = painter.size();
  if (auto rect = BannerRect(ui().screen(), Rect::At(0, 0, size.width, size.height),
                             Size{banner_.width, banner_.height}))
    painter.DrawImage(banner_, *rect);
}

void FlashgaugeDialog::AddMenuBar(int menuId) {
  if (!SetMenuBar(menuId)) Message(u"SHCreateMenuBar Failed", u"Error");
}

void FlashgaugeDialog::Message(const std::u16string& text, const std::u16string& caption) {
  platform_.messageBoxes->Show(handle(), text, caption, kMbOk);
}

}  // namespace plx::flashgauge
