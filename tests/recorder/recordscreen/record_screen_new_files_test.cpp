// The files of new recordings: never one that another recorder has made, and a volume
// that cannot take one said to be full.
#include <gtest/gtest.h>

#include "faulty_file_system.h"
#include "record_screen_fixture.h"

namespace plx::testing {
namespace {

using B = HardwareButton;
using M = ScreenMode;

constexpr char kFullMessage[] = "Error!|Recording fail due to unsufficient memory space";

// Another recorder of the device makes a file of the same name at the last moment: just
// before this screen's own creation of it reaches the storage.
class AnotherRecorder : public FaultyFileSystem {
 public:
  AnotherRecorder(FileSystem* target, std::u16string path, std::vector<std::uint8_t> bytes)
      : FaultyFileSystem(target), path_(std::move(path)), bytes_(std::move(bytes)) {}

  std::unique_ptr<FileStream> Open(const std::u16string& path, OpenMode mode) override {
    const bool creates = mode != OpenMode::kRead && mode != OpenMode::kReadWrite;
    if (creates && !made_ && EqualIgnoringCase(path, path_)) {
      made_ = true;
      auto theirs = target()->Open(path, OpenMode::kCreateNew);
      if (theirs) {
        theirs->Write(bytes_.data(), bytes_.size());
        theirs->Close();
      }
    }
    return FaultyFileSystem::Open(path, mode);
  }
  bool made() const { return made_; }

 private:
  std::u16string path_;
  std::vector<std::uint8_t> bytes_;
  bool made_ = false;
};

// How a new recording comes about: the home screen's Record (the screen opens recording),
// "Go to Record Screen" (it opens on a new file), and Record in Idle on a recording.
struct Start {
  const char* name;
  M mode;
  bool onRecording;  // opened on memo.WAV, then Record pressed
  bool records;      // a pass starts at once
};
constexpr Start kStarts[] = {
    {"HomeRecord", M::Record, false, true},
    {"GoToRecordScreen", M::Idle, false, false},
    {"RecordInIdle", M::Idle, true, true},
};

class NewRecordingFiles : public RecordScreenTest {
 protected:
  // A fresh folder holding memo.WAV, for the next case.
  void Reset() {
    stdfs::remove_all(HostPath(kFolder, ""));
    stdfs::create_directories(HostPath(kFolder, ""));
    PutFile("memo.WAV", PcmRecording(5));
    transport_ = std::make_unique<FakeTransport>(*fs_);
    boxes_.Clear();
    sounds_.played.clear();
    shell_.led = LedMode::kOff;
  }
  // The screen works through fs from now on.
  void UseFileSystem(FileSystem* fs) {
    platform_.fs = *fs;
    file_ = std::make_unique<WaveFile>(*fs, boxes_);
  }
  void StartNewRecording(const Start& start) {
    if (start.onRecording) {
      OpenScreen(start.mode, "memo.WAV", true, kRecPlusRecorded);
      Press(B::SideButton);  // "Record" in Idle
    } else {
      OpenScreen(start.mode, nextName_, false, kRecPlusNewFile);
    }
  }
  std::vector<std::uint8_t> Bytes(const std::string& name) {
    std::ifstream in(HostPath(kFolder, name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(NewRecordingFiles, ANameAnotherRecorderTookMeanwhileIsLeftToItAndTheNextNumberTaken) {
  for (const Start& start : kStarts) {
    SCOPED_TRACE(start.name);
    Reset();
    const std::vector<std::uint8_t> theirs = PcmRecording(2);
    AnotherRecorder other(fs_.get(), std::u16string(kFolder) + u"0314 0926 53.WAV", theirs);
    UseFileSystem(&other);
    StartNewRecording(start);

    ASSERT_TRUE(other.made());
    EXPECT_EQ(Bytes("0314 0926 53.WAV"), theirs) << "the other recorder's file is untouched";
    EXPECT_EQ(screen_->currentFileName(), u"0314 0926 53-2.WAV");
    EXPECT_EQ(view_.TextOf(kNameField), "0314 0926 53-2.WAV");
    EXPECT_TRUE(Exists("0314 0926 53-2.WAV"));
    if (start.records) {
      ASSERT_EQ(transport_->recordPaths.size(), 1u);
      EXPECT_EQ(transport_->recordPaths[0], N(kFolder) + "0314 0926 53-2.WAV");
    }
    EXPECT_TRUE(boxes_.shown().empty());
  }
}

TEST_F(NewRecordingFiles, NumbersGoOnPastNamesThatAreTakenToo) {
  PutFile("0314 0926 53.WAV", PcmRecording(1));
  PutFile("0314 0926 53-2.wav", PcmRecording(1));  // taken in another case
  OpenScreen(M::Record, "0314 0926 53.WAV", false, kRecPlusNewFile);
  EXPECT_EQ(screen_->currentFileName(), u"0314 0926 53-3.WAV");
  EXPECT_EQ(Bytes("0314 0926 53.WAV"), PcmRecording(1));
  EXPECT_EQ(Bytes("0314 0926 53-2.wav"), PcmRecording(1));
}

TEST_F(NewRecordingFiles, AFullVolumeIsSaidToBeFullAndNoPassStarts) {
  // Nothing left at all (the file cannot be made), and too little for its first bytes.
  for (const std::uint64_t freeBytes : {std::uint64_t{0}, std::uint64_t{10}}) {
    for (const Start& start : kStarts) {
      SCOPED_TRACE(std::string(start.name) + " with " + std::to_string(freeBytes) + " free");
      Reset();
      FaultyFileSystem full(fs_.get());
      full.SetFreeSpace(freeBytes);
      UseFileSystem(&full);
      StartNewRecording(start);

      EXPECT_EQ(Messages(), std::vector<std::string>{kFullMessage});
      EXPECT_TRUE(transport_->starts.empty());
      EXPECT_EQ(recording_.mode, M::Idle);
      EXPECT_EQ(shell_.led, LedMode::kOff);
      EXPECT_FALSE(view_.IsShown(kRecordingLabel));
      if (start.onRecording) {
        // The recording stays the open one.
        EXPECT_EQ(screen_->currentFileName(), u"memo.WAV");
        EXPECT_EQ(recording_.recPlusState, kRecPlusRecorded);
        EXPECT_TRUE(file_->IsOpen());
      } else {
        EXPECT_EQ(recording_.recPlusState, kRecPlusNewFile);
        EXPECT_TRUE(view_.IsShown(kReadyLabel));
        // Room again: Record makes the file, under its own name (nothing was left of the
        // one that failed), and records.
        full.ClearFreeSpace();
        Press(B::SideButton);
        ASSERT_EQ(transport_->starts.size(), 1u);
        EXPECT_TRUE(file_->IsOpen());
        EXPECT_EQ(screen_->currentFileName(), W(nextName_));
        EXPECT_EQ(recording_.mode, M::Record);
      }
    }
  }
}

TEST_F(NewRecordingFiles, AFileThatCannotBeMadeForAnotherReasonIsAFileError) {
  FaultyFileSystem failing(fs_.get());
  failing.FailOpens(u"", kErrorAccessDenied);
  UseFileSystem(&failing);
  OpenScreen(M::Record, "0314 0926 53.WAV", false, kRecPlusNewFile);
  EXPECT_EQ(Messages(), std::vector<std::string>{"File I/OError |Error"});
  EXPECT_TRUE(transport_->starts.empty());
  EXPECT_EQ(recording_.mode, M::Idle);
}

}  // namespace
}  // namespace plx::testing
