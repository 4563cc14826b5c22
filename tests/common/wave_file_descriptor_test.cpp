// WaveFile over the device's own file system: a recording's life leaves no descriptor
// open behind it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "common/wave_file.h"
#include "platform/device.h"
#include "platform/fs_device.h"
#include "platform/ini_file.h"
#include "recording_message_boxes.h"
#include "temp_dir.h"

namespace plx {
namespace {

// The count includes the descriptor that the directory iterator itself holds. It is present in
// each count, so comparing two counts cancels it out.
int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

class WaveFileDescriptorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const DevicePaths paths = DevicePaths::For(dir_.path());
    std::filesystem::create_directories(paths.fs);
    std::filesystem::create_directories(paths.run);
    // The ini file must exist before it is loaded below, and the file system is then made from the
    // loaded settings.
    std::ofstream(paths.ini) << "[device]\noem = Test\n";
    IniFile config;
    ASSERT_TRUE(config.Load(paths.ini));
    fs_ = MakeDeviceFileSystem(paths, config);
    ASSERT_TRUE(fs_);
  }

  testing::TempDir dir_;
  std::unique_ptr<FileSystem> fs_;
  testing::RecordingMessageBoxes boxes_;
};

TEST_F(WaveFileDescriptorTest, ARecordingPassClosesWhatItOpens) {
  const std::u16string path = u"\\memo.wav";
  // Taken after SetUp, so whatever the file system itself keeps open is already part of the
  // baseline.
  const int before = OpenDescriptors();
  {
    WaveFile file(*fs_, boxes_);
    ASSERT_TRUE(file.Create(path, false));
    ASSERT_TRUE(file.Reopen(path, false));
    ASSERT_TRUE(file.WriteHeaderTail(8000, 8, false, 0));
    const std::vector<std::uint8_t> block(1024, 0x80);
    ASSERT_EQ(file.Write(block.data(), block.size()), block.size());
    // The sizes can be filled in only after the samples are written; reopening then reads them
    // back from the file.
    ASSERT_TRUE(file.PatchSizes(1024, false));
    ASSERT_TRUE(file.Reopen(path, false));  // ready for playback, as after a pass
    EXPECT_EQ(file.dataSize(), 1024u);
    // 44 bytes of header plus the 1024 sample bytes.
    EXPECT_EQ(file.Length(false), 44 + 1024);
    EXPECT_TRUE(file.Close());
    // Checked while the object still exists, so it is Close and not the destructor that released
    // the descriptor.
    EXPECT_EQ(OpenDescriptors(), before);
  }
  {
    // An owner that forgets to close: the stream still goes with the object.
    WaveFile forgotten(*fs_, boxes_);
    ASSERT_TRUE(forgotten.Open(path, false));
    EXPECT_EQ(OpenDescriptors(), before + 1);
  }
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_TRUE(boxes_.shown().empty());
}

}  // namespace
}  // namespace plx
