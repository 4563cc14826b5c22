// A second program on the device for the window layer's cross-process tests. Its window
// "PlxAlarm" (class "Peer") answers the messages of ui_bus_peer_messages.h.
// Given an object store file as its second argument, it opens the database "Shared" there
// with its window as notification window and keeps the record id of the last
// record-created message it got.
// It also quits by itself after half a minute, so a failed test leaves nothing behind.
#include <cstdio>
#include <optional>

#include "platform/context.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "test_platform.h"
#include "ui_bus_peer_messages.h"

namespace {

using namespace plx;
using namespace plx::testing;

class Peer : public Window {
 public:
  using Window::Window;
  std::uintptr_t lastCreated = 0;

 protected:
  void OnTimer(int) override { ui().Quit(3); }
  std::intptr_t OnMessage(unsigned message, std::uintptr_t w, std::intptr_t l) override {
    switch (message) {
      case kPeerAdd:
        return l + 40;
      case kPeerSendBack:
        return ui().SendMessage(ui().FindWindow(u"", u"Parlivox"), kPeerAdd, 0, 3) + 100;
      case kPeerPostBack:
        ui().PostMessage(ui().FindWindow(u"", u"Parlivox"), kPeerSendBack, 0, 0);
        return 0;
      case kMsgRecordCreated:
        lastCreated = w;
        return 0;
      case kPeerLastCreated:
        return static_cast<std::intptr_t>(lastCreated);
      case kPeerQuit:
        ui().Quit(0);
        return 0;
      case kPeerLocalOnly:
        return static_cast<std::intptr_t>(w) + 1;
    }
    return Window::OnMessage(message, w, l);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::unique_ptr<ObjectStore> store;          // outlives the window system, which lets go of it
  std::optional<testing::TestPlatform> fakes;  // the rest of the context, as long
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
    fakes.emplace();
    fakes->platform.store = *store;
    system->Attach(fakes->platform);
    ObjectId id = 0;
    store->CreateDatabase(u"Shared", 0, {}, &id);
    if (store->OpenDatabase(u"Shared", 0, peer.handle(), &shared) != kErrorSuccess) return 5;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  return system->ui().Run();
}
