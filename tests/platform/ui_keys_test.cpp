// Key names, the host key map, key routing and hot keys.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/context.h"
#include "platform/device.h"
#include "platform/ini_file.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "platform/ui.h"
#include "recording_keyboard.h"
#include "recording_processes.h"
#include "temp_dir.h"
#include "test_platform.h"
#include "ui_fixture.h"

namespace plx {
namespace {

using testing::UiTest;

// Follows a key from its name to whoever handles it. Names and host keys are first turned into key
// codes; scripted or synthesized keys then run through a window system's event loop, and the tests
// compare what a recording window, its edit control or the shell made of them. A key registered as
// a hot key by the foreground window reaches it as a hot key; other keys go to the window, then to
// the focused control, and those no window takes end at the shell, which may start a program.
// Scripts end in quit so that Run returns before the results are checked.
TEST(KeyNames, NamesAndNumbersGiveCodes) {
  struct Case {
    const char* name;
    // No value means that the name must be refused: 0x1FF is 511, more than the one-byte codes
    // used here, and F25 and the empty name give nothing either.
    std::optional<int> code;
  } cases[] = {
      {"Left", 0x25},
      {"up", 0x26},
      {"Action", 0x86},
      {"SoftLeft", 0x70},
      {"SoftRight", 0x71},
      {"F6", 0x75},
      {"App1", 0xC1},
      {"App8", 0xC8},
      {"App12", 0xCC},
      {"Power", 0xDF},
      {"Enter", 0x0D},
      {"0x86", 0x86},
      {"134", 0x86},
      {"a", 'A'},
      {"7", '7'},
      {"Windows", 0x5B},
      {"Nothing", std::nullopt},
      {"0x1FF", std::nullopt},
      {"F25", std::nullopt},
      {"", std::nullopt},
  };
  // Names match in either case ("up", "a"), and hexadecimal and decimal are both read: 0x86 is 8 *
  // 16 + 6 = 134, so both rows give the Action key.
  for (const Case& c : cases) EXPECT_EQ(KeyCodeFromName(c.name), c.code) << c.name;
  EXPECT_EQ(KeyName(0x86), "Action");
  EXPECT_EQ(KeyName(0xC3), "App3");
  // A code without a name is written as hexadecimal, a form that KeyCodeFromName reads too.
  EXPECT_EQ(KeyName(0x9A), "0x9A");
}

TEST(HostKeyMap, DefaultsAndDeviceIniOverrides) {
  testing::TempDir dir;
  std::string path = dir.path() + "/device.ini";
  {
    IniFile ini;
    ini.Set("keys", "1", "App1");
    // 0x72 is the code of F3, so the F5 row below shows that a value may be a number as well as a
    // name.
    ini.Set("keys", "F5", "0x72");
    ini.Save(path);
  }
  // A second IniFile reads the saved file, so the overrides pass through the disk as they do for a
  // real device.ini.
  IniFile config;
  ASSERT_TRUE(config.Load(path));
  struct Case {
    const char* host;
    // Null asks for the built-in map alone.
    const IniFile* config;
    std::optional<int> code;
  } cases[] = {
      {"Left", nullptr, kKeyLeft},    {"Return", nullptr, kKeyReturn},
      {"Space", nullptr, kKeyAction}, {"F1", nullptr, kKeyF1},
      {"F2", nullptr, kKeyF2},        {"F5", nullptr, kKeyApp1},
      {"F12", nullptr, kKeyApp8},     {"Insert", nullptr, kKeyF6},
      {"Pause", nullptr, kKeyPower},  {"1", nullptr, '1'},
      {"1", &config, kKeyApp1},       {"F5", &config, kKeyF3},
      {"F6", &config, kKeyApp2},      {"Ctrl+X", nullptr, std::nullopt},
  };
  // F5 to F12 stand for App1 to App8 by default. The F6 row with [keys] still gives App2, because
  // an override replaces its own key and leaves the others as they were.
  for (const Case& c : cases)
    EXPECT_EQ(MapHostKey(c.host, c.config), c.code) << c.host << (c.config ? " with [keys]" : "");
}

// A window that records keys and may take some.
class KeyWindow : public Window {
 public:
  // Creating the window here brings it to the front, so of two KeyWindows the one constructed last
  // is the foreground window. The keys in takes are those the handlers report as handled, which
  // stops them from going further.
  KeyWindow(Ui& ui, const char16_t* title, std::set<int> takes)
      : Window(ui), takes_(std::move(takes)) {
    Create(title, u"KeyWindow", Rect::At(0, 26, 240, 294));
  }
  // Kept in order of arrival. The tests compare the whole list, so an extra or misplaced key fails
  // as surely as a missing one.
  std::vector<std::string> seen;

 protected:
  // The key is recorded before the answer is worked out, so keys the window declines show up in
  // seen as well.
  bool OnKeyDown(int key, bool) override {
    seen.push_back("down " + KeyName(key));
    return takes_.count(key) != 0;
  }
  bool OnKeyUp(int key) override {
    seen.push_back("up " + KeyName(key));
    return takes_.count(key) != 0;
  }
  // Press and release both arrive here; the kModKeyUp bit in the modifiers tells them apart.
  void OnHotKey(int id, unsigned modifiers, int key) override {
    seen.push_back("hotkey " + std::to_string(id) + (modifiers & kModKeyUp ? " up " : " down ") +
                   KeyName(key));
  }

 private:
  std::set<int> takes_;
};

class KeysTest : public UiTest {
 protected:
  // The quit line is appended directly, so each script must end in a newline or its last command
  // would run into it. A failed ASSERT_TRUE leaves only this helper, not the test that called it.
  void Play(const std::string& script) {
    std::string error;
    ASSERT_TRUE(system_->PlayScript(script + "quit\n", "test", &error)) << error;
    ui().Run();
  }
  Keyboard& keyboard() { return system_->keyboard(); }
};

TEST_F(KeysTest, HotKeysReachOnlyTheForegroundWindowsRegistrations) {
  KeyWindow back(ui(), u"Back", {});
  KeyWindow front(ui(), u"Front", {});
  ASSERT_TRUE(front.IsForeground());
  EXPECT_TRUE(keyboard().RegisterHotKey(back.handle(), 4002, kModWindows, kKeyApp1));
  EXPECT_TRUE(keyboard().RegisterHotKey(front.handle(), 4001, kModWindows, kKeyApp2));
  // Back already holds this key with the same modifiers, so another window cannot have it, even
  // under a new id.
  EXPECT_FALSE(keyboard().RegisterHotKey(front.handle(), 4003, kModWindows, kKeyApp1));
  // The key is free, but front already uses the id 4001.
  EXPECT_FALSE(keyboard().RegisterHotKey(front.handle(), 4001, kModWindows, kKeyApp3));
  // App1 belongs to back, which is not in front, so neither window hears of it. App2 arrives as a
  // hot key in place of the plain key messages. App3 arrives as a plain key because its
  // registration was refused above.
  Play("press App1\npress App2\npress App3\n");
  EXPECT_TRUE(back.seen.empty());
  EXPECT_EQ(front.seen, (std::vector<std::string>{"hotkey 4001 down App2", "hotkey 4001 up App2",
                                                  "down App3", "up App3"}));
  // The registration made while back was behind now takes effect, with no need to register again.
  back.SetForeground();
  front.seen.clear();
  Play("press App1\n");
  EXPECT_EQ(back.seen, (std::vector<std::string>{"hotkey 4002 down App1", "hotkey 4002 up App1"}));
  EXPECT_TRUE(front.seen.empty());
  EXPECT_TRUE(keyboard().UnregisterHotKey(back.handle(), 4002));
  // The first call removed the id, so there is nothing left to remove.
  EXPECT_FALSE(keyboard().UnregisterHotKey(back.handle(), 4002));
}

TEST_F(KeysTest, WindowSeesKeysBeforeTheFocusedControl) {
  KeyWindow window(ui(), u"Keys", {kKeyLeft});
  Control* edit = window.CreateItem({ControlKind::kEdit, 104, u"ab", Rect::At(10, 10, 100, 20)});
  edit->Focus();
  // The caret goes after the "b", which makes the text show whether Left got through: with Left
  // kept by the window, Back deletes "b" and leaves "a"; had the edit moved its caret, Back would
  // delete "a" and leave "b".
  static_cast<EditControl*>(edit)->SetSelection(2, 2);
  // Left is taken by the window; Back goes on to the edit.
  Play("press Left\npress Back\n");
  EXPECT_EQ(window.seen,
            (std::vector<std::string>{"down Left", "up Left", "down Back", "up Back"}));
  EXPECT_EQ(edit->Text(), u"a");
}

TEST_F(KeysTest, HostKeysGoThroughTheKeyMapAndUntakenOnesReachTheControl) {
  KeyWindow window(ui(), u"Keys", {kKeyApp1});
  Control* edit = window.CreateItem({ControlKind::kEdit, 104, u"", Rect::At(10, 10, 100, 20)});
  edit->Focus();
  // F5 becomes App1 and stops at the window. Space becomes the Action key, yet the edit still
  // receives it as a typed space, hence "5 " in the end.
  Play("hostkey F5\nhostkey 5\nhostkey Space\n");
  EXPECT_EQ(window.seen, (std::vector<std::string>{"down App1", "up App1", "down 5", "up 5",
                                                   "down Action", "up Action"}));
  EXPECT_EQ(edit->Text(), u"5 ");
}

TEST(HostKeys, DeviceIniChangesTheMapOfARunningProgram) {
  testing::TempDir dir;
  {
    IniFile ini;
    ini.Set("keys", "1", "App3");
    ini.Save(dir / "device.ini");
  }
  // Declared before the system, which is given its address, so that it is destroyed after it.
  IniFile config;
  ASSERT_TRUE(config.Load(dir / "device.ini"));
  int argc = 1;
  char name[] = "t";
  char* argv[] = {name, nullptr};
  WindowSystemOptions options;
  // The configuration has to be in the options before Start, which is why this test does not use
  // the fixture's system.
  options.config = &config;
  options.scale = testing::kTestScale;
  auto system = WindowSystem::Start(argc, argv, options);
  KeyWindow window(system->ui(), u"Keys", {});
  std::string error;
  ASSERT_TRUE(system->PlayScript("hostkey 1\nquit\n", "test", &error)) << error;
  system->ui().Run();
  EXPECT_EQ(window.seen, (std::vector<std::string>{"down App3", "up App3"}));
}

TEST_F(KeysTest, SynthesizedKeysArriveFromTheEventLoopAndSetTheKeyState) {
  KeyWindow window(ui(), u"Keys", {});
  // The second argument is true for a release. SendKey only queues the key; the window sees it
  // when ProcessEvents runs.
  keyboard().SendKey(kKeyPower, false);
  EXPECT_TRUE(window.seen.empty());
  ui().ProcessEvents();
  EXPECT_EQ(window.seen, (std::vector<std::string>{"down Power"}));
  EXPECT_TRUE(keyboard().IsKeyDown(kKeyPower));
  keyboard().SendKey(kKeyPower, true);
  ui().ProcessEvents();
  EXPECT_FALSE(keyboard().IsKeyDown(kKeyPower));
}

TEST_F(KeysTest, KeysNoWindowTakesGoToTheShell) {
  // The window takes App3 alone, so App3 is the one application key that leaves no line from the
  // shell.
  KeyWindow window(ui(), u"Keys", {kKeyApp3});
  ::testing::internal::CaptureStderr();
  // The handheld's own button handling: Windows key, application key, Windows key.
  Play(
      "key down Windows\npress App2\npress App3\nkey up Windows\n"
      "key down Windows\nkey up Windows\nkey down Power\n");
  // Releasing the Windows key opens the Start menu only when no other key was pressed while it was
  // held: the first release says nothing, the second one does.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Shell: App2 starts nothing\n"
            "Shell: Start menu\n"
            "Shell: power key\n");
}

// The application keys of device.ini start their programs through the program's
// Processes when no window takes them.
class AppKeysTest : public ::testing::Test {
 protected:
  void Start(Processes& processes) {
    IniFile ini;
    ini.Set("appkeys", "App2", "\\Windows\\Calendar.exe");
    // No test installs this program, so App3 stands for a key whose program cannot be started.
    ini.Set("appkeys", "App3", "\\Windows\\Missing.exe");
    ASSERT_TRUE(ini.Save(dir_ / "device.ini"));
    ASSERT_TRUE(config_.Load(dir_ / "device.ini"));
    int argc = 1;
    char name[] = "t";
    char* argv[] = {name, nullptr};
    WindowSystemOptions options;
    options.config = &config_;
    options.scale = testing::kTestScale;
    system_ = WindowSystem::Start(argc, argv, options);
    // Goes into the context before Attach, so that the shell starts programs through the caller's
    // processes.
    test_.platform.processes = processes;
    system_->Attach(test_.platform);
  }
  // Returns what the shell wrote to standard error during the script. It uses EXPECT_TRUE because
  // the ASSERT macros need a function that returns void.
  std::string Play(const std::string& script) {
    ::testing::internal::CaptureStderr();
    std::string error;
    EXPECT_TRUE(system_->PlayScript(script + "quit\n", "test", &error)) << error;
    system_->ui().Run();
    return ::testing::internal::GetCapturedStderr();
  }

  testing::TempDir dir_;
  IniFile config_;
  testing::TestPlatform test_;
  // Declared last and so destroyed first, while the configuration and the context it was given
  // still exist.
  std::unique_ptr<WindowSystem> system_;
};

TEST_F(AppKeysTest, AKeyNoWindowTakesStartsItsProgram) {
  testing::RecordingProcesses processes;
  processes.installed = {"\\Windows\\Calendar.exe"};
  Start(processes);
  KeyWindow window(system_->ui(), u"Keys", {kKeyApp4});
  struct Case {
    const char* key;
    // One recorder serves all rows, so the list grows and the rows depend on their order. App3 is
    // listed although it fails, since the attempt itself is recorded.
    std::vector<std::string> started;  // all so far
    const char* said;
  } cases[] = {
      {"App2", {"\\Windows\\Calendar.exe"}, ""},
      // A key the window takes starts nothing.
      {"App4", {"\\Windows\\Calendar.exe"}, ""},
      {"App1", {"\\Windows\\Calendar.exe"}, "Shell: App1 starts nothing\n"},
      {"App3",
       {"\\Windows\\Calendar.exe", "\\Windows\\Missing.exe"},
       "Shell: App3 cannot start \\Windows\\Missing.exe\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Play(std::string("press ") + c.key + "\n"), c.said) << c.key;
    EXPECT_EQ(processes.started, c.started) << c.key;
  }
  // Both attempts, App2 and App3, pass an empty command line.
  EXPECT_EQ(processes.commandLines, (std::vector<std::string>{"", ""}));
}

TEST_F(AppKeysTest, TheProgramInstalledOnTheDeviceRuns) {
  const DevicePaths paths = DevicePaths::For(dir_ / "device");
  std::filesystem::create_directories(std::filesystem::path(paths.fs) / "Windows");
  std::filesystem::create_directories(paths.run);
  const std::string marker = dir_ / "calendar-ran";
  // The place on the host of \Windows\Calendar.exe, the path that Start gives to App2.
  const std::string program = paths.fs + "/Windows/Calendar.exe";
  // The script writes to a temporary name and then renames it, so once the marker exists its
  // content is complete. The unnamed stream closes at the end of this statement, before the
  // program is run.
  std::ofstream(program) << "#!/bin/sh\necho \"$PLX_DEVICE\" > '" << marker << ".tmp' && mv '"
                         << marker << ".tmp' '" << marker << "'\n";
  // Without the execute permission the host could not start the script.
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  std::unique_ptr<Processes> processes = MakeDeviceProcesses(paths);
  Start(*processes);
  KeyWindow window(system_->ui(), u"Keys", {});
  EXPECT_EQ(Play("press App2\n"), "");
  // The program runs on its own after the key is handled, so wait for the marker, at most 500 * 10
  // ms = 5 seconds.
  for (int i = 0; i < 500 && !std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string device;
  std::getline(std::ifstream(marker), device);
  // The program finds the root of its device in PLX_DEVICE; getline drops the newline that echo
  // added.
  EXPECT_EQ(device, paths.root);
}

TEST_F(KeysTest, RecordingKeyboardSeesWhatTheProgramSendsAndWindowsStillGetIt) {
  KeyWindow window(ui(), u"Keys", {});
  testing::RecordingKeyboard keys(&keyboard());
  keys.SendKey(kKeyWindows, false);
  keys.SendKey(kKeyApp2, false);
  keys.SendKey(kKeyApp2, true);
  keys.SendKey(kKeyWindows, true);
  EXPECT_TRUE(keys.RegisterHotKey(window.handle(), 4001, kModWindows, kKeyApp3));
  // Refused for the repeated id, so registrations() below counts one.
  EXPECT_FALSE(keys.RegisterHotKey(window.handle(), 4001, kModWindows, kKeyApp4));
  ::testing::internal::CaptureStderr();
  // Also delivers the four keys queued above, which therefore come before App3 in seen. The
  // capture around it keeps the shell's lines out of the test's output.
  Play("press App3\n");
  ::testing::internal::GetCapturedStderr();
  using Sent = testing::RecordingKeyboard::SentKey;
  // Only keys sent through the wrapper are recorded; the App3 played by the script is not among
  // them.
  EXPECT_EQ(keys.sent(),
            (std::vector<Sent>{
                {kKeyWindows, false}, {kKeyApp2, false}, {kKeyApp2, true}, {kKeyWindows, true}}));
  EXPECT_EQ(keys.registrations().size(), 1u);
  EXPECT_EQ(window.seen,
            (std::vector<std::string>{"down Windows", "down App2", "up App2", "up Windows",
                                      "hotkey 4001 down App3", "hotkey 4001 up App3"}));
}

TEST_F(KeysTest, SoftKeyOpensTheMenuBarPopup) {
  // Static, so that the address given to SetResources stays valid after the test body ends.
  static const Resources resources = {
      u"Tester",
      {},
      {},
      {{130, {{u"Options", 0, 0, {{u"Custom Tests", 32778}, {u"Help", 32781}}}}}},
      {}};
  ui().SetResources(&resources);
  struct BarWindow : KeyWindow {
    using KeyWindow::KeyWindow;
    std::vector<int> commands;
    void OnCommand(int id, int) override { commands.push_back(id); }
  } window(ui(), u"Bar", {});
  ASSERT_TRUE(window.SetMenuBar(130));
  // The resources define menu bar 130 only.
  EXPECT_FALSE(window.SetMenuBar(131));
  // The window ends above the menu bar.
  EXPECT_EQ(window.WindowRect(), Rect::At(0, 26, 240, 268));
  // The first Down lands on Custom Tests and the second on Help, so Return sends 32781.
  Play("press SoftLeft\nwait 1\npress Down\npress Down\npress Return\n");
  EXPECT_EQ(window.commands, (std::vector<int>{32781}));
}

}  // namespace
}  // namespace plx
