/*
 * Describes the System Information screen: its dialog, its menu and the faces of two buttons.
 * RowsFor picks a set of row positions for the screen's size, and the dialog builder turns them
 * into control rectangles. The button pictures use the same size constants as their controls, so
 * picture and control change together. Bitmaps are stored as drawing functions and painted when
 * those are called.
 */
#include "recorder/resources/system_information_resources.h"

#include "recorder/home/system_information_ids.h"
#include "recorder/resources/drawing.h"

namespace plx {
namespace {

using namespace sysinfo;

// The shell's top bar above the dialog.
constexpr int kTopBar = 26;

// The rows' tops: each label with its values below it. The gauge sits right of the
// battery's label at its fixed place (40 or 70 pixels down). Screens 240 pixels high
// take the rows closer together.
struct Rows {
  // RowsFor fills these by position, so the order of the members must match its lists.
  int left, indent, label, value;  // x of the labels and values; heights
  int battery, voltage, memory, memoryFree, memoryTotal, card, cardFree, cardTotal;
};

Rows RowsFor(int width, int height) {
  // The square screen is tested first, then any screen 240 high, so 320 x 240 takes the second set
  // and 240 x 320 the last. On the square screen a label at 70 with height 22 puts its value at
  // 92.
  if (width == 320 && height == 320) return {10, 30, 22, 20, 70, 92, 120, 142, 162, 190, 212, 232};
  if (height == 240) return {5, 20, 18, 16, 36, 56, 76, 94, 110, 130, 148, 164};
  return {5, 20, 20, 18, 40, 64, 96, 118, 138, 170, 192, 212};
}

DialogTemplate SystemInformationDialog(int width, int height) {
  const Rows r = RowsFor(width, height);
  const bool square = width == 320 && height == 320;
  // The dialog starts below the top bar, so heights inside it count from there: a screen 240 high
  // leaves 214.
  const int clientHeight = height - kTopBar;
  // The labelWidth below depends on the left margin: on the square screen 195 - 10 - 2 gives 183,
  // so a label from x = 10 ends at 193; elsewhere 155 - 5 - 2 gives 148 and an end at 153.
  const int titleTop = square ? 9 : 0;
  // The labels end where the gauge's terminal starts.
  const int labelWidth = (square ? 195 : 155) - r.left - 2;
  // Leaves 5 pixels free at the right: with an indent of 20 on a screen 240 wide, the values are
  // 215 wide and end at 235.
  const int valueWidth = width - r.indent - 5;
  DialogTemplate d;
  d.id = kDialogId;
  d.caption = u"System Information";
  d.font = Font{u"Tahoma", square ? 14 : 12};
  using K = ControlKind;
  auto label = [](int id, std::u16string text, Rect rect, unsigned style = 0) {
    return ControlTemplate{K::kLabel, id, std::move(text), rect, style};
  };
  // The value fields start empty. The hidden menu button lies over the left part of the title. The
  // Done button sits 6 pixels above the bottom edge; on a screen 240 high the last row ends at
  // 180, so a button taller than 28 would run into it.
  d.controls = {
      label(kTitle, u"System Information",
            Rect::At(0, titleTop, width - kHelpButtonWidth - 4, kTitleHeight),
            kStyleCenter | kStyleNotify),
      {K::kImageButton, kHelpButton, u"",
       Rect::At(width - kHelpButtonWidth - 2, titleTop, kHelpButtonWidth, kTitleHeight), 0},
      {K::kImageButton, kMenuButton, u"", Rect::At(10, titleTop, 56, kTitleHeight), kStyleHidden},
      label(kBatteryLabel, u"Mobile Hdwe:", Rect::At(r.left, r.battery, labelWidth, r.label)),
      label(kBatteryVoltage, u"", Rect::At(r.indent, r.voltage, valueWidth, r.value)),
      label(kMemoryLabel, u"Internal Memory:", Rect::At(r.left, r.memory, width - 10, r.label)),
      label(kMemoryFree, u"", Rect::At(r.indent, r.memoryFree, valueWidth, r.value)),
      label(kMemoryTotal, u"", Rect::At(r.indent, r.memoryTotal, valueWidth, r.value)),
      label(kCardLabel, u"SD Card:", Rect::At(r.left, r.card, width - 10, r.label)),
      label(kCardFree, u"", Rect::At(r.indent, r.cardFree, valueWidth, r.value)),
      label(kCardTotal, u"", Rect::At(r.indent, r.cardTotal, valueWidth, r.value)),
      {K::kImageButton, kDoneButton, u"",
       Rect::At(5, clientHeight - kDoneButtonHeight - 6, kDoneButtonWidth, kDoneButtonHeight), 0},
  };
  return d;
}

MenuTemplate SystemInformationMenu() {
  return {kMenuId, {{u"SystemInfo", 0, 0, {{u"Help", kCmdHelp}, {u"About", kCmdAbout}}}}};
}

// Drawn at exactly the size of the help button's control in the dialog.
Image HelpImage() {
  return art::Draw(kHelpButtonWidth, kTitleHeight, Rgb(255, 255, 255), [](Painter& p) {
    p.RoundRect(Rect{0, 0, kHelpButtonWidth, kTitleHeight}, 3, Rgb(150, 156, 170),
                Rgb(226, 230, 238));
    art::CentredText(p, u"?", Rect{0, 0, kHelpButtonWidth, kTitleHeight}, 14, art::kGreen);
  });
}

Image DoneImage() {
  return art::Draw(kDoneButtonWidth, kDoneButtonHeight, Rgb(255, 255, 255), [](Painter& p) {
    const Rect face{0, 0, kDoneButtonWidth, kDoneButtonHeight};
    p.RoundRect(face, 4, Rgb(20, 50, 140), art::kBlue);
    art::CentredText(p, u"Done", face, 12, Rgb(255, 255, 255));
  });
}

}  // namespace

void AddSystemInformationResources(Resources& resources, int screenWidth, int screenHeight) {
  resources.dialogs.push_back(SystemInformationDialog(screenWidth, screenHeight));
  resources.menus.push_back(SystemInformationMenu());
  resources.bitmaps.push_back({kHelpBitmap, [] { return HelpImage(); }});
  resources.bitmaps.push_back({kDoneBitmap, [] { return DoneImage(); }});
}

}  // namespace plx
