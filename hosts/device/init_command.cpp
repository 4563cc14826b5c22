/*
 * Creates a device folder with default settings, card folders and the alarm player, and holds the
 * error helper that the commands share. InitCommand makes the folders, looks for a sound card to
 * choose the audio backend, saves the settings and only then opens the device to install the
 * player. The settings file marks a device as existing, and it is written after the folders, so
 * init can be repeated when creating them fails.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "alarm_player_install.h"
#include "commands.h"
#include "platform/device.h"
#include "platform/ini_file.h"

namespace plx::host {
namespace {

// A machine has a sound card when ALSA lists one.
bool HasSoundCard() {
  std::error_code ec;
  // With the error code, a missing /dev/snd gives an empty range instead of an exception, and the
  // answer is false. A name such as pcmC0D0p matches; controlC0 and timer do not.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
    if (entry.path().filename().string().rfind("pcmC", 0) == 0) return true;
  }
  return false;
}

// Builds the settings in memory; nothing reaches the disk until InitCommand saves them. Only the
// audio backend depends on soundCard.
IniFile DefaultSettings(bool soundCard) {
  IniFile ini;
  ini.SetSectionComment("device",
                        "What the handheld reports of itself. oem is the OEM information text "
                        "the programs recognise the model by; the screen is 240x320, 320x320 or "
                        "240x240; the platform version decides how storage cards are found; "
                        "phone = yes for a handheld with a phone.");
  ini.Set("device", "oem", "Linux Handheld");
  ini.Set("device", "screen_width", "240");
  ini.Set("device", "screen_height", "320");
  ini.Set("device", "platform_major", "5");
  ini.Set("device", "platform_minor", "2");
  ini.Set("device", "phone", "no");
  ini.SetSectionComment("display",
                        "scale: how many host pixels one pixel of the handheld's screen takes.");
  ini.Set("display", "scale", "2");
  ini.SetSectionComment("keys",
                        "HOSTKEY = CODE lines change which host key stands for which handheld "
                        "key, for example F5 = 0xC1 (the README lists the defaults).");
  ini.SetSectionComment("clock",
                        "start = YYYY-MM-DD HH:MM:SS runs the device's clock from that time "
                        "whenever a program starts; empty: the host's local time. offset "
                        "(seconds) and zone (Europe/Paris, +02:00; empty: the host's) are "
                        "what plxdevice time set|shift|zone write.");
  ini.Set("clock", "start", "");
  ini.Set("clock", "offset", "");
  ini.Set("clock", "zone", "");
  ini.SetSectionComment("audio",
                        "backend = alsa (the real microphone and speaker through the ALSA "
                        "devices alsa_capture and alsa_playback) or virtual (input = silence, "
                        "tone or wav with input_file; output = discard or wav with output_file; "
                        "pace = realtime or fast).");
  // The keys of both backends are written whichever is chosen, so a user can switch later by
  // changing this one value.
  ini.Set("audio", "backend", soundCard ? "alsa" : "virtual");
  ini.Set("audio", "alsa_capture", "default");
  ini.Set("audio", "alsa_playback", "default");
  // The virtual devices: a tone as microphone, a WAV file of what the speaker played.
  ini.Set("audio", "input", "tone");
  ini.Set("audio", "tone_hz", "440");
  ini.Set("audio", "output", "wav");
  ini.Set("audio", "output_file", "speaker.wav");
  ini.Set("audio", "pace", "realtime");
  ini.SetSectionComment("card SD Card",
                        "A storage card: the root folder \\NAME of the handheld, backed by the "
                        "host folder given (relative to the device folder, or absolute: a real "
                        "SD card or USB stick mount works too).");
  // A relative folder: InitCommand places it under the device folder and creates it there. The
  // section name must keep its "card " prefix, by which InitCommand finds the cards.
  ini.Set("card SD Card", "folder", "cards/SD Card");
  ini.Set("card SD Card", "inserted", "yes");
  return ini;
}

}  // namespace

int InitCommand(const std::string& deviceDir) {
  DevicePaths paths = DevicePaths::For(deviceDir);
  if (access(paths.ini.c_str(), F_OK) == 0) return Fail("a device exists already at " + deviceDir);
  std::error_code ec;
  // The device folder is the user's alone: its settings, store and running programs are
  // nobody else's to read. A folder that exists already keeps its mode.
  if (!std::filesystem::exists(deviceDir, ec)) {
    std::filesystem::path parent = std::filesystem::path(deviceDir).parent_path();
    // A bare name such as "dev" has no parent to create. An error here is not reported at once: if
    // the parent is still missing, the mkdir below fails and names the cause.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // mkdir sets the mode in the same call that creates the folder, which create_directories
    // cannot do. EEXIST is accepted because the folder may have appeared since the check above.
    if (mkdir(deviceDir.c_str(), 0700) != 0 && errno != EEXIST)
      return Fail("cannot create " + deviceDir + ": " + std::strerror(errno));
  }
  std::filesystem::create_directories(paths.fs, ec);
  if (ec) return Fail("cannot create " + paths.fs + ": " + ec.message());
  mkdir(paths.run.c_str(), 0700);
  bool soundCard = HasSoundCard();
  IniFile ini = DefaultSettings(soundCard);
  for (const auto& section : ini.Sections("card ")) {
    std::filesystem::path folder = ini.GetOr(section, "folder", "");
    // For a device at /home/u/dev, "cards/SD Card" becomes /home/u/dev/cards/SD Card; an absolute
    // folder is used as it stands.
    if (folder.is_relative()) folder = std::filesystem::path(deviceDir) / folder;
    std::filesystem::create_directories(folder, ec);
  }
  // Must come before Device::Open, which is given the folder and not ini, so these settings can
  // reach it only through the file.
  if (!ini.Save(paths.ini)) return Fail("cannot write " + paths.ini);

  std::string error;
  auto device = Device::Open(deviceDir, &error);
  if (!device) return Fail(error);
  // Goes through the opened device's file system, so the installer works with device paths and not
  // host ones.
  if (!InstallAlarmPlayer(*device->platform().fs, &error)) return Fail(error);
  std::printf("Created the device at %s (audio: %s).\n", deviceDir.c_str(),
              soundCard ? "the sound card through ALSA" : "virtual, no sound card found");
  return 0;
}

// Returns 1 so that a command can report and leave in one statement, return Fail(...). The main
// function uses 2 for wrong usage or an unusable device folder, which keeps the two kinds of
// failure apart.
int Fail(const std::string& message) {
  std::fprintf(stderr, "plxdevice: %s\n", message.c_str());
  return 1;
}

}  // namespace plx::host
