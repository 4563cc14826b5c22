// plxdevice start, stop and daemon.
#include <cstdio>

#include "commands.h"
#include "daemon/device_daemon.h"
#include "daemon/notification_scheduler.h"
#include "daemon/program_launcher.h"
#include "platform/audio_backends.h"
#include "platform/clock_settings.h"
#include "platform/daemon.h"
#include "platform/device.h"
#include "platform/fs_device.h"
#include "platform/ini_file.h"
#include "platform/notify.h"
#include "platform/process.h"

namespace plx::host {
namespace {

// How long stop waits for the daemon to end.
constexpr std::uint32_t kStopTimeoutMs = 5000;

}  // namespace

// Succeeds whether or not a daemon was already there. The state is queried twice: the first answer
// decides on the word "already", the second supplies the pid of the daemon that runs now.
int StartCommand(const std::string& deviceDir) {
  const DevicePaths paths = DevicePaths::For(deviceDir);
  const DaemonState before = QueryDeviceDaemon(paths);
  std::string error;
  if (!EnsureDeviceDaemon(paths, &error)) return Fail(error);
  const DaemonState now = QueryDeviceDaemon(paths);
  std::printf("The device daemon runs%s (pid %d).\n", before.running ? " already" : "", now.pid);
  return 0;
}

// Having nothing to stop counts as success. The pid printed at the end comes from the query made
// before the stop.
int StopCommand(const std::string& deviceDir) {
  const DevicePaths paths = DevicePaths::For(deviceDir);
  const DaemonState state = QueryDeviceDaemon(paths);
  if (!state.running) {
    std::printf("No device daemon runs.\n");
    return 0;
  }
  std::string error;
  if (!StopDeviceDaemon(paths, kStopTimeoutMs, &error)) return Fail(error);
  std::printf("The device daemon (pid %d) has ended.\n", state.pid);
  return 0;
}

// Takes on the daemon role before opening the notification store, so a process that is refused the
// role ends without touching it. The order of the locals matters: the launcher, the sound and the
// scheduler keep references or pointers to objects declared earlier, and daemon comes last so that
// it is destroyed first.
int DaemonCommand(const std::string& deviceDir) {
  const DevicePaths paths = DevicePaths::For(deviceDir);
  std::string error;
  std::unique_ptr<DaemonHost> host = BecomeDeviceDaemon(paths, &error);
  if (!host) return Fail(error);
  // Captures host by reference, so copies of log must not be called once this function has
  // returned.
  DaemonLog log = [&host](const std::string& line) { host->Log(line); };

  IniFile config;
  config.Load(paths.ini);
  std::unique_ptr<Clock> clock = MakeDeviceClock(paths.ini, config);
  std::unique_ptr<FileSystem> fs = MakeDeviceFileSystem(paths, config);
  std::unique_ptr<Processes> processes = MakeDeviceProcesses(paths);
  std::string recovered;
  std::unique_ptr<Notifications> notifications =
      OpenNotifications(paths.objectStore, &recovered, &error);
  if (!notifications) {
    log("cannot open the notifications: " + error);
    return 1;
  }
  if (!recovered.empty()) log(recovered);

  ProgramLauncher launcher(*fs, *processes);
  // The speaker of the device's audio service, for the notifications that only sound.
  std::unique_ptr<AudioSystem> audio = MakeAudioSystem(config, deviceDir, &error);
  // Not fatal: sound stays null, the scheduler logs "no speaker" for sound-only notifications, and
  // programs still start.
  if (!audio) log("no speaker for notification sounds: " + error);
  std::unique_ptr<NotificationSound> sound =
      audio ? std::make_unique<NotificationSound>(*fs, *audio) : nullptr;
  DeviceDaemon daemon(*host, *clock);
  daemon.Add(
      std::make_unique<NotificationScheduler>(*notifications, *clock, launcher, log, sound.get()));
  // The result becomes the exit code of the process.
  return daemon.Run();
}

}  // namespace plx::host
