/*
 * Runs a modal dialog that reads battery, memory and card once while it opens and afterwards
 * paints from the stored results. The top bar has two states, kept in one flag: taps and commands
 * change it through ShowMenuState, which swaps the controls and asks for a repaint, and OnPaint
 * draws the bar to match. Help and About are opened through the caller's callback.
 */
#include "recorder/home/system_information_screen.h"

#include "platform/shell.h"
#include "recorder/home/file_dialog_templates.h"
#include "recorder/home/system_information_ids.h"

namespace plx {
namespace {

using namespace sysinfo;

constexpr Color kTitleLine = Rgb(0, 0, 255);
constexpr Color kBlack = Rgb(0, 0, 0);

Font BoldFont(int height) {
  Font font;
  font.face = u"Tahoma";
  font.bold = true;
  font.height = height;
  return font;
}

}  // namespace

SystemInformationDialog::SystemInformationDialog(const WindowPlatform& platform,
                                                 const OpenInformationScreen& openHelpScreen)
    : Dialog(*platform.ui, kDialogId), platform_(platform), openHelpScreen_(openHelpScreen) {}

bool SystemInformationDialog::OnInitDialog() {
  // Set before anything else because the fonts, the title text and the gauge's geometry below all
  // depend on it.
  square_ = IsSquareScreen(ui().screen());
  ShowMenuBar(false);
  platform_.shell->FullScreen(handle(), kFullScreenHideInputButton);
  platform_.shell->ShowInputButton(false);

  if (Control* title = Item(kTitle)) {
    title->SetFont(BoldFont(square_ ? 18 : 16));
    if (square_) title->SetText(u"System  Information");
  }
  for (int id : {kBatteryLabel, kMemoryLabel, kCardLabel}) {
    if (Control* label = Item(id)) label->SetFont(BoldFont(square_ ? 18 : 14));
  }
  auto images = [this](int id, int normal, int pressed, const char16_t* name) {
    if (auto* button = ItemAs<ImageButton>(id)) {
      button->SetImages(ui().LoadBitmap(normal), ui().LoadBitmap(pressed));
      button->SetAccessibleName(name);
    }
  };
  images(kHelpButton, kHelpBitmap, kHelpBitmap, u"Help");
  images(kMenuButton, kMenuBitmap, kMenuPressedBitmap, u"Menu");
  images(kDoneButton, kDoneBitmap, kDoneBitmap, u"Done");

  const SystemInformationTexts texts = ReadSystemInformation(*platform_.status, *platform_.fs);
  SetItemText(kBatteryVoltage, texts.batteryVoltage);
  SetItemText(kMemoryFree, texts.memoryFree);
  SetItemText(kMemoryTotal, texts.memoryTotal);
  SetItemText(kCardFree, texts.cardFree);
  SetItemText(kCardTotal, texts.cardTotal);
  gauge_ = BatteryGaugeFor(texts.batteryPercent, square_);
  // Kept apart from the gauge because an empty fill is ambiguous: at 0 percent the charge is known
  // and the gauge is just empty, while 255 brings the question mark.
  batteryKnown_ = texts.batteryPercent >= 0 && texts.batteryPercent <= 100;
  ShowMenuState(false);
  FocusItem(kDoneButton);
  return true;
}

void SystemInformationDialog::OnCommand(int id, int code) {
  switch (id) {
    case kTitle:
      ShowMenuState(true);
      return;
    case kMenuButton:
      OpenMenu();
      return;
    case kHelpButton:
      Open(InformationScreen::kHelp);
      return;
    case kCmdHelp:
      // The bar goes back to its title before the other screen opens, so the menu button is no
      // longer showing on return.
      ShowMenuState(false);
      Open(InformationScreen::kHelp);
      return;
    case kCmdAbout:
      ShowMenuState(false);
      Open(InformationScreen::kAbout);
      return;
    case kDoneButton:
      EndDialog(kIdOk);
      return;
    default:
      Dialog::OnCommand(id, code);
  }
}

void SystemInformationDialog::OnLButtonDown(Point) { ShowMenuState(false); }

void SystemInformationDialog::OnPaint(Painter& painter) {
  const Rect client = ClientRect();
  const Control* title = Item(kTitle);
  // The bar follows the title's real lower edge, with the constant as fallback. With an edge at 22
  // the blue line covers rows 22 and 23, and the menu state's black frame ends at the same height.
  const int barBottom = title ? title->GetRect().bottom : kTitleHeight;
  if (menuState_) {
    painter.FrameRect(Rect{0, 0, client.right, barBottom + 2}, kBlack);
  } else {
    painter.FillRect(Rect{0, barBottom, client.right, barBottom + 2}, kTitleLine);
  }
  painter.FrameRect(gauge_.outline, kBlack);
  painter.FrameRect(gauge_.terminal, kBlack);
  if (batteryKnown_) {
    painter.FillRect(gauge_.fill, kBlack);
  } else {
    // No reading: an empty gauge with a question mark, not a charge it does not have.
    painter.DrawText(u"?", gauge_.outline, BoldFont(14), kBlack, kTextCenter | kTextVCenter);
  }
}

// Keeps the flag and the controls in step: the title and help button show exactly when the menu
// button does not. The repaint is needed because OnPaint chooses between line and frame by this
// flag.
void SystemInformationDialog::ShowMenuState(bool menu) {
  menuState_ = menu;
  ShowItem(kTitle, !menu);
  ShowItem(kHelpButton, !menu);
  ShowItem(kMenuButton, menu);
  Invalidate();
}

void SystemInformationDialog::OpenMenu() {
  Control* button = Item(kMenuButton);
  if (button == nullptr) return;
  const Rect rect = button->GetRect();
  if (auto* image = ItemAs<ImageButton>(kMenuButton)) image->SetPressed(true);
  // The menu is anchored at the button's lower left corner, converted because the button's
  // rectangle is in client coordinates. The pressed picture is set before this call and taken back
  // after it.
  TrackPopupMenu(ui().LoadMenu(kMenuId).SubMenu(0), ClientToScreen(Point{rect.left, rect.bottom}));
  if (auto* image = ItemAs<ImageButton>(kMenuButton)) image->SetPressed(false);
}

void SystemInformationDialog::Open(InformationScreen which) {
  // Calling an empty std::function would throw, so without a callback nothing opens.
  if (openHelpScreen_) openHelpScreen_(*this, which);
  // Full screen is requested again after the callback, in case the screen opened over this one
  // changed it.
  platform_.shell->FullScreen(handle(), kFullScreenHideInputButton);
}

void RunSystemInformation(const WindowPlatform& platform, Window* owner,
                          const OpenInformationScreen& openHelpScreen) {
  // The dialog keeps references to both arguments; they stay valid because it lives only within
  // this call.
  SystemInformationDialog dialog(platform, openHelpScreen);
  dialog.DoModal(owner);
}

}  // namespace plx
