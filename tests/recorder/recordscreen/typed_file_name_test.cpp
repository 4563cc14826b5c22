// Names typed into the record/playback screen's name field: the rules, and what they do to
// the open recording.
#include "recorder/recordscreen/typed_file_name.h"

#include <gtest/gtest.h>

#include "record_screen_fixture.h"

namespace plx::testing {
namespace {

// The expected texts have the form Messages() gives them, the caption, a bar and then the text;
// CheckTypedFileName returns the text alone.
constexpr char kCharacters[] =
    "Warning|File name can not contain any of the following characters:\n \\ / : * ? \" < > | ";
constexpr char kTooLong[] = "Warning|Inavlid Filename. Please Enter filename again";
constexpr char kTooShort[] = "Warning|Invalid Filename. Please Enter filename again";
constexpr char kEmpty[] = "Warning|Please Enter new filename and try again";

struct NameCase {
  const char* typed;
  const char* message;   // empty: accepted
  const char* fileName;  // the recording's name afterwards
};

// Both tests below run this table. "notes.wav" keeps its extension as typed, while "a.wa" has none
// that counts and becomes "a.wa.WAV". ".WAV" has no name before the extension and is too short.
// Twenty characters pass and twenty-one are refused.
const NameCase kNameCases[] = {
    {"", kEmpty, "memo.WAV"},
    {"notes", "", "notes.WAV"},
    {"notes.wav", "", "notes.wav"},
    {"x.WAV", "", "x.WAV"},
    {".WAV", kTooShort, "memo.WAV"},
    {"a.wa", "", "a.wa.WAV"},
    {"a:b", kCharacters, "memo.WAV"},
    {"a\\b", kCharacters, "memo.WAV"},
    {"a/b", kCharacters, "memo.WAV"},
    {"what?", kCharacters, "memo.WAV"},
    {"star*", kCharacters, "memo.WAV"},
    {"\"q\"", kCharacters, "memo.WAV"},
    {"<a>", kCharacters, "memo.WAV"},
    {"a|b", kCharacters, "memo.WAV"},
    {"12345678901234567890", "", "12345678901234567890.WAV"},
    {"123456789012345678901", kTooLong, "memo.WAV"},
    {"MEMO.WAV", "", "MEMO.WAV"},  // a different name: only the case changes
    {"memo.WAV", "", "memo.WAV"},
    {"taken", "", "memo.WAV"},  // taken.WAV exists: the move fails
};

TEST(CheckTypedFileName, FollowsTheRulesInOrder) {
  // The check sees only the text, so "taken" is accepted here; that its file exists matters only
  // when the screen tries the move.
  for (const NameCase& c : kNameCases) {
    TypedFileName result = CheckTypedFileName(W(c.typed));
    EXPECT_EQ(result.accepted, std::string(c.message).empty()) << c.typed;
    if (!result.accepted) {
      std::string message = c.message;
      EXPECT_EQ("Warning|" + N(result.message), message) << c.typed;
      // Only a forbidden character asks for the focus to stay in the field; names that are empty,
      // too short or too long do not.
      EXPECT_EQ(result.keepFocus, message == kCharacters) << c.typed;
    }
  }
}

TEST_F(RecordScreenTest, TypedNamesRenameTheRecordingOrLeaveIt) {
  for (const NameCase& c : kNameCases) {
    // The folder is built anew for each case, since an accepted name has moved memo.WAV away.
    stdfs::remove_all(stdfs::path(paths_.fs) / "Parlivox Pers" / "Record");
    stdfs::create_directories(stdfs::path(paths_.fs) / "Parlivox Pers" / "Record");
    PutFile("memo.WAV", PcmRecording(2));
    PutFile("taken.WAV", PcmRecording(1));
    boxes_.Clear();
    OpenScreen(ScreenMode::Idle, "memo.WAV", true, kRecPlusRecorded);
    view_.SetText(kNameField, W(c.typed));
    clock_.AdvanceMs(1000);
    screen_->OnOk();

    std::vector<std::string> expected;
    // A failed move is silent: "taken" expects no message, only the old name back in the field.
    if (std::string(c.message).size() > 0) expected.push_back(c.message);
    EXPECT_EQ(Messages(), expected) << c.typed;
    EXPECT_EQ(N(screen_->currentFileName()), c.fileName) << c.typed;
    EXPECT_EQ(view_.TextOf(kNameField), c.fileName) << c.typed;
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(HostPath(kFolder, ""))) {
      names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order, so both lists are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    std::vector<std::string> want = {c.fileName, "taken.WAV"};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names, want) << c.typed;
    // The two files differ in length, 2 seconds against 1, so the size shows that the name belongs
    // to the open recording and not to taken.WAV.
    EXPECT_EQ(stdfs::file_size(HostPath(kFolder, c.fileName)), PcmRecording(2).size()) << c.typed;
    // The screen closes with OK even when the name was refused; the recording then keeps its old
    // name.
    EXPECT_EQ(view_.closedWith, kIdOk) << c.typed;
  }
}

TEST_F(RecordScreenTest, ARenamedRecordingIsTheOneTheNextPassUses) {
  PutFile("memo.WAV", PcmRecording(2));
  OpenScreen(ScreenMode::Idle, "memo.WAV", true, kRecPlusRecorded);
  view_.SetText(kNameField, u"lecture");
  clock_.AdvanceMs(1000);
  // Starting a pass takes up the typed name too, without OK. The rename has to come before the
  // recording starts, or the pass would go to the path of memo.WAV.
  screen_->RunButton(HardwareButton::RightNavPad);  // append
  ASSERT_EQ(transport_->recordPaths.size(), 1u);
  EXPECT_EQ(transport_->recordPaths[0], "\\Parlivox Pers\\Record\\lecture.WAV");
  EXPECT_TRUE(Exists("lecture.WAV"));
  EXPECT_FALSE(Exists("memo.WAV"));
  EXPECT_TRUE(file_->IsOpen());
}

TEST_F(RecordScreenTest, ARefusedNameKeepsTheFocusForCharactersOnly) {
  PutFile("memo.WAV", PcmRecording(2));
  OpenScreen(ScreenMode::Idle, "memo.WAV", true, kRecPlusRecorded);
  view_.SetText(kNameField, u"a:b");
  // Emptied so that the value checked below can only come from OnOk.
  view_.focus.clear();
  clock_.AdvanceMs(1000);
  screen_->OnOk();
  EXPECT_EQ(view_.focus, "name");
  EXPECT_EQ(view_.closedWith, kIdOk);
}

}  // namespace
}  // namespace plx::testing
