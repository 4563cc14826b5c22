// The texts and captions of the file and folder operations, as the user sees them.
#pragma once

namespace plx {

inline constexpr char16_t kFileManagementCaption[] = u"File Management";
// Used for a move without a selected file and for a folder that is not empty. The protected
// folder's message has the warning icon too, but under the File Management caption.
inline constexpr char16_t kWarningCaption[] = u"Warning";

// Delete File, File Information (with the blank at the end) and Rename (without it).
inline constexpr char16_t kFirstSelectFileText[] = u"First select the file. ";
inline constexpr char16_t kRenameFirstSelectFileText[] = u"First select the file.";
inline constexpr char16_t kSelectFileText[] = u"Select File !";
inline constexpr char16_t kMoveFirstSelectFileText[] = u"First Select a File!";
// The file name is appended after the line break; DeleteSelected adds a question mark as well,
// DeleteFileCommand does not.
inline constexpr char16_t kDeleteFileQuestion[] = u"Delete file \r\n";
inline constexpr char16_t kNoFilesText[] = u"No files in this folder";
// Asked as soon as the list has a row. Folder rows count, so a folder that holds only folders gets
// this question and not kNoFilesText.
inline constexpr char16_t kDeleteAllQuestion[] = u"Delete All files in this folder";

inline constexpr char16_t kEnterNewFileNameText[] = u"Please Enter new filename and try again";
// Lists the same nine characters that HasReservedFileNameCharacter tests; a change to one needs
// the other changed too.
inline constexpr char16_t kFileNameCharactersText[] =
    u"File name can not contain any of the following characters:\n \\ / : * ? \" < > | ";
inline constexpr char16_t kFileNameExistsText[] = u"File name already exist!";
inline constexpr char16_t kEnterValidPathText[] = u"Please Enter valid Path";

inline constexpr char16_t kEnterFolderNameText[] = u"Please Enter foldername and try again";
// The file name set plus the dot, as in HasReservedFolderNameCharacter.
inline constexpr char16_t kFolderNameCharactersText[] =
    u"Folder name can not contain any of the following characters:\n \\ / : * ? \" < > | . ";
inline constexpr char16_t kFolderNameExistsText[] = u"Folder name already exist!";

inline constexpr char16_t kFirstSelectFolderText[] = u"First select the folder. ";
inline constexpr char16_t kFolderNotEmptyText[] = u"Folder is not Empty";
inline constexpr char16_t kRecordFolderProtectedText[] =
    u"Cannot Delete Record Folder,Parlivox specific";
inline constexpr char16_t kDeleteFolderQuestion[] = u"Delete Folder \r\n";

}  // namespace plx
