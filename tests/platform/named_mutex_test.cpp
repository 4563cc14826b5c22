// Named mutexes shared by the processes of a device: whether one exists, who owns it,
// across processes and threads, and the names they take.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "platform/process.h"
#include "temp_dir.h"

namespace plx {
namespace {

// build/bin/named_mutex_peer in a process of its own, one command and answer at a time.
class Peer {
 public:
  // The out pipe carries the peer's answers and the in pipe its commands. If a pipe cannot be
  // made, pid_ stays -1 and the destructor has no process to kill.
  explicit Peer(const std::string& runDir) {
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      dup2(in[0], 0);
      // The child must not keep the test's ends. With its own copy of in[1] open, it would never
      // see the end of its input.
      close(out[0]);
      close(in[1]);
      const std::string program = std::string(PLX_BIN_DIR) + "/named_mutex_peer";
      execl(program.c_str(), program.c_str(), runDir.c_str(), nullptr);
      // Reached only when execl fails. _exit skips the exit handlers and stream buffers copied
      // from the test process, which would otherwise run or be flushed twice.
      _exit(127);
    }
    // With out[1] still open here, a read in Ask would block forever after the peer's death
    // instead of seeing the end of the pipe.
    close(out[1]);
    close(in[0]);
    out_ = out[0];
    in_ = in[1];
  }
  ~Peer() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    // A process already waited for is skipped, because its number may by now belong to another
    // one. Otherwise waitpid follows the kill so that no zombie stays behind.
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // Sends one command and returns the answer line.
  std::string Ask(const std::string& command) {
    const std::string line = command + "\n";
    if (write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "?";
    std::string answer;
    // Reading byte by byte stops exactly at the newline. If the peer dies first, the answer is
    // whatever came before, possibly nothing, and the comparison in the test fails.
    char c;
    while (read(out_, &c, 1) == 1 && c != '\n') answer += c;
    return answer;
  }
  // Ends the peer without releasing anything and waits until it is gone.
  void Die() {
    const std::string line = "die\n";
    if (write(in_, line.data(), line.size()) < 0) kill(pid_, SIGKILL);
    // Once this returns, the kernel has closed the peer's files, so the tests can check at once
    // what its end released.
    waitpid(pid_, nullptr, 0);
    ended_ = true;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool ended_ = false;
};

// dir is declared before run because run is built from it.
struct MutexFixture {
  testing::TempDir dir;
  std::string run = dir / "run";
  std::unique_ptr<NamedMutex> Create(const std::u16string& name, bool owner, bool* existed,
                                     ErrorCode* error = nullptr) {
    return CreateNamedMutexIn(run, name, owner, existed, error);
  }
};

TEST(NamedMutex, ExistsWhileAnyProcessHoldsItAndNamesIgnoreCase) {
  MutexFixture f;
  bool existed = true;
  auto ours = f.Create(u"ParlivoxMutex", false, &existed);
  ASSERT_TRUE(ours);
  EXPECT_FALSE(existed);
  Peer peer(f.run);
  EXPECT_EQ(peer.Ask("create PARLIVOXMUTEX 0"), "existed=1");
  // From here only the peer keeps the mutex in existence, so the next create must find it.
  ours.reset();
  ours = f.Create(u"parlivoxmutex", false, &existed);
  EXPECT_TRUE(existed) << "the other process still holds it";
  ours.reset();
  peer.Die();
  ours = f.Create(u"ParlivoxMutex", false, &existed);
  EXPECT_FALSE(existed) << "the last handle went with the process";
  // The temporary peer lives until the end of this statement. A different name is a separate
  // mutex, although ours still holds the first one.
  EXPECT_EQ(Peer(f.run).Ask("create ParlivoxPlayingMutex 1"), "existed=0");
}

TEST(NamedMutex, OneProcessOwnsItAtATimeAndItsEndFreesIt) {
  MutexFixture f;
  Peer peer(f.run);
  ASSERT_EQ(peer.Ask("create M 1"), "existed=0");  // created owned
  bool existed = false;
  // Asking for ownership has no effect on a mutex that exists already, which the timeouts below
  // show.
  auto ours = f.Create(u"m", true, &existed);
  ASSERT_TRUE(ours);
  EXPECT_TRUE(existed);
  EXPECT_EQ(ours->Wait(0), MutexWait::kTimeout) << "owned by the creator, not by this opener";
  EXPECT_EQ(ours->Wait(50), MutexWait::kTimeout);
  EXPECT_FALSE(ours->Release());

  EXPECT_EQ(peer.Ask("release"), "released");
  EXPECT_EQ(ours->Wait(0), MutexWait::kAcquired);
  EXPECT_EQ(peer.Ask("wait 0"), "timeout");
  EXPECT_EQ(peer.Ask("wait 100"), "timeout");
  EXPECT_EQ(peer.Ask("release"), "not owner");
  EXPECT_TRUE(ours->Release());
  EXPECT_EQ(peer.Ask("wait 5000"), "acquired");

  peer.Die();  // while it owns the mutex
  EXPECT_EQ(ours->Wait(5000), MutexWait::kAcquired);
}

TEST(NamedMutex, WithinAProcessItIsRecursiveAndBelongsToOneThread) {
  MutexFixture f;
  bool existed = true;
  // Ownership is counted: creating makes 1 and the Wait below 2, while the second create adds
  // nothing because the mutex exists. Release through first leaves 1, release through second
  // leaves 0, and a further release fails.
  auto first = f.Create(u"Shared", true, &existed);
  ASSERT_TRUE(first);
  EXPECT_FALSE(existed);
  EXPECT_EQ(first->Wait(0), MutexWait::kAcquired);  // the owner again: twice now
  auto second = f.Create(u"SHARED", true, &existed);
  ASSERT_TRUE(second);
  EXPECT_TRUE(existed);

  // Joining at once keeps the steps in order; the thread matters only because ownership belongs to
  // a thread, not to a handle.
  auto inOtherThread = [&](auto call) {
    std::thread thread(call);
    thread.join();
  };
  inOtherThread([&] {
    EXPECT_EQ(second->Wait(0), MutexWait::kTimeout);
    EXPECT_FALSE(second->Release());
  });
  EXPECT_EQ(Peer(f.run).Ask("create shared 0"), "existed=1");
  EXPECT_TRUE(first->Release());
  inOtherThread([&] { EXPECT_EQ(second->Wait(0), MutexWait::kTimeout) << "still owned once"; });
  EXPECT_TRUE(second->Release()) << "the same mutex through its other handle";
  EXPECT_FALSE(first->Release());
  inOtherThread([&] {
    EXPECT_EQ(second->Wait(1000), MutexWait::kAcquired);
    EXPECT_TRUE(second->Release());
  });
}

TEST(NamedMutex, AThreadWaitingWithoutALimitGetsItOnRelease) {
  MutexFixture f;
  bool existed = false;
  auto mutex = f.Create(u"Held", true, &existed);
  ASSERT_TRUE(mutex);
  MutexWait waited = MutexWait::kFailed;
  std::thread waiter([&] {
    waited = mutex->Wait(kMutexWaitForever);
    // The waiter has to release it itself, since the main thread is not the owner at that point.
    if (waited == MutexWait::kAcquired) mutex->Release();
  });
  // Gives the waiter time to block. If it is slower than that, it finds the mutex free and the
  // test still passes.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(mutex->Release());
  waiter.join();
  EXPECT_EQ(waited, MutexWait::kAcquired);
}

TEST(NamedMutex, TakesTheNamesTheHandheldAllows) {
  MutexFixture f;
  struct Case {
    std::u16string name;
    bool valid;
  };
  // The limit is 260 UTF-16 units, so 261 fails. A backslash is refused while forward slashes are
  // allowed.
  const Case cases[] = {
      {u"", false},
      {std::u16string(261, u'a'), false},
      {u"line\nbreak", false},
      {u"Global\\ParlivoxMutex", false},
      {std::u16string(260, u'a'), true},
      {std::u16string(260, u'\u00e9'), true},  // long in UTF-8 too
      {u"with blanks, dots. and /slashes/", true},
  };
  for (const Case& c : cases) {
    bool existed = true;
    ErrorCode error = kErrorSuccess;
    auto mutex = f.Create(c.name, false, &existed, &error);
    EXPECT_EQ(mutex != nullptr, c.valid) << c.name.size();
    EXPECT_EQ(error, c.valid ? kErrorSuccess : kErrorInvalidName) << c.name.size();
    if (c.valid) {
      EXPECT_FALSE(existed);
      EXPECT_TRUE(f.Create(c.name, false, &existed));
      EXPECT_TRUE(existed) << c.name.size();
    }
  }
  // Each mutex is one file of the run folder, the user's alone.
  struct stat st {};
  ASSERT_EQ(stat(f.run.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(f.run)) {
    ++files;
    // The accented name is 260 units but 520 bytes in UTF-8, more than a file name may have, so
    // the name cannot be used as it stands.
    EXPECT_LE(entry.path().filename().string().size(), 255u);
    ASSERT_EQ(stat(entry.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << entry.path();
  }
  // One for each valid name. The handles are closed by now, so a file left in the folder does not
  // mean that its mutex exists.
  EXPECT_EQ(files, 3);
}

}  // namespace
}  // namespace plx
