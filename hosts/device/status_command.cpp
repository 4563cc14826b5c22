/*
 * Prints a report on one device to standard output. StatusCommand opens the device once and reads
 * most sections from its platform objects and its settings; the daemon's state and the cards are
 * queried through the device's paths, and the ALSA list describes the host machine. Failing to
 * open the device is the one case that ends with an error; empty lists are reported as such.
 */
#include <cstdio>

#include "commands.h"
#include "platform/audio.h"
#include "platform/audio_backends.h"
#include "platform/clock_settings.h"
#include "platform/daemon.h"
#include "platform/device.h"
#include "platform/fs_device.h"
#include "platform/msgbox.h"
#include "platform/notify.h"
#include "platform/store.h"
#include "platform/system.h"
#include "platform/text.h"

namespace plx::host {
namespace {

// One line per registered notification: handle, time, program and its command line.
void PrintNotifications(const Platform& p) {
  std::printf("Notifications\n");
  auto all = p.notifications->List();
  if (all.empty()) std::printf("  none\n");
  // The list includes notifications that have fired but are still stored, hence the mark at the
  // end of the line.
  for (const auto& n : all)
    std::printf("  %u: %s %s \"%s\"%s\n", n.handle, FormatSystemTime(n.trigger.startTime).c_str(),
                N(n.trigger.application).c_str(), N(n.commandLine).c_str(),
                n.fired ? " (fired)" : "");
}

}  // namespace

int StatusCommand(const std::string& deviceDir) {
  std::string error;
  auto device = Device::Open(deviceDir, &error);
  if (!device) return Fail(error);
  Platform& p = device->platform();
  // A message about the store's recovery is shown before the report begins, and the report then
  // goes on as usual.
  if (!device->storeRecovery().empty())
    p.messageBoxes->Show(0, W(device->storeRecovery()), u"plxdevice", kMbOk | kMbIconWarning);
  const IniFile& ini = device->config();

  std::printf("Device %s\n", deviceDir.c_str());
  std::printf("  OEM information: %s\n", N(p.info->oemInfo).c_str());
  std::printf("  screen: %d x %d\n", p.info->screenWidth, p.info->screenHeight);
  std::printf("  platform version: %d.%d\n", p.info->platformMajorVersion,
              p.info->platformMinorVersion);
  std::printf("  clock: %s\n", FormatSystemTime(p.clock->LocalTime()).c_str());
  const std::string zone = ini.GetOr("clock", "zone", "");
  std::printf("  time zone: %s\n", zone.empty() ? "the host's" : zone.c_str());
  const DaemonState daemon = QueryDeviceDaemon(device->paths());
  // A daemon can count as running before its pid is known; a pid of 0 or less is therefore shown
  // as "starting" and not printed.
  if (daemon.running && daemon.pid > 0) {
    std::printf("  daemon: running (pid %d)\n", daemon.pid);
  } else if (daemon.running) {
    std::printf("  daemon: starting\n");
  } else {
    std::printf("  daemon: not running\n");
  }
  // The fallback applies when the settings have no backend key.
  std::printf("  audio: %s\n", ini.GetOr("audio", "backend", "virtual").c_str());
  for (const auto& line : p.audio->DescribeDevices()) std::printf("    %s\n", line.c_str());
  std::printf("ALSA devices of this machine\n");
  // Listed whatever the backend is, so a user of the virtual one can see what the machine offers.
  auto alsa = ListAlsaDevices();
  if (alsa.empty()) std::printf("  none (no sound card: use [audio] backend = virtual)\n");
  for (const auto& line : alsa) std::printf("  %s\n", line.c_str());

  std::printf("Storage cards\n");
  for (const CardInfo& card : ListCards(device->paths())) {
    // The order of the tests matters: present is asked first, so the middle text is left for a
    // card marked inserted that is not present.
    const char* state = card.present    ? "inserted"
                        : card.inserted ? "inserted, but its folder is missing"
                                        : "removed";
    std::printf("  \\%s: %s (%s)\n", card.name.c_str(), card.hostFolder.c_str(), state);
  }

  std::printf("Property databases\n");
  auto databases = p.store->ListDatabases();
  if (databases.empty()) std::printf("  none\n");
  // The plural follows the count: "0 records", "1 record", "2 records".
  for (const auto& db : databases)
    std::printf("  %s: %u record%s\n", N(db.name).c_str(), db.recordCount,
                db.recordCount == 1 ? "" : "s");

  PrintNotifications(p);
  return 0;
}

}  // namespace plx::host
