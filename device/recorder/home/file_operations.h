// The home screen's file and folder operations: delete, delete all, rename, move, create
// and delete folders. Each checks the selection, asks where it must, changes the file
// system, refreshes the list and the folder box, and lets the alarm of a recording follow
// it. User-interface thread.
#pragma once

#include <string>

#include "platform/context.h"
#include "recorder/home/file_operations_screen.h"
#include "recorder/home/recording_alarms.h"

namespace plx {

class FileOperations {
 public:
  // platform gives the file system and the message boxes; all three outlive this object.
  FileOperations(const Platform& platform, FileOperationsScreen* screen, RecordingAlarms* alarms);

  // File menu "Delete File".
  void DeleteFileCommand();
  // The Delete button and function: a file or, on a folder row, DeleteFolderCommand.
  void DeleteSelected();
  // File menu "Delete All Files": every recording of the current folder itself.
  void DeleteAllFiles();
  // File menu and function "Rename File".
  void RenameFile();
  // File menu "Move File".
  void MoveFile();
  // File menu and folder box "Create Folder".
  void CreateFolderCommand();
  // File menu and folder box "Delete Folder", and DeleteSelected on a folder row.
  void DeleteFolderCommand();

 private:
  // The current folder + the selected row's text; empty without a selection.
  std::u16string SelectedPath() const;
  std::u16string SelectedName() const;
  // Deletes the recording of row and refreshes the list around it.
  void DeleteRecordingOfRow(int row, const std::u16string& path);
  // After a row went: the list filled anew with the same index current, or the new last.
  void FillKeepingRow(int row);
  // The folder box built anew with the item that was selected selected again.
  void RebuildFolderBox();
  int Ask(const std::u16string& text);
  void Tell(const char16_t* text, const char16_t* caption, unsigned icon = 0);

  FileSystem* fs_;
  MessageBoxes* messageBoxes_;
  FileOperationsScreen* screen_;
  RecordingAlarms* alarms_;
};

}  // namespace plx
