// A second program on the device for the window layer's cross-process tests. Its window
// "PlxAlarm" (class "Peer") answers:
//   kMsgUser + 11 (w): returns w + 1
//   kMsgUser + 2 (w = a window): sends that window kMsgUser + 7 with 5 and returns its
//                    result + 100 (a send back while the sender waits)
//   kMsgUser + 3 (w = a window): posts that window kMsgUser + 8
//   kMsgUser + 9: quits
// Given an object store file as its second argument, it opens the database "Shared" there
// with its window as notification window and answers kMsgUser + 14 with the record id of
// the last record-created message it got (0 for none).
// It also quits by itself after half a minute, so a failed test leaves nothing behind.
#include <cstdio>

#include "platform/context.h"
#include "platform/store.h"
#include "platform/ui.h"

namespace {

using namespace plx;

class Peer : public Window {
 public:
  using Window::Window;
  std::uintptr_t lastCreated = 0;

 protected:
  void OnTimer(int) override { ui().Quit(3); }
  std::intptr_t OnMessage(unsigned message, std::uintptr_t w, std::intptr_t l) override {
    switch (message) {
      case kMsgUser + 11:
        return static_cast<std::intptr_t>(w) + 1;
      case kMsgUser + 2:
        return ui().SendMessage(w, kMsgUser + 7, 5, 0) + 100;
      case kMsgUser + 3:
        ui().PostMessage(w, kMsgUser + 8, 0, 0);
        return 0;
      case kMsgRecordCreated:
        lastCreated = w;
        return 0;
      case kMsgUser + 14:
        return static_cast<std::intptr_t>(lastCreated);
      case kMsgUser + 9:
        ui().Quit(0);
        return 0;
    }
    return Window::OnMessage(message, w, l);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::unique_ptr<ObjectStore> store;  // outlives the window system, which lets go of it
  WindowSystemOptions options;
  options.runDir = argv[1];
  options.programName = u"PlxAlarm";
  auto system = WindowSystem::Start(argc, argv, options);
  Peer peer(system->ui());
  peer.Create(u"PlxAlarm", u"Peer", Rect::At(0, 26, 240, 294));
  peer.SetTimer(1, 30000);

  DatabaseHandle shared = 0;
  if (argc > 2) {
    std::string why;
    store = OpenObjectStore(argv[2], nullptr, nullptr, &why);
    if (!store) return 4;
    Platform platform;
    platform.store = store.get();
    system->Attach(platform);
    ObjectId id = 0;
    store->CreateDatabase(u"Shared", 0, {}, &id);
    if (store->OpenDatabase(u"Shared", 0, peer.handle(), &shared) != kErrorSuccess) return 5;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  return system->ui().Run();
}
