// The card tester's standard and custom tests on a device whose card is a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fake_clock.h"
#include "faulty_file_system.h"
#include "flashgauge/card_test_primitives.h"
#include "flashgauge/custom_test.h"
#include "flashgauge/standard_test.h"
#include "platform/device.h"
#include "platform/fs.h"
#include "platform/fs_device.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "temp_dir.h"

namespace plx::flashgauge {
namespace {

namespace stdfs = std::filesystem;

// Records what the tests show; the fields of the custom screen are set by the test.
template <typename View>
class Recording : public View {
 public:
  void SetSpaceLine(const std::u16string& text) override { spaceLine = N(text); }
  void SetStatus(const std::u16string& text) override { status = N(text); }
  void ShowMessage(const std::u16string& text, const std::u16string& caption) override {
    messages.push_back(N(caption) + "|" + N(text));
  }
  void ArmTimer(unsigned ms) override { timer = static_cast<int>(ms); }
  void CancelTimer() override { timer = -1; }
  void Repaint() override {}

  std::string spaceLine, status;
  std::vector<std::string> messages;
  int timer = -1;
};

class RecordingView : public Recording<StandardTestView> {
 public:
  void SetResult(Result which, const std::u16string& text) override { results[which] = N(text); }
  std::map<int, std::string> results;
};

class RecordingCustomView : public Recording<CustomTestView> {
 public:
  std::u16string FieldText(Field which) override { return W(fields[which]); }
  std::map<int, std::string> fields = {
      {kNumFiles, "4"}, {kFileSize, "100000"}, {kChunkSize, "4096"}};
};

// A card whose opens and deletes take the time a test gives them on the fake clock, and
// that can be pulled out while the given open of a file on it is under way.
class SimulatedCard : public testing::FaultyFileSystem {
 public:
  SimulatedCard(FileSystem* target, testing::FakeClock& clock)
      : FaultyFileSystem(target), clock_(clock) {}
  std::unique_ptr<FileStream> Open(const std::u16string& path, OpenMode mode) override {
    if (++opens_ == pullAtOpen) VanishCard(u"\\SD Card");
    clock_.AdvanceNs(openNs);
    return FaultyFileSystem::Open(path, mode);
  }
  bool DeleteFile(const std::u16string& path) override {
    clock_.AdvanceNs(deleteNs);
    return FaultyFileSystem::DeleteFile(path);
  }
  int pullAtOpen = -1;
  std::uint64_t openNs = 0;
  std::uint64_t deleteNs = 0;

 private:
  testing::FakeClock& clock_;
  int opens_ = 0;
};

class CardTests : public ::testing::Test {
 protected:
  void SetUp() override {
    paths_ = DevicePaths::For(dir_.path());
    stdfs::create_directories(paths_.fs);
    stdfs::create_directories(paths_.run);
    stdfs::create_directories(CardFolder());
    IniFile ini;
    ini.Set("card SD Card", "folder", CardFolder());
    ini.Set("card SD Card", "inserted", "yes");
    ASSERT_TRUE(ini.Save(paths_.ini));
    ini.Load(paths_.ini);
    fs_ = MakeDeviceFileSystem(paths_, ini);
    faulty_ = std::make_unique<SimulatedCard>(fs_.get(), clock_);
    primitives_ = std::make_unique<CardTestPrimitives>(*faulty_, clock_);
  }
  std::string CardFolder() const { return dir_ / "card"; }
  stdfs::path TestFolder() const { return stdfs::path(CardFolder()) / "VFSTiming"; }

  // Runs ticks while the test re-arms its timer.
  template <typename Test, typename View>
  void RunTicks(Test& test, View& view) {
    for (int guard = 0; view.timer >= 0 && guard < 20; ++guard) {
      view.timer = -1;
      test.Tick();
    }
  }

  testing::TempDir dir_;
  DevicePaths paths_;
  testing::FakeClock clock_;
  std::unique_ptr<FileSystem> fs_;
  std::unique_ptr<SimulatedCard> faulty_;
  std::unique_ptr<CardTestPrimitives> primitives_;
};

TEST_F(CardTests, FindsOnlyMountedFoldersWhoseNameEndsInCard) {
  EXPECT_EQ(primitives_->FindCardFolder(), u"SD Card");
  stdfs::create_directories(stdfs::path(paths_.fs) / "MyCard");  // not a mount point
  ASSERT_TRUE(RemoveCard(paths_, "SD Card"));
  EXPECT_EQ(primitives_->FindCardFolder(), u"");
}

TEST_F(CardTests, StandardTestWritesReadsAndLeavesNothingBehind) {
  RecordingView view;
  StandardTest test(*primitives_, view);
  test.Open();
  EXPECT_EQ(view.timer, 500);
  EXPECT_EQ(view.spaceLine, "0K free / 0K total");

  // Start, then the 32-bit write: 2 files of 17 chunks of 4 bytes.
  view.timer = -1;
  test.Tick();
  EXPECT_EQ(view.status, "32 Bit Write Test...");
  EXPECT_EQ(view.timer, 100);
  test.Tick();
  ASSERT_EQ(test.step(), StandardStep::kWrite8K);
  EXPECT_EQ(stdfs::file_size(TestFolder() / "SDTestAA.TXT"), 68u);
  EXPECT_EQ(stdfs::file_size(TestFolder() / "SDTestAB.TXT"), 68u);
  std::ifstream f(TestFolder() / "SDTestAA.TXT");
  std::string content((std::istreambuf_iterator<char>(f)), {});
  EXPECT_EQ(content.substr(0, 8), "ABCDABCD");

  test.Tick();  // 8 KB writes: 4 files of 65,536 bytes
  ASSERT_EQ(test.step(), StandardStep::kRead8K);
  for (const char* name : {"SDTestAA.TXT", "SDTestAB.TXT", "SDTestAC.TXT", "SDTestAD.TXT"})
    EXPECT_EQ(stdfs::file_size(TestFolder() / name), 65536u) << name;

  clock_.AdvanceMs(0);
  test.Tick();  // reads, deletes
  ASSERT_EQ(test.step(), StandardStep::kRate);
  EXPECT_EQ(view.status.rfind("Finished in ", 0), 0u) << view.status;
  EXPECT_FALSE(stdfs::exists(TestFolder()));
  for (int r :
       {StandardTestView::kWrite32Bit, StandardTestView::kWrite8K, StandardTestView::kRead8K})
    EXPECT_NE(view.results[r].find("bytes/sec"), std::string::npos) << r;

  test.Tick();  // the verdict; the fake clock stood still, so nothing was measured
  ASSERT_FALSE(view.messages.empty());
  EXPECT_EQ(view.messages.back(), "|Card Speed is Very Poor\nNot Recommended");
  EXPECT_EQ(view.timer, 100);  // armed by the read step; the rate step does not re-arm
  EXPECT_EQ(test.step(), StandardStep::kStart);
  EXPECT_NE(view.spaceLine, "0K free / 0K total");
}

// A fast card finishes each run in a fraction of a millisecond or a few: the figures are
// what was measured, not counted in whole milliseconds (a 32-bit write of 0.5 ms is not 0).
TEST_F(CardTests, StandardTestTimesRunsShorterThanATick) {
  faulty_->openNs = 250'000;  // each file: 0.25 ms
  RecordingView view;
  StandardTest test(*primitives_, view);
  test.Open();
  view.timer = -1;
  for (int tick = 0; tick < 4; ++tick) test.Tick();  // start, the three runs
  ASSERT_EQ(test.step(), StandardStep::kRate);
  // 136 bytes in 0.5 ms; 262,144 bytes in 1 ms, written and read.
  EXPECT_EQ(view.results[StandardTestView::kWrite32Bit], "272000 bytes/sec");
  EXPECT_EQ(view.results[StandardTestView::kWrite8K], "262144000 bytes/sec");
  EXPECT_EQ(view.results[StandardTestView::kRead8K], "262144000 bytes/sec");
  EXPECT_EQ(view.status, "Finished in 0.002 seconds");  // 2.5 ms
  test.Tick();
  EXPECT_EQ(view.messages.back(), "|Card Speed is Excellent\nUse any record setting");
}

TEST_F(CardTests, MissingCardHaltsTheTest) {
  ASSERT_TRUE(RemoveCard(paths_, "SD Card"));
  RecordingView view;
  StandardTest test(*primitives_, view);
  test.Open();
  view.timer = -1;
  test.Tick();
  EXPECT_EQ(view.messages, std::vector<std::string>{"|SD Card not found"});
  EXPECT_EQ(view.timer, -1);
  EXPECT_EQ(test.step(), StandardStep::kStart);
}

TEST_F(CardTests, CardThatVanishesMidTestFailsItsStepAndStillRates) {
  RecordingView view;
  StandardTest test(*primitives_, view);
  test.Open();
  view.timer = -1;
  test.Tick();              // start
  test.Tick();              // 32-bit write: opens 1 and 2
  faulty_->pullAtOpen = 4;  // the second file of the 8 KB write
  test.Tick();
  ASSERT_FALSE(view.messages.empty());
  EXPECT_EQ(view.messages.back(), "Error|Wrt8KB: Error");
  faulty_->RestoreCard(u"\\SD Card");
  test.Tick();
  EXPECT_EQ(view.messages.back(), "|Card Speed is Very Poor\nNot Recommended");
}

// Each figure is its own run's: a read of 2 ms and a delete of 0.4 ms show different speeds.
TEST_F(CardTests, CustomDefaultsWriteFourFilesAndReadAfterDeleteFails) {
  faulty_->openNs = 500'000;
  faulty_->deleteNs = 100'000;
  RecordingCustomView view;
  CustomTest test(*primitives_, view);
  test.Write();
  EXPECT_EQ(view.status, "Writing...");
  RunTicks(test, view);
  EXPECT_EQ(view.status, "Done\nWrtSpeed=204800000 bytes/sec");  // 409,600 bytes in 2 ms
  for (const char* name : {"SDTestAA.TXT", "SDTestAB.TXT", "SDTestAC.TXT", "SDTestAD.TXT"})
    EXPECT_EQ(stdfs::file_size(TestFolder() / name), 102400u) << name;

  test.Read();
  RunTicks(test, view);
  EXPECT_EQ(view.status, "Done\nRdSpeed=204800000 bytes/sec");

  test.Delete();
  RunTicks(test, view);
  EXPECT_EQ(view.messages.back(), "|Deleted 4 files at 1024000000 bytes per second");
  EXPECT_EQ(view.status, "Delete Done");
  EXPECT_FALSE(stdfs::exists(TestFolder()));

  test.Read();
  RunTicks(test, view);
  EXPECT_EQ(view.messages.back(), "|Error reading.");
  EXPECT_EQ(view.status, "Done");

  test.Delete();
  RunTicks(test, view);
  EXPECT_EQ(view.messages.back(), "|Deleted 0 files at 0 bytes per second");
}

TEST_F(CardTests, CustomRefusesBadEntries) {
  struct Case {
    const char* numFiles;
    const char* fileSize;
    const char* chunkSize;
  } cases[] = {{"0", "100", "10"},
               {"x", "100", "10"},
               {"4", "0", "10"},
               {"4", "100", ""},
               {"256", "100", "10"}};
  for (const auto& c : cases) {
    RecordingCustomView view;
    view.fields = {{CustomTestView::kNumFiles, c.numFiles},
                   {CustomTestView::kFileSize, c.fileSize},
                   {CustomTestView::kChunkSize, c.chunkSize}};
    CustomTest test(*primitives_, view);
    test.Write();
    RunTicks(test, view);
    EXPECT_EQ(view.messages, std::vector<std::string>{"|Invalid entries."}) << c.numFiles;
    EXPECT_EQ(view.status, "Done");
    EXPECT_FALSE(stdfs::exists(TestFolder() / "SDTestAA.TXT"));
  }
}

TEST_F(CardTests, CustomChunkRules) {
  struct Case {
    const char* fileSize;
    const char* chunkSize;
    std::uintmax_t bytes;
  } cases[] = {{"4096", "4096", 4096}, {"8192", "4096", 12288}};
  for (const auto& c : cases) {
    RecordingCustomView view;
    view.fields = {{CustomTestView::kNumFiles, "1"},
                   {CustomTestView::kFileSize, c.fileSize},
                   {CustomTestView::kChunkSize, c.chunkSize}};
    CustomTest test(*primitives_, view);
    test.Write();
    RunTicks(test, view);
    EXPECT_EQ(stdfs::file_size(TestFolder() / "SDTestAA.TXT"), c.bytes) << c.fileSize;
  }
}

}  // namespace
}  // namespace plx::flashgauge
