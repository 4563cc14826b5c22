// Inserts or removes a card of a device from a process of its own, as the device tool
// does: fs_card_helper insert|remove DEVICE_DIR NAME. Exit code 0 on success.
#include <cstdio>
#include <string>

#include "platform/fs_device.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fs_card_helper insert|remove DEVICE_DIR NAME\n");
    return 2;
  }
  std::string verb = argv[1];
  plx::DevicePaths paths = plx::DevicePaths::For(argv[2]);
  std::string error;
  bool ok = verb == "insert"   ? plx::InsertCard(paths, argv[3], &error)
            : verb == "remove" ? plx::RemoveCard(paths, argv[3], &error)
                               : (error = "unknown verb " + verb, false);
  if (!ok) std::fprintf(stderr, "fs_card_helper: %s\n", error.c_str());
  return ok ? 0 : 1;
}
