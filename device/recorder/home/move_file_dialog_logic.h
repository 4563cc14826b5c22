// The Move File dialog: moves one recording from its folder to a folder the user types.
// The move never replaces a file and creates no folder; a failed move leaves the
// recording where it was.
#pragma once

#include <string>

#include "recorder/home/name_dialog_logic.h"

namespace plx {

// The edit field takes at most this many characters.
inline constexpr int kMoveDestinationMaxLength = 100;

class MoveFileDialogLogic : public NameDialogLogic {
 public:
  // sourceFolder ends in a backslash; fs, messageBoxes and view outlive this object.
  MoveFileDialogLogic(FileSystem* fs, MessageBoxes* messageBoxes, NameDialogView* view,
                      std::u16string sourceFolder, std::u16string fileName);

  void Ok();
  void Cancel();
  using NameDialogLogic::Help;

  // Shown as "From:".
  const std::u16string& sourceFolder() const { return sourceFolder_; }
  // After OK: the folder the recording now lies in, ending in a backslash.
  const std::u16string& destination() const { return destination_; }

 private:
  std::u16string sourceFolder_;
  std::u16string fileName_;
  std::u16string destination_;
};

}  // namespace plx
