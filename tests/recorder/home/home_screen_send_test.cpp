// The home screen's Email and Beam: the selected recording's full host path goes to the
// desktop's mail composer and beam tool (stubs first in PATH); without a recording to send
// the screen says "Please Select A File".
#include "command_stubs.h"
#include "home_screen_fixture.h"

namespace plx::hometest {
namespace {

using B = HardwareButton;
using F = ButtonFunction;
using testing::CommandStubs;

class HomeSend : public HomeScreenTest {
 protected:
  // The four ways to send: the File menu's two commands and the two functions.
  struct Way {
    const char* name;
    const char* program;  // the tool that gets the file
    // Takes the test as an argument, because the static Ways() has no object whose Home() its
    // lambdas could capture.
    std::function<void(HomeSend&)> send;
  };
  static std::vector<Way> Ways() {
    return {
        {"menu Email as Attachment", "xdg-email",
         [](HomeSend& t) { t.Home().Send(kMsgCommand, MakeCommandW(home::kCmdEmail, 0)); }},
        {"menu Beam File", "bluetooth-sendto",
         [](HomeSend& t) { t.Home().Send(kMsgCommand, MakeCommandW(home::kCmdBeam, 0)); }},
        {"function Email", "xdg-email",
         [](HomeSend& t) {
           t.SetHomeFunction(B::Button1, F::Email);
           t.Home().RunHomeFunction(B::Button1);
         }},
        {"function Beam", "bluetooth-sendto",
         [](HomeSend& t) {
           t.SetHomeFunction(B::Button1, F::Beam);
           t.Home().RunHomeFunction(B::Button1);
         }},
    };
  }
  // The mail composer gets the file behind an option, the beam tool gets the path alone. Arguments
  // are compared one by one, so a path with blanks must arrive as a single argument.
  static std::vector<std::string> Expected(const std::string& program, const std::string& path) {
    if (program == "xdg-email") return {"--attach", path};
    return {path};
  }
};

TEST_F(HomeSend, TheSelectedRecordingsFullHostPathIsHandedOver) {
  CommandStubs stubs({"xdg-email", "bluetooth-sendto"});
  // Blanks, quotes, umlauts and a leading dash: a command line put together without quoting would
  // split or change these names, and a bare name starting with a dash could be taken for an
  // option. The full path starts with a slash instead.
  const std::string names[] = {"0314 0926 53.WAV", "-Grüße 'an' Ärger.WAV"};
  // Runs on through all loops: 2 storages, 2 rows and 4 ways make 16 calls. Each pass waits for
  // the running total and then requires exactly that many, so a tool started twice is noticed.
  std::size_t calls = 0;
  for (const bool card : {true, false}) {
    home_.reset();
    const std::string folder = card ? CardFolder() : InternalFolder();
    for (const std::string& name : names) MakeFile(folder + "/" + name);
    // A new screen starts on the card here, so the internal pass has to switch the storage, after
    // its files have been made.
    if (!card) {
      Home().folders().ChangeStorageLocation(static_cast<int>(StorageLocation::InternalMemory));
    }
    for (int row = 0; row < 2; ++row) {
      for (const Way& way : Ways()) {
        SCOPED_TRACE(std::string(way.name) + (card ? " on the card, row " : " internal, row ") +
                     std::to_string(row));
        Home().list().SetCurrentRow(row);
        // Ask the list which file is on this row; the order of the two names is not assumed.
        const std::string name = N(Home().list().SelectedName());
        way.send(*this);
        const auto seen = stubs.WaitForCalls(++calls);
        ASSERT_EQ(seen.size(), calls);
        EXPECT_EQ(seen.back().program, way.program);
        EXPECT_EQ(seen.back().args,
                  Expected(way.program, std::filesystem::absolute(folder + "/" + name).string()));
        EXPECT_FALSE(Home().menuMode());
      }
    }
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(HomeSend, WithoutARecordingToSendTheScreenSaysPleaseSelectAFile) {
  CommandStubs stubs({"xdg-email", "bluetooth-sendto"});
  struct Case {
    const char* what;
    std::function<void()> prepare;
  } cases[] = {
      {"an empty list", [] {}},
      {"a folder row",
       [this] {
         std::filesystem::create_directories(CardFolder() + "/Meetings");
         home_.reset();
         Home().list().SetCurrentRow(0);
       }},
      {"a file deleted behind the screen's back",
       [this] {
         // The order matters: the new screen has to list gone.WAV before the file is removed. The
         // row then still names a recording, and only a look at the disk when sending can tell
         // that it is missing.
         MakeFile(CardFolder() + "/gone.WAV");
         home_.reset();
         Home().list().SetCurrentRow(0);
         std::filesystem::remove(CardFolder() + "/gone.WAV");
       }},
  };
  for (const Case& c : cases) {
    for (const Way& way : Ways()) {
      SCOPED_TRACE(std::string(c.what) + ", " + way.name);
      // Each way starts from an empty folder and no messages. The preparations that need files or
      // folders drop the screen again, so that the next Home() lists what they made.
      home_.reset();
      boxes_.Clear();
      std::filesystem::remove_all(CardFolder());
      std::filesystem::create_directories(CardFolder());
      c.prepare();
      // Begin in menu mode, so that the check after the message shows that a refused send leaves
      // it too, by menu command and by function alike.
      Home().EnterMenuMode();
      way.send(*this);
      // No caption: the program's name.
      EXPECT_EQ(Messages(), std::vector<std::string>{"|Please Select A File"});
      EXPECT_FALSE(Home().menuMode());
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a stray start would show
  // Checked once for all 12 runs, 3 situations times 4 ways: none of them may have started a tool.
  EXPECT_TRUE(stubs.Calls().empty());
}

}  // namespace
}  // namespace plx::hometest
