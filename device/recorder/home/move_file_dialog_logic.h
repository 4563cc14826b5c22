// The Move File dialog: moves one recording from its folder to a folder the user types.
// The move never replaces a file and creates no folder; a failed move leaves the
// recording where it was.
#pragma once

#include <string>

#include "platform/fs.h"
#include "platform/msgbox.h"
#include "recorder/home/name_dialog_view.h"

namespace plx {

// The edit field takes at most this many characters.
inline constexpr int kMoveDestinationMaxLength = 100;

class MoveFileDialogLogic {
 public:
  // sourceFolder ends in a backslash; fs, messageBoxes and view outlive this object.
  MoveFileDialogLogic(FileSystem* fs, MessageBoxes* messageBoxes, NameDialogView* view,
                      std::u16string sourceFolder, std::u16string fileName);

  void Open();
  void Ok();
  void Cancel();
  void Clear();
  void Help();

  // Shown as "From:".
  const std::u16string& sourceFolder() const { return sourceFolder_; }
  // After OK: the folder the recording now lies in, ending in a backslash.
  const std::u16string& destination() const { return destination_; }

 private:
  void Warn(const char16_t* text);

  FileSystem* fs_;
  MessageBoxes* messageBoxes_;
  NameDialogView* view_;
  std::u16string sourceFolder_;
  std::u16string fileName_;
  std::u16string destination_;
};

}  // namespace plx
