// Windows of two programs on one device: found by title and class, messages both ways.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

#include "platform/context.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "temp_dir.h"
#include "test_platform.h"
#include "ui_bus_peer/ui_bus_peer_messages.h"

namespace plx {
namespace {

using namespace plx::testing;

// Answers the peer's send-back while this program waits in SendMessage.
class Home : public Window {
 public:
  using Window::Window;
  int posted = 0;
  std::function<void()> whilePeerWaits;  // run when the peer's send-back comes

 protected:
  std::intptr_t OnMessage(unsigned message, std::uintptr_t w, std::intptr_t l) override {
    if (message == kPeerAdd) {
      if (whilePeerWaits) whilePeerWaits();
      return l * 2;
    }
    if (message == kPeerSendBack) {
      ++posted;
      ui().Quit(0);
      return 0;
    }
    return Window::OnMessage(message, w, l);
  }
};

TEST(UiBus, WindowsOfAnotherProgramAreFoundAndAnswer) {
  testing::TempDir dir;
  std::string command =
      std::string("QT_QPA_PLATFORM=offscreen " PLX_BIN_DIR "/ui_bus_peer ") + dir.path();
  std::unique_ptr<FILE, int (*)(FILE*)> peer(popen(command.c_str(), "r"), pclose);
  ASSERT_NE(peer, nullptr);
  char line[16] = {};
  ASSERT_NE(std::fgets(line, sizeof line, peer.get()), nullptr);  // its window is listed

  int argc = 1;
  char name[] = "t";
  char* argv[] = {name, nullptr};
  WindowSystemOptions options;
  options.runDir = dir.path();
  auto system = WindowSystem::Start(argc, argv, options);
  Ui& ui = system->ui();
  Home home(ui);
  ASSERT_TRUE(home.Create(u"Parlivox", u"Home", Rect::At(0, 26, 240, 294)));

  WindowHandle alarm = ui.FindWindow(u"", u"PlxAlarm");
  ASSERT_NE(alarm, 0u);
  EXPECT_EQ(ui.FindWindow(u"Peer", u""), alarm);
  EXPECT_EQ(ui.FindWindow(u"Home", u"Parlivox"), home.handle());
  EXPECT_EQ(ui.FindWindow(u"Peer", u"Parlivox"), 0u);
  EXPECT_TRUE(ui.IsWindow(alarm));
  EXPECT_EQ(ui.FromHandle(alarm), nullptr);

  EXPECT_EQ(ui.SendMessage(alarm, kPeerAdd, 0, 2), 42);
  // The peer sends back to this window while this program waits for its answer.
  EXPECT_EQ(ui.SendMessage(alarm, kPeerSendBack, 0, 0), 106);
  // A post there, a post back here.
  EXPECT_TRUE(ui.PostMessage(alarm, kPeerPostBack, 1, 0));
  ui.Run();
  EXPECT_EQ(home.posted, 1);

  // What may not cross never reaches the peer, which would answer 42 and 44.
  EXPECT_EQ(ui.SendMessage(alarm, kPeerLocalOnly, 41, 0), 0);
  EXPECT_FALSE(ui.PostMessage(alarm, kPeerLocalOnly, 41, 0));
  EXPECT_EQ(ui.SendMessage(alarm, kPeerAdd, 0, 4), 0);  // the mode is 0 to 3
  // Inside this program the same message goes through.
  EXPECT_EQ(ui.SendMessage(home.handle(), kPeerAdd, 0, 4), 8);

  EXPECT_TRUE(ui.PostMessage(alarm, kPeerQuit, 0, 0));
  EXPECT_EQ(pclose(peer.release()), 0);
}

TEST(UiBus, StoreChangesReachTheWindowOfAnotherProgram) {
  testing::TempDir dir;
  const std::string storePath = dir / "objectstore.db";
  std::string command = std::string("QT_QPA_PLATFORM=offscreen " PLX_BIN_DIR "/ui_bus_peer ") +
                        dir.path() + " " + storePath;
  std::unique_ptr<FILE, int (*)(FILE*)> peer(popen(command.c_str(), "r"), pclose);
  ASSERT_NE(peer, nullptr);
  char line[16] = {};
  ASSERT_NE(std::fgets(line, sizeof line, peer.get()), nullptr);  // subscribed

  std::string why;
  auto store = OpenObjectStore(storePath, nullptr, nullptr, &why);  // outlives the windows
  ASSERT_NE(store, nullptr) << why;
  int argc = 1;
  char name[] = "t";
  char* argv[] = {name, nullptr};
  WindowSystemOptions options;
  options.runDir = dir.path();
  testing::TestPlatform fakes;
  fakes.platform.store = *store;
  auto system = WindowSystem::Start(argc, argv, options);
  system->Attach(fakes.platform);
  Ui& ui = system->ui();
  WindowHandle alarm = ui.FindWindow(u"Peer", u"PlxAlarm");
  ASSERT_NE(alarm, 0u);

  DatabaseHandle shared = 0;
  ASSERT_EQ(store->OpenDatabase(u"Shared", 0, 0, &shared), kErrorSuccess);
  ObjectId written = 0;
  ASSERT_EQ(store->WriteRecord(shared, 0, {PropertyValue::Int32(0, 7)}, &written), kErrorSuccess);
  ASSERT_NE(written, 0u);
  // The message is posted; a send after it is answered once the peer has run it.
  std::intptr_t seen = 0;
  for (int attempt = 0; attempt < 50 && seen == 0; ++attempt) {
    seen = ui.SendMessage(alarm, kPeerLastCreated, 0, 0);
    if (seen == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(static_cast<ObjectId>(seen), written);

  EXPECT_TRUE(ui.PostMessage(alarm, kPeerQuit, 0, 0));
  EXPECT_EQ(pclose(peer.release()), 0);
}

TEST(UiBus, AStoreChangeThatFindsTheQueueFullKeepsTheWindowRegistered) {
  testing::TempDir dir;
  const std::string storePath = dir / "objectstore.db";
  std::string command = std::string("QT_QPA_PLATFORM=offscreen " PLX_BIN_DIR "/ui_bus_peer ") +
                        dir.path() + " " + storePath;
  std::unique_ptr<FILE, int (*)(FILE*)> peer(popen(command.c_str(), "r"), pclose);
  ASSERT_NE(peer, nullptr);
  char line[16] = {};
  ASSERT_NE(std::fgets(line, sizeof line, peer.get()), nullptr);  // subscribed

  std::string why;
  auto store = OpenObjectStore(storePath, nullptr, nullptr, &why);
  ASSERT_NE(store, nullptr) << why;
  int argc = 1;
  char name[] = "t";
  char* argv[] = {name, nullptr};
  WindowSystemOptions options;
  options.runDir = dir.path();
  testing::TestPlatform fakes;
  fakes.platform.store = *store;
  auto system = WindowSystem::Start(argc, argv, options);
  system->Attach(fakes.platform);
  Ui& ui = system->ui();
  Home home(ui);
  ASSERT_TRUE(home.Create(u"Parlivox", u"Home", Rect::At(0, 26, 240, 294)));
  WindowHandle alarm = ui.FindWindow(u"Peer", u"PlxAlarm");
  ASSERT_NE(alarm, 0u);
  DatabaseHandle shared = 0;
  ASSERT_EQ(store->OpenDatabase(u"Shared", 0, 0, &shared), kErrorSuccess);

  // While the peer waits in its send to this window, its queue fills with posts from
  // here, and a change to the store finds no room either.
  int accepted = 0;
  bool filled = false;
  ObjectId first = 0;
  home.whilePeerWaits = [&] {
    if (filled) return;
    filled = true;
    while (accepted < 100000 && ui.PostMessage(alarm, kPeerAdd, 0, 0)) ++accepted;
    EXPECT_EQ(store->WriteRecord(shared, 0, {PropertyValue::Int32(0, 1)}, &first), kErrorSuccess);
  };
  EXPECT_EQ(ui.SendMessage(alarm, kPeerSendBack, 0, 0), 106);
  EXPECT_LT(accepted, 100000);

  ASSERT_NE(first, 0u);

  // Once the peer has worked through its queue, a change reaches it again: it is still
  // registered. (Until then a change may find the queue full as well.)
  std::intptr_t seen = 0;
  for (int attempt = 0; attempt < 100 && seen == 0; ++attempt) {
    ObjectId next = 0;
    ASSERT_EQ(store->WriteRecord(shared, 0, {PropertyValue::Int32(0, 2)}, &next), kErrorSuccess);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    seen = ui.SendMessage(alarm, kPeerLastCreated, 0, 0);
  }
  EXPECT_GT(static_cast<ObjectId>(seen), first);

  EXPECT_TRUE(ui.PostMessage(alarm, kPeerQuit, 0, 0));
  EXPECT_EQ(pclose(peer.release()), 0);
}

}  // namespace
}  // namespace plx
