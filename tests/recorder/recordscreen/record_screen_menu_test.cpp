// The record/playback screen's menu: Rename File through the shared Rename dialog's rules
// on the open recording, and Audio Info on the recording the screen has open.
#include <gtest/gtest.h>

#include <algorithm>

#include "record_screen_fixture.h"
#include "recorder/home/rename_dialog_logic.h"

namespace plx::testing {
namespace {

using M = ScreenMode;

// Checks that Rename File and Audio Info act on the recording the screen has open, and that a
// rename reaches the storage, the name field, the next pass and the rename notice alike. The
// fixture plugs the real RenameDialogLogic into the renameFile_ callback and feeds it the texts in
// typed_, while the other callbacks only log their arguments. Each test therefore fills typed_
// first, opens the screen, then chooses from the menu. The expected messages are written in the
// "caption|text" form of Messages().
constexpr char kCharacters[] =
    "Warning|File name can not contain any of the following characters:\n \\ / : * ? \" < > | ";
constexpr char kExists[] = "Warning|File name already exist!";
constexpr char kEmpty[] = "Warning|Please Enter new filename and try again";

// The Rename dialog as a user works it: each text typed into the edit field and OK
// pressed, Cancel when the dialog is still open after the last.
class TypingNameDialog : public NameDialogView {
 public:
  WindowHandle MessageOwner() const override { return 0; }
  std::u16string EditText() const override { return edit; }
  void SetEditText(const std::u16string& text) override { edit = text; }
  void FocusEdit() override {}
  // A result of 0 stands for a dialog still open, which is how the typing loop knows whether OK
  // was accepted.
  void End(int r) override { result = r; }
  void ShowHelp() override {}

  std::u16string edit;
  int result = 0;
};

// A recording whose data bytes count up, so that its bytes tell it from any other.
std::vector<std::uint8_t> DistinctRecording() {
  // The header stays valid and only the data changes. Each byte is the low 8 bits of its index, so
  // index 300 holds 300 - 256 = 44.
  std::vector<std::uint8_t> bytes = PcmRecording(2);
  for (std::size_t i = kPcmHeaderSize; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(i);
  return bytes;
}

class RecordScreenMenuTest : public RecordScreenTest {
 protected:
  void SetUp() override {
    RecordScreenTest::SetUp();
    renameFile_ = [this](const std::u16string& folder, const std::u16string& name) {
      // Counted on entry, so a dialog that ends in Cancel counts too.
      ++renameDialogs_;
      TypingNameDialog dialog;
      RenameDialogLogic logic(fs_.get(), &boxes_, &dialog, folder, name);
      logic.Open();
      // With "", "a:b" and "notes", the first two are refused with a message and leave the dialog
      // open, and the third closes it. The texts are not used up, so another dialog in the same
      // test types them again.
      for (const std::string& text : typed_) {
        if (dialog.result != 0) break;
        dialog.edit = W(text);
        logic.Ok();
      }
      if (dialog.result == 0) logic.Cancel();
      // The screen learns the outcome only from this name; after a Cancel the tests expect it to
      // be the old one.
      return logic.name();
    };
    fileRenamed_ = [this](const std::u16string& folder, const std::u16string& from,
                          const std::u16string& to) {
      renames_.push_back(N(folder) + "|" + N(from) + "|" + N(to));
    };
    showFileInformation_ = [this](const std::u16string& folder, const std::u16string& name) {
      information_.push_back(N(folder) + N(name));
    };
  }

  // Takes the whole way through the menu button, the view's answer and the command, so
  // view_.menuEnabled is filled in as well.
  void ChooseFromMenu(int command) {
    view_.menuChoice = command;
    screen_->OnMenuButton();
  }
  // Sorted because a directory iterator gives no fixed order.
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(HostPath(kFolder, "")))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A file that cannot be opened gives an empty vector, so comparing with a real recording fails
  // rather than passes.
  std::vector<std::uint8_t> Bytes(const std::string& name) const {
    std::ifstream in(HostPath(kFolder, name), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  std::vector<std::string> typed_;
  int renameDialogs_ = 0;
  std::vector<std::string> renames_;
  std::vector<std::string> information_;
};

struct RenameCase {
  std::vector<std::string> typed;  // each followed by OK
  std::vector<std::string> messages;
  const char* fileName;  // the recording's name afterwards
};

// The rows cover a name without extension, one whose own ".wav" is kept in its case, and one whose
// dot is not an extension, so "a.b" becomes "a.b.WAV". The rest are refusals, with and without a
// good name after them.
TEST_F(RecordScreenMenuTest, RenameFileMovesTheOpenRecordingUnderTheDialogsRules) {
  const RenameCase cases[] = {
      {{"dictation"}, {}, "dictation.WAV"},
      {{"lecture.wav"}, {}, "lecture.wav"},
      {{"a.b"}, {}, "a.b.WAV"},
      {{"a:b"}, {kCharacters}, "memo.WAV"},
      {{"", "a:b", "notes"}, {kEmpty, kCharacters}, "notes.WAV"},
      {{"taken"}, {kExists}, "memo.WAV"},
  };
  const std::vector<std::uint8_t> memo = DistinctRecording();
  for (const RenameCase& c : cases) {
    const std::string trace = c.typed.back();
    stdfs::remove_all(HostPath(kFolder, ""));
    stdfs::create_directories(HostPath(kFolder, ""));
    PutFile("memo.WAV", memo);
    // One second long against memo's two, so the byte checks below would notice either file taking
    // the other's place.
    PutFile("taken.WAV", PcmRecording(1));
    boxes_.Clear();
    renames_.clear();
    typed_ = c.typed;
    OpenScreen(M::Idle, "memo.WAV", true, kRecPlusRecorded);

    ChooseFromMenu(kMenuRenameFile);

    EXPECT_TRUE(view_.menuEnabled) << trace;
    EXPECT_EQ(Messages(), c.messages) << trace;
    // Exactly two files may remain: neither the old name nor a stray copy is left behind.
    std::vector<std::string> want = {c.fileName, "taken.WAV"};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(FolderNames(), want) << trace;
    EXPECT_EQ(Bytes(c.fileName), memo) << trace;
    EXPECT_EQ(Bytes("taken.WAV"), PcmRecording(1)) << trace;
    EXPECT_EQ(N(screen_->currentFileName()), c.fileName) << trace;
    EXPECT_EQ(view_.TextOf(kNameField), c.fileName) << trace;
    // Whether renamed or refused, the screen must end with the recording open again, ready for the
    // next pass.
    EXPECT_TRUE(file_->IsOpen()) << trace;
    std::vector<std::string> renamed;
    // A refused rename keeps memo.WAV and must send no notice.
    if (std::string(c.fileName) != "memo.WAV")
      renamed.push_back("\\Parlivox Pers\\Record\\|memo.WAV|" + std::string(c.fileName));
    EXPECT_EQ(renames_, renamed) << trace;
  }
}

TEST_F(RecordScreenMenuTest, ARecordingRenamedFromTheMenuIsTheOneTheNextPassUses) {
  PutFile("memo.WAV", DistinctRecording());
  typed_ = {"dictation"};
  OpenScreen(M::Idle, "memo.WAV", true, kRecPlusRecorded);
  ChooseFromMenu(kMenuRenameFile);
  // Moves the clock well past the debounce time, since RunButton is called directly and not
  // through Press.
  clock_.AdvanceMs(1000);
  screen_->RunButton(HardwareButton::RightNavPad);  // append
  ASSERT_EQ(transport_->recordPaths.size(), 1u);
  EXPECT_EQ(transport_->recordPaths[0], "\\Parlivox Pers\\Record\\dictation.WAV");
  EXPECT_FALSE(Exists("memo.WAV"));
}

TEST_F(RecordScreenMenuTest, RenameWaitsForIdleMode) {
  // A pass reads or writes the open file; the screen does not move it under the pass.
  PutFile("memo.WAV", DistinctRecording());
  // A valid name stands ready, so a dialog opened by mistake would really move the file and fail
  // the checks.
  typed_ = {"dictation"};
  for (M mode : {M::Record, M::Playback}) {
    OpenScreen(mode, "memo.WAV", true, kRecPlusRecorded);
    // Sends the command directly, past the menu, so the controller's own mode check is what is
    // tested.
    screen_->OnMenuCommand(kMenuRenameFile);
    EXPECT_EQ(renameDialogs_, 0) << static_cast<int>(mode);
    EXPECT_TRUE(Exists("memo.WAV")) << static_cast<int>(mode);
    EXPECT_EQ(screen_->currentFileName(), u"memo.WAV") << static_cast<int>(mode);
  }
}

TEST_F(RecordScreenMenuTest, ATypedNameTellsOfTheRenameToo) {
  const struct {
    const char16_t* typed;
    std::vector<std::string> renames;
  } cases[] = {
      {u"a:b", {}},
      {u"lecture", {"\\Parlivox Pers\\Record\\|memo.WAV|lecture.WAV"}},
  };
  for (const auto& c : cases) {
    stdfs::remove_all(HostPath(kFolder, ""));
    stdfs::create_directories(HostPath(kFolder, ""));
    PutFile("memo.WAV", DistinctRecording());
    renames_.clear();
    OpenScreen(M::Idle, "memo.WAV", true, kRecPlusRecorded);
    // Plays the user typing into the screen's name field. OnOk then renames without the Rename
    // dialog, and a refused name such as "a:b" must give no notice.
    view_.SetText(kNameField, c.typed);
    clock_.AdvanceMs(1000);
    screen_->OnOk();
    EXPECT_EQ(renames_, c.renames) << N(c.typed);
  }
}

TEST_F(RecordScreenMenuTest, AudioInfoShowsTheRecordingUnderItsCurrentName) {
  PutFile("memo.WAV", DistinctRecording());
  typed_ = {"dictation"};
  OpenScreen(M::Idle, "memo.WAV", true, kRecPlusRecorded);
  // Asked before and after the rename, so a name remembered from opening the screen would show up
  // as a second memo.WAV.
  ChooseFromMenu(kMenuAudioInfo);
  ChooseFromMenu(kMenuRenameFile);
  ChooseFromMenu(kMenuAudioInfo);
  EXPECT_EQ(information_, (std::vector<std::string>{"\\Parlivox Pers\\Record\\memo.WAV",
                                                    "\\Parlivox Pers\\Record\\dictation.WAV"}));
}

}  // namespace
}  // namespace plx::testing
