/*
 * Builds the tables the tester's windows are made from: dialog templates, menus and bitmaps. One
 * function builds each dialog with the Label, Button and Edit helpers, MakeResources collects the
 * results, and FlashgaugeResources hands them out. Screens find their controls by the ids given
 * here, and PlaceOnScreen decides from each rectangle whether a control is stretched or only
 * moved, so ids and edges matter beyond these tables.
 */
#include "flashgauge/resources.h"

#include "flashgauge/bitmaps.h"
#include "platform/ui_messages.h"

namespace plx::flashgauge {
namespace {

ControlTemplate Label(int id, std::u16string text, Rect rect, unsigned style = 0) {
  return {ControlKind::kLabel, id, std::move(text), rect, style};
}
ControlTemplate Button(int id, std::u16string text, Rect rect, unsigned style = 0) {
  return {ControlKind::kButton, id, std::move(text), rect, style};
}
// There is no style argument: each field gets digits and a border. Neither style sets a range, so
// the code that reads a field must still check it.
ControlTemplate Edit(int id, std::u16string text, Rect rect) {
  return {ControlKind::kEdit, id, std::move(text), rect, kStyleDigits | kStyleBorder};
}

constexpr unsigned kCentred = kStyleCenter | kStyleMultiLine;
constexpr unsigned kWrapped = kStyleMultiLine;

// The maker's lines.
constexpr char16_t kWebAddress[] = u"www.parlivox-audio.example";
// Built during static initialisation, like kSmallFont below, so FlashgaugeResources must not be
// called from another file's static initialiser. The about and results dialogs share this text.
const std::u16string kInvitation = u"Tell other users how your card did: post your results at " +
                                   std::u16string(kWebAddress) + u"/cards";

// The tips screens' small print.
const Font kSmallFont{u"Arial", 9};

// The title starts at 44, just past the icon's right edge at 40, so PlaceOnScreen does not count
// it as full width: on a 320-pixel screen icon and title both move right by 40 and keep their gap.
// The labels from 8 to 232 are stretched instead.
DialogTemplate MainDialog() {
  return {kMainDialog,
          u"Flashgauge",
          0,
          0,
          {
              {ControlKind::kPicture, kIdIcon, u"", Rect::At(8, 8, 32, 32)},
              Label(kIdTitle, u"Speed Test for Memory Cards", Rect::At(44, 2, 192, 44), kCentred),
              Label(1003, u"A utility for testing the read / write speed of any memory card.",
                    Rect::At(8, 47, 224, 32), kCentred),
              Label(1004, u"Compliments of:", Rect::At(8, 80, 224, 16), kStyleCenter),
              Label(kIdMakerName, u"Parlivox Audio", Rect::At(8, 96, 224, 18), kStyleCenter),
              Label(kIdMakerLine,
                    u"Recording tools for handhelds and PCs\n" + std::u16string(kWebAddress) +
                        u"\nTel. +1 555 0142",
                    Rect::At(8, 114, 224, 36), kCentred),
              Button(kIdTest, u"Test", Rect::At(24, 152, 88, 28), kStyleDefault),
              Button(kIdDone, u"Done", Rect::At(128, 152, 88, 28)),
          }};
}

// Captions end at 88 and results start at 96. Neither counts as full width, so both move by the
// same offset and the gap of 8 stays. TestScreen::SetResult uses its Result value directly as a
// control id, so the three result ids must agree with that enum.
DialogTemplate TestDialog() {
  return {kTestDialog,
          u"Flashgauge Testing",
          0,
          0,
          {
              Label(kIdTitle, u"Parlivox Audio", Rect::At(0, 8, 240, 24), kStyleCenter),
              Label(kIdSpaceLine, u"0K free / 0K total", Rect::At(0, 38, 240, 18), kStyleCenter),
              Label(kIdStatus, u"", Rect::At(0, 60, 240, 18), kStyleCenter),
              Label(1032, u"Wrt32bit:", Rect::At(12, 90, 76, 18), kStyleRight),
              Label(kIdWrite32BitResult, u"", Rect::At(96, 90, 140, 18)),
              Label(1033, u"Wrt8KB:", Rect::At(12, 112, 76, 18), kStyleRight),
              Label(kIdWrite8KResult, u"", Rect::At(96, 112, 140, 18)),
              Label(1034, u"Read8KB:", Rect::At(12, 134, 76, 18), kStyleRight),
              Label(kIdRead8KResult, u"", Rect::At(96, 134, 140, 18)),
              Button(kIdTest, u"Test", Rect::At(8, 170, 70, 28), kStyleDefault),
              Button(kIdCustom, u"Custom", Rect::At(85, 170, 70, 28)),
              Button(kIdDone, u"Done", Rect::At(162, 170, 70, 28)),
          }};
}

// Each caption starts 2 pixels below its field and is 2 shorter, so both end at the same height:
// 54 + 20 and 52 + 22 are both 74. The four buttons are 55 wide with gaps of 4 and fill the row
// from 4 to 236, so another one would need a new layout.
DialogTemplate CustomDialog() {
  return {kCustomDialog,
          u"VFS Custom Testing",
          0,
          0,
          {
              Label(kIdTitle, u"Parlivox Audio", Rect::At(0, 4, 240, 24), kStyleCenter),
              Label(kIdSpaceLine, u"0K free / 0K total", Rect::At(0, 30, 240, 18), kStyleCenter),
              Label(1035, u"NumFiles:", Rect::At(8, 54, 84, 20), kStyleRight),
              Edit(kIdNumFiles, u"4", Rect::At(100, 52, 100, 22)),
              Label(1036, u"FileSize:", Rect::At(8, 78, 84, 20), kStyleRight),
              Edit(kIdFileSize, u"100000", Rect::At(100, 76, 100, 22)),
              Label(1037, u"ChunkSize:", Rect::At(8, 102, 84, 20), kStyleRight),
              Edit(kIdChunkSize, u"4096", Rect::At(100, 100, 100, 22)),
              Label(kIdStatus, u"", Rect::At(8, 124, 224, 32), kCentred),
              Button(kIdWrite, u"Write", Rect::At(4, 158, 55, 26), kStyleDefault),
              Button(kIdRead, u"Read", Rect::At(63, 158, 55, 26)),
              Button(kIdDelete, u"Delete", Rect::At(122, 158, 55, 26)),
              Button(kIdDone, u"Done", Rect::At(181, 158, 55, 26)),
          }};
}

// The chunk sizes in this text are the ones StandardTest passes to its primitives, 4 and 8192
// bytes, so a change there needs one here. The template has no button and asks for an OK in the
// title bar with kDialogTitleOk instead. It has no kIdTitle label either, so the title font is not
// used.
DialogTemplate TipsDialog() {
  return {kTipsDialog,
          u"Tips",
          0,
          0,
          {
              Label(1015,
                    u"This program tests the speed in bytes / second of writing and reading "
                    u"files on SD cards.",
                    Rect::At(6, 6, 228, 24), kWrapped),
              Label(1016,
                    u"The 'Test' button performs 3 basic tests. Writing data in 32 bit chunks, "
                    u"writing data in 8KByte chunks, and reading data in 8KByte chunks. PPC "
                    u"seems much more efficient when using larger chunks. All Files are written "
                    u"to the /VFSTiming/ folder on the card.",
                    Rect::At(6, 34, 228, 66), kWrapped),
              Label(1018,
                    u"The 'Delete' Button will delete all the files in the /VFSTiming/ "
                    u"folder. ",
                    Rect::At(6, 104, 228, 24), kWrapped),
              Label(1019,
                    u"The 'Custom' button allows the user to test speeds using programmable "
                    u"parameters.",
                    Rect::At(6, 132, 228, 24), kWrapped),
              Label(1055,
                    u"We recommend running Flashgauge 4 times and comparing the results. The test "
                    u"results vary with some Card / Hardware combinations.",
                    Rect::At(6, 160, 228, 36), kWrapped),
          },
          kSmallFont,
          kDialogTitleOk};
}

// The OK button carries kCommandOk, which FlashgaugeDialog does not handle itself but leaves to
// Dialog. Font{} is passed only so that the flags behind it can be given.
DialogTemplate AboutDialog() {
  return {kAboutDialog,
          u"VFS Card Timing Tests",
          0,
          0,
          {
              Label(kIdTitle, u"Flashgauge", Rect::At(0, 12, 240, 24), kStyleCenter),
              Label(1011, u"Version 1.0", Rect::At(0, 40, 240, 18), kStyleCenter),
              Label(1012, u"Test VFS File Operation Speed on various memory cards.",
                    Rect::At(12, 64, 216, 34), kCentred),
              Label(1013, kInvitation, Rect::At(12, 104, 216, 50), kCentred),
              Button(kCommandOk, u"OK", Rect::At(80, 164, 80, 28), kStyleDefault),
          },
          Font{},
          kDialogTitleOk};
}

// Like TipsDialog, this one has no button of its own and relies on the OK in the title bar.
DialogTemplate ResultsDialog() {
  return {kResultsDialog,
          u"Post Results",
          0,
          0,
          {
              Label(kIdTitle, u"Post Test Results", Rect::At(0, 12, 240, 24), kStyleCenter),
              Label(1021, u"Educate yourself on SD Cards", Rect::At(0, 44, 240, 18), kStyleCenter),
              Label(1022, kInvitation, Rect::At(12, 72, 216, 50), kCentred),
          },
          Font{},
          kDialogTitleOk};
}

// "Done" has the id kCommandOk here, not kIdDone as on the test screens, because a plain
// FlashgaugeDialog has no case for kIdDone. Unlike TipsDialog, this template does not ask for a
// title bar OK.
DialogTemplate CustomTipsDialog() {
  return {kCustomTipsDialog,
          u"Tips",
          0,
          0,
          {
              Label(1056, u"NumFiles is how many test files to create, 1 thru 255.",
                    Rect::At(6, 6, 228, 24), kWrapped),
              Label(1057,
                    u"FileSize is the minimum size to make each test file. Since data is always "
                    u"written in ChunkSize blocks the actual file size may be bigger than "
                    u"FileSize.",
                    Rect::At(6, 34, 228, 48), kWrapped),
              Label(1058,
                    u"ChunkSize is the size used in calling VFSFileWrite() or "
                    u"VFSFileRead().",
                    Rect::At(6, 86, 228, 24), kWrapped),
              Label(1059, u"Delete deletes all the files in the /VFSTiming/ folder.",
                    Rect::At(6, 114, 228, 24), kWrapped),
              Button(kCommandOk, u"Done", Rect::At(80, 150, 80, 28), kStyleDefault),
          },
          kSmallFont};
}

Resources MakeResources() {
  Resources r;
  r.programName = u"Flashgauge";
  r.dialogs = {MainDialog(),  TestDialog(),    CustomDialog(),    TipsDialog(),
               AboutDialog(), ResultsDialog(), CustomTipsDialog()};
  // An entry on the bar carries 0 where the entries of its list carry a command. Each command
  // needs a case in the OnCommand of the screen that shows the menu; MainScreen, for one, passes
  // ids it does not know to the base class.
  r.menus = {
      {kMainMenu,
       {{u"Options",
         0,
         0,
         {{u"Custom Tests", kCommandCustomTests},
          {u"Help", kCommandHelp},
          {u"About Flashgauge", kCommandAbout}}}}},
      {kCustomMenu,
       {{u"Custom", 0, 0, {{u"Help", kCommandCustomHelp}, {u"About Flashgauge", kCommandAbout}}}}},
  };
  // The drawing functions are stored here, not called.
  r.bitmaps = {{kIconBitmap, DrawIcon}, {kBannerBitmap, DrawBanner}};
  return r;
}

}  // namespace

Resources FlashgaugeResources() { return MakeResources(); }

}  // namespace plx::flashgauge
