/*
 * Opens the File Information screen for the selected recording, or a message box when no row is
 * selected or the row is no existing file. Either way it then restores full screen, leaves menu
 * mode and focuses the list.
 */
#include "recorder/home/file_information.h"

#include "recorder/home/file_messages.h"
#include "recorder/home/recording_files.h"

namespace plx {

void ShowFileInformation(const Platform& platform, FileOperationsScreen& screen) {
  const int row = screen.SelectedRow();
  const std::u16string name = row < 0 ? std::u16string() : screen.RowText(row);
  if (row < 0 || !IsExistingFile(*platform.fs, screen.CurrentFolder() + name)) {
    platform.messageBoxes->Show(screen.HomeWindow(), kFirstSelectFileText, kFileManagementCaption,
                                kMbOk);
  } else {
    // Set before the dialog runs, because the dialog takes its folder from here and is given only
    // the name.
    screen.SetActiveFolder(screen.CurrentFolder());
    screen.RunFileInformationDialog(name);
  }
  screen.MakeFullScreen();
  screen.SendTap();
  screen.FocusList();
}

}  // namespace plx
