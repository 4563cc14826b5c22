// A second process on a device's object store, for the tests that need one.
//   store_helper write DB NAME COUNT TAG   writes COUNT records {0: i, 1: TAG} to NAME,
//                                          says "started" after the first and "done" at the end
//   store_helper subscribe DB NAME WINDOW  opens NAME with WINDOW for change messages, says
//                                          "ready", and keeps it open until stdin closes
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/store.h"
#include "platform/text.h"

namespace {

plx::DatabaseHandle OpenOrCreate(plx::ObjectStore& store, const std::u16string& name,
                                 plx::WindowHandle window) {
  plx::DatabaseHandle h = plx::kInvalidDatabaseHandle;
  if (store.OpenDatabase(name, 0, window, &h) == plx::kErrorSuccess) return h;
  // The other process may create it at the same moment: then it is there to open.
  store.CreateDatabase(name, 0, {}, nullptr);
  store.OpenDatabase(name, 0, window, &h);
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: store_helper write|subscribe DB NAME ...\n");
    return 2;
  }
  std::string command = argv[1];
  std::string error;
  auto store = plx::OpenObjectStore(argv[2], nullptr, nullptr, &error);
  if (!store) {
    std::fprintf(stderr, "store_helper: %s\n", error.c_str());
    return 1;
  }
  std::u16string name = plx::W(argv[3]);
  if (command == "write" && argc == 6) {
    plx::DatabaseHandle h = OpenOrCreate(*store, name, 0);
    long count = std::atol(argv[4]);
    std::u16string tag = plx::W(argv[5]);
    for (long i = 0; i < count; ++i) {
      plx::ObjectId id = 0;
      plx::ErrorCode e = store->WriteRecord(
          h, 0,
          {plx::PropertyValue::Int32(0, static_cast<int>(i)), plx::PropertyValue::String(1, tag)},
          &id);
      if (e != plx::kErrorSuccess) {
        std::printf("error %u at %ld\n", e, i);
        return 1;
      }
      if (i == 0) {
        std::printf("started\n");
        std::fflush(stdout);
      }
    }
    store->CloseDatabase(h);
    std::printf("done\n");
    return 0;
  }
  if (command == "subscribe") {
    plx::DatabaseHandle h =
        OpenOrCreate(*store, name, static_cast<plx::WindowHandle>(std::atoll(argv[4])));
    std::printf(h != plx::kInvalidDatabaseHandle ? "ready\n" : "failed\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    store->CloseDatabase(h);
    return 0;
  }
  std::fprintf(stderr, "store_helper: unknown command %s\n", command.c_str());
  return 2;
}
