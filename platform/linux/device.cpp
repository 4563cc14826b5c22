/*
 * Finds a device's folder and opens everything a program needs from it as one Device. The folder
 * comes from the command line or the environment, and DevicePaths::For derives the fixed places
 * inside it. Device::Open checks the folder, loads device.ini, then makes the services from those
 * settings and paths, and gives up with nullptr at the first one it finds missing. The store, the
 * registry and the notifications are all opened on the same objectstore.db path. Services owns the
 * lot, and Platform is the view of it that callers use.
 */
#include "platform/device.h"

#include <sys/stat.h>

#include <cstdlib>
#include <optional>

#include "console_message_boxes.h"
#include "platform/audio.h"
#include "platform/audio_backends.h"
#include "platform/clock_settings.h"
#include "platform/device_settings.h"
#include "platform/fs_device.h"
#include "platform/notify.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/store.h"
#include "platform/system.h"
#include "platform/text.h"

namespace plx {

DevicePaths DevicePaths::For(const std::string& root) {
  return DevicePaths{root, root + "/device.ini", root + "/fs", root + "/objectstore.db",
                     root + "/run"};
}

std::string DefaultDeviceDir() {
  // A variable that is set but empty counts as unset, here and for XDG_DATA_HOME below.
  if (const char* dir = std::getenv("PLX_DEVICE"); dir && *dir) return dir;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
    return std::string(data) + "/parlivox/device";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : ".") + "/.local/share/parlivox/device";
}

// Compacts argv in place: out never passes i, so no entry is overwritten before it is read. "prog
// --device d run" becomes "prog run" with argc 2, and d is returned. The last --device wins, and
// one at the very end without a value stays in argv.
std::string TakeDeviceArgument(int& argc, char** argv) {
  std::string dir;
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--device" && i + 1 < argc) {
      dir = argv[++i];
    } else if (arg.rfind("--device=", 0) == 0) {
      dir = arg.substr(9);
    } else {
      argv[out++] = argv[i];
    }
  }
  argc = out;
  argv[argc] = nullptr;
  return dir.empty() ? DefaultDeviceDir() : dir;
}

// Members are destroyed in reverse order, so platform goes before the services it was built from,
// and those before config and paths. A new service belongs above platform.
struct Device::Services {
  DevicePaths paths;
  IniFile config;
  DeviceInfo info;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<SystemStatus> status;
  std::unique_ptr<ConsoleMessageBoxes> messageBoxes;
  std::unique_ptr<FileSystem> fs;
  std::unique_ptr<ObjectStore> store;
  std::unique_ptr<Registry> registry;
  std::unique_ptr<AudioSystem> audio;
  std::unique_ptr<Notifications> notifications;
  std::unique_ptr<Processes> processes;
  std::string storeRecovery;
  std::optional<Platform> platform;  // once every service is open
};

Device::Device() = default;
Device::~Device() = default;

std::unique_ptr<Device> Device::Open(const std::string& dir, std::string* error) {
  std::unique_ptr<Device> device(new Device());
  auto s = std::make_unique<Services>();
  s->paths = DevicePaths::For(dir);
  std::string problem;
  // The ini file is read only after the folder has passed its check, so an empty problem here
  // means that the reading failed.
  if (!CheckDeviceFolder(dir, &problem) || !s->config.Load(s->paths.ini)) {
    if (error) *error = problem.empty() ? "cannot read " + s->paths.ini : problem;
    return nullptr;
  }
  // When the run folder is already there, this call changes nothing, its mode included.
  mkdir(s->paths.run.c_str(), 0700);

  s->info.oemInfo = W(s->config.GetOr("device", "oem", "Linux Handheld"));
  s->info.screenWidth = s->config.GetInt("device", "screen_width", 240);
  s->info.screenHeight = s->config.GetInt("device", "screen_height", 320);
  s->info.platformMajorVersion = s->config.GetInt("device", "platform_major", 5);
  s->info.platformMinorVersion = s->config.GetInt("device", "platform_minor", 2);
  s->info.hasPhone = s->config.GetBool("device", "phone", false);

  // The clock follows device.ini's [clock] section (checked above), also when it changes.
  s->clock = MakeDeviceClock(s->paths.ini, s->config);
  s->status = MakeHostSystemStatus(s->config);
  s->messageBoxes = std::make_unique<ConsoleMessageBoxes>(u"");
  s->fs = MakeDeviceFileSystem(s->paths, s->config);

  std::string why;
  s->store = OpenObjectStore(s->paths.objectStore, nullptr, &s->storeRecovery, &why);
  if (!s->store) {
    if (error) *error = "cannot open the object store: " + why;
    return nullptr;
  }
  std::string registryRecovery;
  s->registry = OpenRegistry(s->paths.objectStore, &registryRecovery, &why);
  if (!s->registry) {
    if (error) *error = "cannot open the registry: " + why;
    return nullptr;
  }

  s->notifications = OpenNotifications(s->paths.objectStore, nullptr, &why);
  if (!s->notifications) {
    if (error) *error = "cannot open the notifications: " + why;
    return nullptr;
  }
  // The error pointer is handed on as it is, so a failure here gets no added text, unlike the ones
  // above.
  s->audio = MakeAudioSystem(s->config, dir, error);
  if (!s->audio) return nullptr;

  s->processes = MakeDeviceProcesses(s->paths);

  s->platform.emplace(Platform{.info = s->info,
                               .clock = *s->clock,
                               .status = *s->status,
                               .messageBoxes = *s->messageBoxes,
                               .fs = *s->fs,
                               .store = *s->store,
                               .registry = *s->registry,
                               .notifications = *s->notifications,
                               .audio = *s->audio,
                               .processes = *s->processes});
  // Only the owning pointer moves: the Services object keeps its address, so what platform was
  // built from stays where it is.
  device->services_ = std::move(s);
  return device;
}

// Needs a device that Open returned: Open hands one out only after both services_ and the platform
// in it are set.
Platform& Device::platform() { return *services_->platform; }
const DevicePaths& Device::paths() const { return services_->paths; }
const IniFile& Device::config() const { return services_->config; }
const std::string& Device::storeRecovery() const { return services_->storeRecovery; }

}  // namespace plx
