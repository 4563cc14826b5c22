// The recorder and its object store when other programs hold it, or it cannot be had: the
// start under busy writers, the settings at an exit while the store is locked, and what a
// user is told when the store is unusable.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "../platform/store_child.h"
#include "common/preferences_record.h"
#include "platform/device.h"
#include "recorder_program.h"

namespace plx::e2e {
namespace {

// The recorder started in the background on a device, its standard output and error read
// as they come.
class RunningRecorder {
 public:
  RunningRecorder(const RecorderDevice& device, const std::vector<std::string>& script) {
    const std::string file = device.Temp("script.txt");
    std::ofstream out(file);
    for (const std::string& line : script) out << line << "\n";
    out.close();
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(pipeFds[1], 1);
      dup2(pipeFds[1], 2);
      close(pipeFds[0]);
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      const std::string program = std::string(PLX_BIN_DIR) + "/Parlivox";
      const std::string dir = device.path();
      execl(program.c_str(), program.c_str(), "--device", dir.c_str(), "--script", file.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeFds[1]);
    out_ = pipeFds[0];
  }
  ~RunningRecorder() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      Finish();
    }
    if (out_ >= 0) close(out_);
  }
  // Reads until text has come; false at the end of the output without it.
  bool ReadUntil(const std::string& text) {
    while (output_.find(text) == std::string::npos)
      if (!ReadSome()) return false;
    return true;
  }
  // Reads to the end and returns the exit code.
  int Finish() {
    while (ReadSome()) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& output() const { return output_; }

 private:
  bool ReadSome() {
    char buffer[4096];
    ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  pid_t pid_ = -1;
  int out_ = -1;
  bool ended_ = false;
  std::string output_;
};

// The settings record as the store holds it.
PreferencesRecord StoredSettings(const RecorderDevice& device) {
  std::string error;
  std::unique_ptr<Device> open = Device::Open(device.path(), &error);
  EXPECT_TRUE(open) << error;
  PreferencesRecord record;
  if (!open) return record;
  PreferencesDatabase database(open->platform());
  EXPECT_TRUE(LoadPreferences(database, &record));
  database.Close();
  return record;
}

std::string Sqlite(const std::string& db, const std::string& sql) {
  return Shell("sqlite3 " + Quoted(db) + " " + Quoted(sql)).output;
}

// Three other programs commit to the store back to back while the recorder starts again
// and again: every start reaches its home screen and writes its settings at the end, and
// nothing the writers committed is lost.
TEST(RecorderStore, StartsWhileThreeProgramsCommitBackToBack) {
  RecorderDevice device;
  const std::string db = device.path() + "/objectstore.db";
  ASSERT_EQ(Sqlite(db, "CREATE TABLE other_writes(tag TEXT, n INTEGER)"), "");
  std::vector<std::unique_ptr<testing::StoreChild>> writers;
  for (const char* tag : {"a", "b", "c"})
    writers.push_back(
        std::make_unique<testing::StoreChild>(std::vector<std::string>{"commit", db, "0", tag}));
  std::vector<std::string> last(writers.size());
  for (std::size_t w = 0; w < writers.size(); ++w)
    if (std::string line = writers[w]->ReadLine(); line != "started") last[w] = line;

  for (int start = 0; start < 3; ++start) {
    const ProgramRun run = device.Recorder({"wait 2000", "dump", "tap 222 13", "wait 300"});
    EXPECT_EQ(run.status, 0) << start << ": " << run.output;
    EXPECT_NE(run.output.find("dialog 133"), std::string::npos) << start << ": " << run.output;
    EXPECT_EQ(run.output.find("gave up"), std::string::npos) << start << ": " << run.output;
    EXPECT_EQ(run.output.find("Unable to"), std::string::npos) << start << ": " << run.output;
  }

  for (auto& w : writers) w->CloseInput();
  long committed = 0;
  for (std::size_t w = 0; w < writers.size(); ++w) {
    if (last[w].empty()) last[w] = writers[w]->ReadLine();
    writers[w]->Wait();
    const std::size_t number = last[w].rfind(' ');
    ASSERT_NE(number, std::string::npos) << last[w];
    committed += std::atol(last[w].c_str() + number + 1);
  }
  EXPECT_EQ(std::atol(Sqlite(db, "SELECT count(*) FROM other_writes").c_str()), committed);
  EXPECT_EQ(Sqlite(db, "PRAGMA integrity_check"), "ok\n");
  EXPECT_NE(device.Plxdevice("status").output.find("ParlivoxPreferences: 1 record"),
            std::string::npos);
}

// Another program holds the store's write lock from before the recorder ends until a while
// after the ordinary 10 s wait: the recorder says it waits, and the settings it had are in
// the store afterwards.
TEST(RecorderStore, SettingsWrittenAtAnExitWhileTheStoreIsLockedArrive) {
  RecorderDevice device;
  {
    std::string error;
    std::unique_ptr<Device> open = Device::Open(device.path(), &error);
    ASSERT_TRUE(open) << error;
    PreferencesDatabase database(open->platform());
    PreferencesRecord record;
    LoadPreferences(database, &record);
    ASSERT_EQ(record.memoryLocation, 1);
    ASSERT_TRUE(SavePreferences(database, &record));
  }
  // Without its card the recorder moves to internal memory, a setting it writes at the end.
  ASSERT_EQ(device.Plxdevice("card remove 'SD Card'").status, 0);
  const std::string db = device.path() + "/objectstore.db";

  RunningRecorder recorder(device, {"wait 2000", "dump", "wait 700", "tap 222 13", "wait 300"});
  ASSERT_TRUE(recorder.ReadUntil("dialog 133")) << recorder.output();
  testing::StoreChild holder({"hold", db, "12000"});
  ASSERT_EQ(holder.ReadLine(), "held");
  EXPECT_EQ(recorder.Finish(), 0) << recorder.output();
  EXPECT_EQ(holder.ReadLine(), "released");
  EXPECT_EQ(holder.Wait(), 0);
  EXPECT_NE(recorder.output().find("waiting for " + db +
                                   ", which another program is changing (up to 30 s)"),
            std::string::npos)
      << recorder.output();
  EXPECT_EQ(recorder.output().find("Unable to write"), std::string::npos) << recorder.output();
  EXPECT_EQ(StoredSettings(device).memoryLocation, 0) << recorder.output();
}

// A store that is no store ends the program with its cause on standard error and in a
// message box, which a user at a screen sees.
TEST(RecorderStore, AStoreThatCannotBeOpenedIsReportedInAMessageBox) {
  struct Case {
    const char* what;
    // Spoils the store of the device at path; returns what undoes it, or null when this
    // machine cannot make the case.
    std::function<std::function<void()>(const std::string& store)> spoil;
    const char* cause;
  } cases[] = {
      {"a folder",
       [](const std::string& store) {
         std::filesystem::remove(store);
         std::filesystem::create_directory(store);
         return [] {};
       },
       "is a folder, not an object store"},
      {"a read-only file",
       [](const std::string& store) -> std::function<void()> {
         std::filesystem::permissions(store, std::filesystem::perms::owner_read);
         // Permissions do not stop the superuser; an immutable file does.
         if (geteuid() == 0 && std::system(("chattr +i " + Quoted(store) + " 2>/dev/null").c_str()))
           return nullptr;
         return [store] { std::system(("chattr -i " + Quoted(store) + " 2>/dev/null").c_str()); };
       },
       "cannot write "},
  };
  for (const auto& c : cases) {
    RecorderDevice device;
    const std::string store = device.path() + "/objectstore.db";
    auto undo = c.spoil(store);
    if (!undo) {
      ADD_FAILURE() << c.what << ": cannot be made here";
      continue;
    }
    const ProgramRun run = device.Recorder({"wait 500", "dump"});
    undo();
    EXPECT_EQ(run.status, 1) << c.what << ": " << run.output;
    for (const char* said : {"Parlivox: cannot open the object store: ",
                             "MessageBox [Parlivox] cannot open the object store: "}) {
      const std::size_t at = run.output.find(said);
      ASSERT_NE(at, std::string::npos) << c.what << ": " << run.output;
      const std::string line = run.output.substr(at, run.output.find('\n', at) - at);
      EXPECT_NE(line.find(c.cause), std::string::npos) << c.what << ": " << line;
      EXPECT_NE(line.find(store), std::string::npos) << c.what << ": " << line;
    }
    // No window of the program came up.
    EXPECT_EQ(run.output.find("dialog "), std::string::npos) << c.what << ": " << run.output;
  }
}

}  // namespace
}  // namespace plx::e2e
