/*
 * Builds the four file dialog templates for one screen size. Rename and Move File come from the
 * same NameDialog layout and differ in number and texts, while Create Folder and File Information
 * have layouts of their own. Control numbers are reused across the templates, so the dialog code
 * can style and fill them by the same ids; names and sizes left empty here are filled in when a
 * dialog opens.
 */
#include "recorder/home/file_dialog_templates.h"

#include "recorder/home/file_dialog_ids.h"
#include "recorder/home/file_information_texts.h"

namespace plx {
namespace {

constexpr int kDialogFontPoints = 9;

// The height is given in points and converted, so it follows PointsToPixels; the face depends on
// the screen shape.
Font DialogFont(const DeviceInfo& screen) {
  Font font;
  font.face = IsSquareScreen(screen) ? u"Arial" : u"MS Shell Dlg";
  font.height = PointsToPixels(kDialogFontPoints);
  return font;
}

ControlTemplate Label(int id, std::u16string text, Rect rect) {
  return {ControlKind::kLabel, id, std::move(text), rect, 0};
}

ControlTemplate Button(int id, std::u16string text, Rect rect) {
  return {ControlKind::kButton, id, std::move(text), rect, 0};
}

// The strip, the two labels with the name and the edit field, the button row, help.
DialogTemplate NameDialog(int id, const DeviceInfo& screen, const char16_t* strip,
                          const char16_t* upper, const char16_t* lower) {
  const int width = screen.screenWidth;
  DialogTemplate t;
  t.id = id;
  t.caption = strip;
  t.font = DialogFont(screen);
  // Rows are fixed from the top, so the layout does not depend on the screen's height. The three
  // buttons span 5 to 69, 77 to 141 and 149 to 213, which fits a width of 240. The help button
  // lies over the right end of the strip, from 216 to 238 on that width.
  t.controls = {
      Label(kStripControl, strip, Rect::At(0, 0, width, 22)),
      Button(kHelpButton, u"?", Rect::At(width - 24, 1, 22, 20)),
      Label(kUpperLabel, upper, Rect::At(5, 30, width - 10, 18)),
      Label(kNameControl, u"", Rect::At(5, 50, width - 10, 18)),
      Label(kLowerLabel, lower, Rect::At(5, 76, width - 10, 18)),
      {ControlKind::kEdit, kNameEdit, u"", Rect::At(5, 96, width - 10, 22), kStyleBorder},
      Button(kOkButton, u"OK", Rect::At(5, 128, 64, 26)),
      Button(kCancelButton, u"Cancel", Rect::At(77, 128, 64, 26)),
      Button(kClearButton, u"Clr", Rect::At(149, 128, 64, 26)),
  };
  return t;
}

DialogTemplate CreateFolderTemplate(const DeviceInfo& screen) {
  const int width = screen.screenWidth;
  // The buttons start at this line and the label and edit field sit above it. A height of 320
  // gives 147: label at 91, field from 111 to 133, buttons from 147 to 173.
  const int middle = (screen.screenHeight - 26) / 2;
  DialogTemplate t;
  t.id = kCreateFolderDialogId;
  t.caption = u"Create Folder";
  t.font = DialogFont(screen);
  // There is no upper label, name label or help button here, so code shared with the other name
  // dialogs must accept that those items are absent.
  t.controls = {
      Label(kStripControl, u"Create Folder", Rect::At(0, 0, width, 22)),
      Label(kLowerLabel, u"New folder name:", Rect::At(5, middle - 56, width - 10, 18)),
      {ControlKind::kEdit, kFolderNameEdit, u"", Rect::At(5, middle - 36, width - 10, 22),
       kStyleBorder},
      Button(kOkButton, u"OK", Rect::At(5, middle, 64, 26)),
      Button(kCancelButton, u"Cancel", Rect::At(77, middle, 64, 26)),
      Button(kClearButton, u"Clr", Rect::At(149, middle, 64, 26)),
  };
  return t;
}

DialogTemplate FileInformationTemplate(const DeviceInfo& screen) {
  const int width = screen.screenWidth;
  // The name label gives up width for its left margin and always ends 5 pixels from the right
  // edge: 15 + 300 on a 320 wide square screen, 5 + 230 on a 240 wide one.
  const int nameLeft = IsSquareScreen(screen) ? 15 : 5;
  DialogTemplate t;
  t.id = kFileInformationDialogId;
  t.caption = u"File Information";
  t.font = DialogFont(screen);
  t.style = kDialogTitleOk;
  // The OK button is made once the screen is shown, above the keypad graphic.
  t.controls = {
      Label(kStripControl, u"File Information", Rect::At(0, 0, width, 22)),
      Label(kNameControl, u"", Rect::At(nameLeft, 34, width - nameLeft - 5, 20)),
      Label(kSizeLineControl, u"", Rect::At(5, 60, width - 10, 18)),
      Label(kFormatLineControl, kUnknownFormatLine, Rect::At(5, 80, width - 10, 18)),
  };
  return t;
}

}  // namespace

// Only an exact 320 x 320 counts; the dialogs' label fonts depend on this test too.
bool IsSquareScreen(const DeviceInfo& screen) {
  return screen.screenWidth == 320 && screen.screenHeight == 320;
}

std::vector<DialogTemplate> FileDialogTemplates(const DeviceInfo& screen) {
  return {
      NameDialog(kRenameDialogId, screen, u"Rename File", u"Old Filename:", u"New Filename:"),
      NameDialog(kMoveFileDialogId, screen, u"Move File", u"From:", u" To:"),
      CreateFolderTemplate(screen),
      FileInformationTemplate(screen),
  };
}

}  // namespace plx
