// What the file and folder operations ask of the home screen: its recording list, its
// folder box, the value the dialogs take their folder from, and the dialogs themselves.
// The home screen implements it with its controls; tests with a recorder.
// User-interface thread.
#pragma once

#include <string>

#include "platform/msgbox.h"

namespace plx {

class FileOperationsScreen {
 public:
  virtual ~FileOperationsScreen() = default;

  // The owner of every message box of the operations.
  virtual WindowHandle HomeWindow() const = 0;

  // The recording list: the selected row (negative for none), the rows (folders count),
  // a row's text (its file or folder name).
  virtual int SelectedRow() const = 0;
  virtual int RowCount() const = 0;
  virtual std::u16string RowText(int row) const = 0;
  // The folder the list shows, ending in a backslash.
  virtual std::u16string CurrentFolder() const = 0;
  // Fills the list anew from the current folder (which drops the stored alarms of
  // recordings that are gone), makes a row current, gives the list the focus.
  virtual void FillRecordingList() = 0;
  virtual void SetCurrentRow(int row) = 0;
  virtual void FocusList() = 0;

  // A synthetic tap on the home window, which leaves menu mode; the home window full
  // screen again after a dialog.
  virtual void SendTap() = 0;
  virtual void MakeFullScreen() = 0;

  // The folder box: the text of its selected item; the folder list built anew; the item of
  // the folder with that path and name selected.
  virtual std::u16string FolderBoxSelection() const = 0;
  virtual void BuildFolderList() = 0;
  virtual void SelectCurrentFolderInBox(const std::u16string& folder,
                                        const std::u16string& name) = 0;

  // The folder the Rename, Move File, Create Folder and File Information screens take.
  virtual void SetActiveFolder(const std::u16string& folder) = 0;

  // The modal dialogs; each returns kIdOk or kIdCancel. Rename leaves in *name the name
  // the recording has afterwards; Move File leaves in *destination the folder it moved
  // the recording to (on OK).
  virtual int RunRenameDialog(const std::u16string& oldName, std::u16string* name) = 0;
  virtual int RunMoveFileDialog(const std::u16string& fileName, std::u16string* destination) = 0;
  virtual int RunCreateFolderDialog() = 0;
  virtual void RunFileInformationDialog(const std::u16string& fileName) = 0;
};

}  // namespace plx
