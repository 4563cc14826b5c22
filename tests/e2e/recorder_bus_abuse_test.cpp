// A running recorder against another program of the same user that abuses its window bus
// (window_bus_intruder): forged messages, silent connections, floods of posts.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <iostream>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include "common/alarm_database.h"
#include "platform/device.h"
#include "platform/store.h"
#include "recorder_program.h"

extern char** environ;

namespace plx::e2e {
namespace {

using namespace std::chrono_literals;

// The recorder started in the background with a script; its output is collected as it
// comes, so a test can wait for a dump.
class RunningRecorder {
 public:
  RunningRecorder(const RecorderDevice& device, const std::vector<std::string>& script) {
    const std::string file = device.Temp("script.txt");
    std::ofstream out(file);
    for (const std::string& line : script) out << line << "\n";
    out.close();
    std::vector<std::string> args = {PLX_BIN_DIR "/Parlivox", "--device", device.path(), "--script",
                                     file};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen"};
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    const int in = pipeFds[0];
    reader_ = std::thread([this, in] {
      char buffer[4096];
      for (;;) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n <= 0) break;
        std::lock_guard lock(mutex_);
        output_.append(buffer, static_cast<std::size_t>(n));
        grew_.notify_all();
      }
      close(in);
    });
  }
  ~RunningRecorder() {
    Kill();
    if (reader_.joinable()) reader_.join();
  }

  int pid() const { return pid_; }
  std::string output() {
    std::lock_guard lock(mutex_);
    return output_;
  }
  std::size_t size() {
    std::lock_guard lock(mutex_);
    return output_.size();
  }

  // Waits for a whole dump of dialog `dialog` that starts at or after `from`.
  bool WaitForDump(int dialog, std::size_t from, std::chrono::seconds timeout) {
    const std::string header = " dialog " + std::to_string(dialog) + "\n";
    std::unique_lock lock(mutex_);
    return grew_.wait_for(lock, timeout, [&] {
      std::size_t at = output_.find(header, from);
      return at != std::string::npos && output_.find("\nend\n", at) != std::string::npos;
    });
  }

  bool Running() { return pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == 0; }

  // Ends the recorder; true when it was still running until then.
  bool Kill() {
    if (pid_ <= 0) return false;
    const bool running = Running();
    if (running) {
      kill(pid_, SIGTERM);
      waitpid(pid_, &status_, 0);
    }
    pid_ = 0;
    return running;
  }

 private:
  pid_t pid_ = 0;
  int status_ = 0;
  std::mutex mutex_;
  std::condition_variable grew_;
  std::string output_;
  std::thread reader_;
};

// Every record of every database of the device's object store.
struct StoredRecord {
  ObjectId id;
  std::vector<PropertyValue> properties;
  bool operator==(const StoredRecord&) const = default;
};
using StoreContents = std::map<std::u16string, std::vector<StoredRecord>>;

StoreContents ReadStore(const RecorderDevice& device) {
  StoreContents contents;
  std::string error;
  auto store =
      OpenObjectStore(DevicePaths::For(device.path()).objectStore, nullptr, nullptr, &error);
  EXPECT_NE(store, nullptr) << error;
  if (!store) return contents;
  for (const auto& info : store->ListDatabases()) {
    DatabaseHandle handle = 0;
    if (store->OpenDatabase(info.name, 0, 0, &handle) != kErrorSuccess) continue;
    auto& records = contents[info.name];
    for (std::uint32_t index = 0;; ++index) {
      ObjectId id = 0;
      if (store->SeekToIndex(handle, index, &id) != kErrorSuccess) break;
      StoredRecord record{id, {}};
      if (store->ReadRecord(handle, &id, &record.properties) != kErrorSuccess) break;
      records.push_back(std::move(record));
    }
    store->CloseDatabase(handle);
  }
  return contents;
}

// The number after "name=" in a line of the intruder's output, or -1.
double Figure(const std::string& output, const std::string& name) {
  std::smatch m;
  if (!std::regex_search(output, m, std::regex("\\b" + name + "=(-?[0-9.]+)"))) return -1;
  return std::stod(m[1]);
}

std::string RunDir(const RecorderDevice& device) { return DevicePaths::For(device.path()).run; }

std::vector<std::string> ScriptWithDumps(std::vector<std::string> start) {
  // A dump every half second for a minute: the test ends the recorder long before.
  for (int i = 0; i < 120; ++i) {
    start.push_back("wait 500");
    start.push_back("dump");
  }
  return start;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(RecorderBusAbuse, TenThousandForgedFramesChangeNothingAndTheRecorderGoesOn) {
  RecorderDevice device;
  const std::string folder = device.CardRecordFolder();
  std::filesystem::create_directories(folder);
  const ProgramRun made =
      Shell("sox -n -r 8000 -b 16 -c 1 " + Quoted(folder + "/memo.wav") + " synth 2 sine 440");
  ASSERT_EQ(made.status, 0) << made.output;
  {
    AlarmRecord record;
    record.fileName = u"memo.wav";
    record.folderPath = u"\\SD Card\\Parlivox Pers\\Record\\";
    record.alarmTime = SystemTimeToFileTime(SystemTime{2026, 3, 0, 15, 8, 0, 0, 0});
    record.pending = true;
    ASSERT_NO_FATAL_FAILURE(WriteAlarm(device.path(), record));
  }
  // The record screen open on the recording above the home screen: both take messages.
  RunningRecorder recorder(
      device, ScriptWithDumps({"wait 2000", "tap 60 81", "press Left", "wait 800", "dump"}));
  ASSERT_TRUE(recorder.WaitForDump(184, 0, 30s)) << recorder.output();
  const StoreContents before = ReadStore(device);
  ASSERT_FALSE(before.at(u"AudioAlarms").empty());

  const ProgramRun fuzz =
      Shell("timeout 240 " + std::string(PLX_BIN_DIR) + "/window_bus_intruder " +
            Quoted(RunDir(device)) + " fuzz 20260314 10000");
  std::cout << fuzz.output;
  const std::size_t afterFuzz = recorder.size();
  // Still there, still showing its screen.
  EXPECT_TRUE(recorder.WaitForDump(184, afterFuzz, 10s)) << recorder.output();
  EXPECT_EQ(ReadStore(device), before);
  EXPECT_TRUE(recorder.Kill()) << recorder.output();

  EXPECT_EQ(fuzz.status, 0) << fuzz.output;
  EXPECT_EQ(Figure(fuzz.output, "noreply"), 0) << fuzz.output;
  EXPECT_GE(Figure(fuzz.output, "pointer_frames"), 2000) << fuzz.output;
  EXPECT_EQ(Figure(fuzz.output, "pointer_taken"), 0) << fuzz.output;
  EXPECT_GT(Figure(fuzz.output, "declared_taken"), 0) << fuzz.output;
  EXPECT_NE(fuzz.output.find("final_send=answered"), std::string::npos) << fuzz.output;
  // Told once, however many came.
  EXPECT_EQ(Count(recorder.output(), "refused a message that does not cross"), 1u)
      << recorder.output();
}

TEST(RecorderBusAbuse, SilentConnectionsAndAFloodOfPostsLeaveSendsAnsweredAndMemoryBounded) {
  RecorderDevice device;
  RunningRecorder recorder(device, ScriptWithDumps({"wait 2000", "dump"}));
  ASSERT_TRUE(recorder.WaitForDump(133, 0, 30s)) << recorder.output();

  const ProgramRun siege =
      Shell("timeout 120 " + std::string(PLX_BIN_DIR) + "/window_bus_intruder " +
            Quoted(RunDir(device)) + " siege 6 1000");
  std::cout << siege.output;
  ASSERT_EQ(siege.status, 0) << siege.output;
  const std::size_t afterSiege = recorder.size();
  EXPECT_TRUE(recorder.WaitForDump(133, afterSiege, 10s)) << recorder.output();
  EXPECT_TRUE(recorder.Kill()) << recorder.output();

  // Every real send was answered while it lasted (the times are in the output above).
  const double probes = Figure(siege.output, "probes");
  EXPECT_GT(probes, 10) << siege.output;
  EXPECT_EQ(Figure(siege.output, "failed"), 0) << siege.output;
  EXPECT_EQ(Figure(siege.output, "answered"), probes) << siege.output;
  // The flood was held off, not taken in whole.
  EXPECT_GT(Figure(siege.output, "busy"), 0) << siege.output;
  EXPECT_GT(Figure(siege.output, "mode_queries"), 0) << siege.output;
  // Resident memory, in KiB: within 20 MB of the start throughout, and back afterwards.
  const double start = Figure(siege.output, "start");
  ASSERT_GT(start, 0) << siege.output;
  EXPECT_LT(Figure(siege.output, "max") - start, 20 * 1024) << siege.output;
  EXPECT_LT(Figure(siege.output, "after") - start, 20 * 1024) << siege.output;
}

}  // namespace
}  // namespace plx::e2e
