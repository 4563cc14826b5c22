// Resource and control numbers of the file dialogs and the File Information screen.
#pragma once

namespace plx {

inline constexpr int kRenameDialogId = 409;
inline constexpr int kCreateFolderDialogId = 410;
inline constexpr int kFileInformationDialogId = 422;
inline constexpr int kMoveFileDialogId = 440;

inline constexpr int kStripControl = 174;     // the blue strip across the top
inline constexpr int kNameControl = 104;      // old name, source folder, file name
inline constexpr int kUpperLabel = 1103;      // "Old Filename:", "From:"
inline constexpr int kLowerLabel = 1104;      // "New Filename:", " To:", "New folder name:"
inline constexpr int kNameEdit = 1102;        // Rename and Move File
inline constexpr int kFolderNameEdit = 1114;  // Create Folder
inline constexpr int kOkButton = 1098;
inline constexpr int kCancelButton = 1003;
inline constexpr int kClearButton = 175;
inline constexpr int kHelpButton = 1015;
inline constexpr int kSizeLineControl = 1141;  // File Information
inline constexpr int kFormatLineControl = 1142;

}  // namespace plx
