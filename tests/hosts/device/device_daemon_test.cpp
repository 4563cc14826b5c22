// The daemon's loop: it sleeps exactly until the earliest time a service asked for, or
// without a limit, runs every service after a change, and ends on a stop or when the
// device goes away.
#include "daemon/device_daemon.h"

#include <gtest/gtest.h>

#include <functional>

#include "scheduler_fixture.h"

namespace plx::host {
namespace {

using std::chrono::nanoseconds;
using Waits = std::vector<std::optional<nanoseconds>>;

// A host whose waits are answered by the test: each answer may move the clock first.
class FakeHost : public DaemonHost {
 public:
  using Answer = std::function<DaemonEvent(std::optional<nanoseconds>)>;
  // Notes the timeout before it answers, so waits ends up with one entry more than the answers
  // used. When the answers run out it asks for a stop, which ends the daemon's loop; a test
  // therefore lists only the events before that.
  DaemonEvent Wait(std::optional<nanoseconds> timeout) override {
    waits.push_back(timeout);
    if (answers.empty()) return DaemonEvent::kStopAsked;
    // Copied out first, because erase destroys the front element and the call must not run inside
    // a destroyed function.
    Answer answer = answers.front();
    answers.erase(answers.begin());
    return answer(timeout);
  }
  void Log(const std::string& line) override { log.push_back(line); }

  std::vector<Answer> answers;
  Waits waits;
  std::vector<std::string> log;
};

// A service that asks for a fixed time and notes each run.
class NotingService : public DaemonService {
 public:
  // notes is borrowed and shared by the services of a test, so one list shows the order across
  // them. It must outlive the daemon, since Stop still writes to it.
  NotingService(std::string name, std::optional<FileTime> wake, std::vector<std::string>* notes,
                bool starts = true)
      : name_(std::move(name)), wake_(wake), notes_(notes), starts_(starts) {}
  std::string Name() const override { return name_; }
  bool Start() override {
    notes_->push_back(name_ + " start");
    return starts_;
  }
  // Gives the same time on every run, even once it has passed. kWhy is indexed by the value of
  // why, so its order must follow the numbering of DaemonWake: start 0, time 1, change 2.
  std::optional<FileTime> Run(DaemonWake why) override {
    static const char* const kWhy[] = {"start", "time", "change"};
    notes_->push_back(name_ + " run " + kWhy[static_cast<int>(why)]);
    return wake_;
  }
  void Stop() override { notes_->push_back(name_ + " stop"); }

 private:
  std::string name_;
  std::optional<FileTime> wake_;
  std::vector<std::string>* notes_;
  bool starts_;
};

// The same moment as At, in the form a service returns from Run.
FileTime T(int hour, int minute, int second, int ms = 0) {
  return SystemTimeToFileTime(At(hour, minute, second, ms));
}

TEST(DeviceDaemon, SleepsUntilTheEarliestTimeAskedForAndRunsOnlyWhatIsDue) {
  testing::FakeClock clock(At(9, 0, 0));
  FakeHost host;
  std::vector<std::string> notes;
  // Moves the clock by exactly the sleep asked for, so the daemon wakes at the very moment it
  // aimed at. The timeout must hold a value here, which it does as both services ask for a time.
  host.answers.push_back([&](std::optional<nanoseconds> timeout) {
    clock.AdvanceNs(static_cast<std::uint64_t>(timeout->count()));
    return DaemonEvent::kTimeUp;
  });
  DeviceDaemon daemon(host, clock);
  daemon.Add(std::make_unique<NotingService>("late", T(9, 0, 10), &notes));
  daemon.Add(std::make_unique<NotingService>("soon", T(9, 0, 2, 500), &notes));
  EXPECT_EQ(daemon.Run(), 0);

  ASSERT_EQ(host.waits.size(), 2u);
  // From 9:00:00 to soon's 9:00:02.500 is 2.5 s; late's 10 s is longer and loses.
  EXPECT_EQ(host.waits[0], nanoseconds(2'500'000'000));
  EXPECT_EQ(host.waits[1], nanoseconds(0)) << "soon asks for the same, now passed, time";
  // At 9:00:02.500 late still has 7.5 s to go, so the time wake runs soon alone. Services stop in
  // the reverse of the order they were added.
  EXPECT_EQ(notes, (std::vector<std::string>{"late start", "soon start", "late run start",
                                             "soon run start", "soon run time", "soon stop",
                                             "late stop"}));
}

TEST(DeviceDaemon, WithNothingToWaitForItSleepsWithoutALimit) {
  testing::FakeClock clock(At(9, 0, 0));
  FakeHost host;
  std::vector<std::string> notes;
  // The single answer is the device going away. Were the loop to go on after it, a second wait
  // would be noted and the comparison below would fail.
  host.answers.push_back([](std::optional<nanoseconds>) { return DaemonEvent::kDeviceGone; });
  DeviceDaemon daemon(host, clock);
  daemon.Add(std::make_unique<NotingService>("idle", std::nullopt, &notes));
  EXPECT_EQ(daemon.Run(), 0);
  EXPECT_EQ(host.waits, (Waits{std::nullopt}));
}

TEST(DeviceDaemon, AChangeOrAClockSetRunsEveryServiceAndMeasuresTheSleepAgain) {
  for (DaemonEvent event : {DaemonEvent::kDeviceChanged, DaemonEvent::kHostClockSet}) {
    testing::FakeClock clock(At(9, 0, 0));
    FakeHost host;
    std::vector<std::string> notes;
    // Leaves the timeout unused: the event arrives in the middle of the sleep, not at its end.
    host.answers.push_back([&](std::optional<nanoseconds>) {
      clock.Set(At(8, 0, 0));  // the clock went back an hour meanwhile
      return event;
    });
    DeviceDaemon daemon(host, clock);
    daemon.Add(std::make_unique<NotingService>("a", T(9, 30, 0), &notes));
    daemon.Add(std::make_unique<NotingService>("b", std::nullopt, &notes));
    EXPECT_EQ(daemon.Run(), 0);
    // 9:00 to 9:30 is 1,800 s. After the clock goes back to 8:00 the same wake time is 90 minutes
    // away, 5,400 s, so the sleep must come from the new clock and not from what was left of the
    // old one.
    EXPECT_EQ(host.waits, (Waits{nanoseconds(1'800'000'000'000), nanoseconds(5'400'000'000'000)}));
    // b never asked for a time, yet it runs on the change as well.
    EXPECT_EQ(notes,
              (std::vector<std::string>{"a start", "b start", "a run start", "b run start",
                                        "a run change", "b run change", "b stop", "a stop"}));
  }
}

TEST(DeviceDaemon, AServiceThatDoesNotStartEndsTheDaemonBeforeItRuns) {
  testing::FakeClock clock;
  FakeHost host;
  std::vector<std::string> notes;
  DeviceDaemon daemon(host, clock);
  daemon.Add(std::make_unique<NotingService>("first", std::nullopt, &notes));
  // The last argument makes Start return false, after it has noted the call.
  daemon.Add(std::make_unique<NotingService>("refuses", std::nullopt, &notes, false));
  EXPECT_EQ(daemon.Run(), 1);
  EXPECT_TRUE(host.waits.empty());
  // Only a service that did start is stopped: refuses has no stop note, and neither service has a
  // run note.
  EXPECT_EQ(notes, (std::vector<std::string>{"first start", "refuses start", "first stop"}));
  ASSERT_FALSE(host.log.empty());
  EXPECT_NE(host.log.back().find("refuses did not start"), std::string::npos);
}

// The scheduler in the loop: one wait per notification, each exactly as long as the way
// to its time, and every notification started at that moment.
TEST(DeviceDaemon, TheSchedulerSleepsFromOneNotificationToTheNext) {
  SchedulerFixture f;
  f.Add(At(9, 0, 5), u"first");
  f.Add(At(9, 0, 7, 250), u"second");
  FakeHost host;
  std::vector<FileTime> startedAt;
  // Two answers for two notifications; the third wait finds none left and stops the daemon.
  for (int i = 0; i < 2; ++i) {
    host.answers.push_back([&](std::optional<nanoseconds> timeout) {
      f.clock.AdvanceNs(static_cast<std::uint64_t>(timeout->count()));
      return DaemonEvent::kTimeUp;
    });
  }
  DeviceDaemon daemon(host, f.clock);
  daemon.Add(std::make_unique<NotificationScheduler>(
      *f.notifications, f.clock, f.launcher, [&](const std::string& line) {
        // The clock is read inside the log callback, so startedAt holds the time at which the
        // start was logged, not the time it was planned for.
        if (line.find(" started") != std::string::npos)
          startedAt.push_back(f.clock.LocalFileTime());
      }));
  EXPECT_EQ(daemon.Run(), 0);
  // The fixture's clock begins at 9:00:00: 5 s to the first, then 7.250 - 5 = 2.250 s to the
  // second, then no limit as nothing is left to fire.
  EXPECT_EQ(host.waits,
            (Waits{nanoseconds(5'000'000'000), nanoseconds(2'250'000'000), std::nullopt}));
  EXPECT_EQ(f.processes.commandLines, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(startedAt, (std::vector<FileTime>{T(9, 0, 5), T(9, 0, 7, 250)}));
}

}  // namespace
}  // namespace plx::host
