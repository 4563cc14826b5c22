// The Rename, Move File and Create Folder dialogs and the File Information screen on the
// window layer: each shows its template's controls and leaves the decisions to its logic.
// User-interface thread.
#pragma once

#include <functional>
#include <string>

#include "platform/fs.h"
#include "platform/msgbox.h"
#include "platform/shell.h"
#include "platform/ui.h"

namespace plx {

// What the dialogs need from the home screen. shell may be null (no input panel).
struct FileDialogContext {
  FileSystem* fs = nullptr;
  MessageBoxes* messageBoxes = nullptr;
  Shell* shell = nullptr;
  // The window the dialogs are shown over and whose message boxes they show.
  Window* home = nullptr;
  // Opens the help and tutorial screen in its help form.
  std::function<void()> showHelp;
  // Height of the keypad graphic at the bottom of the screen, in pixels.
  int keypadHeight = 0;
};

// Each returns kIdOk or kIdCancel (-1 when the template is missing). folder ends in a
// backslash.
// *name: the name the recording has afterwards.
int RunRenameDialog(Ui& ui, const FileDialogContext& context, const std::u16string& folder,
                    const std::u16string& oldName, std::u16string* name);
// *destination: the folder the recording now lies in (on OK).
int RunMoveFileDialog(Ui& ui, const FileDialogContext& context, const std::u16string& folder,
                      const std::u16string& fileName, std::u16string* destination);
int RunCreateFolderDialog(Ui& ui, const FileDialogContext& context, const std::u16string& folder);
// The File Information screen of folder + fileName.
void RunFileInformationDialog(Ui& ui, const FileDialogContext& context,
                              const std::u16string& folder, const std::u16string& fileName);

}  // namespace plx
