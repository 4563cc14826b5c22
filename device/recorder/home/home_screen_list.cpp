// The home screen's recording list and boxes as the storage logic, the list logic and the
// file operations see them.
#include <chrono>
#include <thread>

#include "platform/ui.h"
#include "recorder/home/home_screen.h"
#include "recorder/home/home_screen_ids.h"
#include "recorder/shell/recorder_run.h"

namespace plx {

using namespace home;

namespace {
Color ToColor(ListColor c) { return Rgb(c.r, c.g, c.b); }
}  // namespace

// RecordingListView

void HomeScreen::RowsChanged() {
  // Row i of the control must stay row i of list_->rows(), because drawing, selection and RowText
  // all use the same index. The control is therefore emptied and refilled whenever the rows are
  // sorted anew.
  auto* view = ItemAs<ListView>(kList);
  if (view == nullptr) return;
  view->Clear();
  const auto& rows = list_->rows();
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    view->InsertRow(row, rows[row].name);
    view->SetCell(row, 1, rows[row].sizeText);
    view->SetCell(row, 2, rows[row].dateText);
  }
  // Both limits matter: ColumnWidth answers an unknown column with the name column's width.
  for (int column = 0; column < view->ColumnCount() && column < kColumnCount; ++column) {
    view->SetColumnWidth(column, list_->ColumnWidth(column));
    const int mark = list_->SortMark(column);
    // A negative mark means the list is not sorted by this column, and the empty image takes away
    // any earlier arrow.
    view->SetHeaderImage(
        column, mark < 0 ? Image() : ui().LoadBitmap(mark == 0 ? kSortUpBitmap : kSortDownBitmap));
  }
}

void HomeScreen::RedrawAll() {
  if (Control* c = Item(kList)) c->Invalidate();
}

// The row number is ignored and the whole list is invalidated, so moving the current row by one
// asks for this twice.
void HomeScreen::RedrawRow(int) { RedrawAll(); }

void HomeScreen::ShowCurrentRow(int row) {
  auto* view = ItemAs<ListView>(kList);
  if (view == nullptr) return;
  view->Select(row);
  view->SetSelectionMark(row);
  // Scrolling is left alone once the user has scrolled by hand. RecordingList clears that flag
  // before it calls here, so setting or moving the current row does bring it into view.
  if (!list_->userScrolled()) view->EnsureVisible(row);
}

void HomeScreen::Focus() { FocusItem(kList); }

void HomeScreen::OnDrawItem(const DrawItem& item, Painter& painter) {
  if (item.controlId == kList) {
    // A paint request can name a row the list does not hold; nothing is drawn for it.
    if (item.item < 0 || item.item >= static_cast<int>(list_->rows().size())) return;
    const RecordingRow& row = list_->rows()[item.item];
    // DrawRow is more than a query: with rows present but no current row, it makes row 0 current.
    const RowLook look = list_->DrawRow(item.item);
    painter.FillRect(item.rect, ToColor(look.background));
    const Image icon =
        ui().LoadBitmap(look.image == kFolderImage ? kFolderRowBitmap : kRecordingRowBitmap);
    const int iconTop = item.rect.top + (item.rect.Height() - icon.height) / 2;
    // Magenta pixels of the icon are left out, so the row's background, highlighted or not, shows
    // through.
    painter.DrawImageTransparent(
        icon, Rect::At(item.rect.left + 2, iconTop, icon.width, icon.height), Rgb(255, 0, 255));
    Font font{u"DejaVu Sans", 11};
    const Color text = ToColor(look.text);
    int left = item.rect.left;
    // The cells are painted from the list's own widths, not the control's, so the two must agree
    // for the text to stand under its header.
    const int widths[] = {list_->ColumnWidth(0), list_->ColumnWidth(1), list_->ColumnWidth(2)};
    // The 18 pixels leave room for the icon, which starts 2 pixels in.
    painter.DrawText(row.name,
                     Rect{left + 18, item.rect.top, left + widths[0] - 2, item.rect.bottom}, font,
                     text, kTextLeft | kTextVCenter | kTextEllipsis);
    left += widths[0];
    painter.DrawText(row.sizeText,
                     Rect{left, item.rect.top, left + widths[1] - 4, item.rect.bottom}, font, text,
                     kTextRight | kTextVCenter);
    left += widths[1];
    painter.DrawText(row.dateText,
                     Rect{left + 2, item.rect.top, left + widths[2], item.rect.bottom}, font, text,
                     kTextLeft | kTextVCenter | kTextEllipsis);
    return;
  }
  HardwareButton button;
  // The order of the tests matters: button has no value until ButtonOfTapArea returns true.
  if (!ButtonOfTapArea(item.controlId, &button) || app_ == nullptr) return;
  // A tap area: the icon of its Home-mode function on the keypad graphic.
  const Rect& area = layout_.tapAreas[Index(button)];
  const Image& background = app_->keypadBackground();
  if (!background.empty()) {
    // The area is in window coordinates and the bitmap starts at the keypad's corner, so the
    // corner is subtracted. Button1's area at y 272 on a 320-high screen, with the keypad's top at
    // 294 - kKeypadHeight, reads from bitmap row kKeypadHeight - 22.
    const Rect source{area.left - layout_.keypad.left, area.top - layout_.keypad.top,
                      area.right - layout_.keypad.left, area.bottom - layout_.keypad.top};
    painter.DrawImagePart(background, source, item.rect);
  }
  const KeypadIconEntry& entry = tapIcons_[Index(button)];
  const Image& image = item.pressed ? entry.pressedImage : entry.normalImage;
  // Must come before the scaling, which divides by the image's size. The keypad background is
  // already painted by now, so a button without an icon still looks like part of the keypad.
  if (image.empty()) return;
  // The icon keeps its proportions inside the area.
  int height = item.rect.Height();
  // Fits the height first, then the width if that is too wide. A 40 x 20 icon in a 30 x 18 area
  // becomes 36 x 18, is too wide, and ends as 30 x 15.
  int width = height * image.width / image.height;
  if (width > item.rect.Width()) {
    width = item.rect.Width();
    height = width * image.height / image.width;
  }
  const Rect dest = Rect::At(item.rect.left + (item.rect.Width() - width) / 2,
                             item.rect.top + (item.rect.Height() - height) / 2, width, height);
  painter.DrawImage(image, dest);
  // Drawn last so that the frame lies over the icon's edge.
  if (item.pressed) painter.FrameRect(dest, Rgb(30, 80, 200), 2);
}

// StorageScreen

int HomeScreen::StorageSelection() const {
  auto* box = ItemAs<DropDown>(kStorageBox);
  // Without the control the answer is -1, the same as a list view's missing selection in
  // SelectedRow.
  return box ? box->Selection() : -1;
}

void HomeScreen::SelectStorage(int item) {
  if (auto* box = ItemAs<DropDown>(kStorageBox)) box->SetSelection(item);
}

void HomeScreen::FillFolderBox(const std::vector<std::u16string>& items) {
  auto* box = ItemAs<DropDown>(kFolderBox);
  if (box == nullptr) return;
  box->Clear();
  for (const std::u16string& item : items) box->AddItem(item);
}

void HomeScreen::SelectFolderItem(int item) {
  if (auto* box = ItemAs<DropDown>(kFolderBox)) box->SetSelection(item);
}

// Fills from the folder the storage logic passes in; the overload without an argument takes the
// folder from folders_.
void HomeScreen::FillRecordingList(const std::u16string& folder) {
  list_->FillRecordingList(folder);
}

void HomeScreen::FocusRecordingList() { FocusList(); }

void HomeScreen::CreateFolder() { fileOperations_->CreateFolderCommand(); }

void HomeScreen::DeleteFolder() { fileOperations_->DeleteFolderCommand(); }

// The kind of beep asked for makes no difference here.
void HomeScreen::Beep(BeepSound) { ui().MessageBeep(); }

// Blocks the calling thread, so the window neither repaints nor takes input for that time when
// called on the user-interface thread.
void HomeScreen::Pause(unsigned milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// FileOperationsScreen

int HomeScreen::SelectedRow() const {
  // This is the control's own selection, not the list logic's current row; ShowCurrentRow brings
  // the control's into line.
  auto* view = ItemAs<ListView>(kList);
  return view ? view->Selection() : -1;
}

int HomeScreen::RowCount() const { return static_cast<int>(list_->rows().size()); }

std::u16string HomeScreen::RowText(int row) const {
  // Accepts the -1 of SelectedRow and returns an empty name for it.
  if (row < 0 || row >= RowCount()) return {};
  return list_->rows()[row].name;
}

void HomeScreen::FillRecordingList() { list_->FillRecordingList(folders_->currentFolder()); }

void HomeScreen::SetCurrentRow(int row) { list_->SetCurrentRow(row); }

void HomeScreen::FocusList() { FocusItem(kList); }

std::u16string HomeScreen::FolderBoxSelection() const {
  auto* box = ItemAs<DropDown>(kFolderBox);
  return box ? box->Text() : std::u16string();
}

void HomeScreen::BuildFolderList() { folders_->BuildFolderList(); }

void HomeScreen::SelectCurrentFolderInBox(const std::u16string& folder,
                                          const std::u16string& name) {
  folders_->SelectCurrentFolderInBox(folder, name);
}

int HomeScreen::RunRenameDialog(const std::u16string& oldName, std::u16string* name) {
  // With no hook connected the dialog counts as cancelled, so callers need no separate case and
  // *name stays as it was. The move and create dialogs follow the same rule.
  return hooks.runRename ? hooks.runRename(*this, activeFolder_, oldName, name) : kIdCancel;
}

int HomeScreen::RunMoveFileDialog(const std::u16string& fileName, std::u16string* destination) {
  return hooks.runMoveFile ? hooks.runMoveFile(*this, activeFolder_, fileName, destination)
                           : kIdCancel;
}

int HomeScreen::RunCreateFolderDialog() {
  return hooks.runCreateFolder ? hooks.runCreateFolder(*this, activeFolder_) : kIdCancel;
}

void HomeScreen::RunFileInformationDialog(const std::u16string& fileName) {
  if (hooks.runFileInformation) hooks.runFileInformation(*this, activeFolder_, fileName);
}

}  // namespace plx
