// Dialogs from templates, their controls and modal loops, timers, painting, screenshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/text.h"
#include "platform/ui.h"
#include "ui_fixture.h"

namespace plx {
namespace {

using testing::UiTest;

// Exercises dialogs built from templates, with their controls, modal loops, timers, painting, list
// views and popup menus. Recorder turns each callback into a line in seen and offers hooks through
// which a test acts from inside the dialog. Input comes from scripts that run while an event loop
// runs, either Ui::Run or the loop inside DoModal or TrackPopupMenu. Results are read from seen,
// from the text a dump prints, or from pixels of a grabbed screen. Window content starts 26 pixels
// down, below the top bar.
constexpr int kMainDialog = 102;
constexpr int kListDialog = 103;
constexpr int kEmptyDialog = 104;

// Handed to SetResources by pointer, so it has to stay alive as long as any window system uses it;
// as a constant at namespace scope it does. A width and height of 0 make a dialog fill the screen
// below the top bar.
const Resources kResources = {
    u"Tester",
    {{1, u"Hello"}},
    {
        {kMainDialog,
         u"Main",
         0,
         0,
         {
             {ControlKind::kLabel, 1029, u"Parlivox Audio", Rect::At(10, 10, 200, 20),
              kStyleCenter},
             {ControlKind::kEdit, 1038, u"4", Rect::At(10, 40, 80, 20), kStyleDigits},
             {ControlKind::kButton, 1008, u"Test", Rect::At(10, 70, 60, 24)},
             {ControlKind::kCheckBox, 1050, u"Loud", Rect::At(80, 70, 60, 24), kStyleDisabled},
             {ControlKind::kButton, 1009, u"Done", Rect::At(150, 70, 60, 24), kStyleHidden},
             {ControlKind::kDropDown, 173, u"", Rect::At(10, 100, 70, 20), kStyleSort},
             {ControlKind::kTrackBar, 1024, u"", Rect::At(10, 130, 100, 20)},
         }},
        {kListDialog,
         u"List",
         0,
         0,
         {
             {ControlKind::kListView, 1073, u"", Rect::At(0, 0, 240, 150)},
             {ControlKind::kButton, 500, u"", Rect::At(20, 200, 40, 30), kStyleOwnerDraw},
         }},
        {kEmptyDialog, u"Empty", 100, 100, {}, {}, kDialogTitleOk},
    },
    {},
    {{7, [] { return Image::Filled(4, 3, Rgb(1, 2, 3)); }}}};

// Records what reaches it.
class Recorder : public Dialog {
 public:
  Recorder(Ui& ui, int id) : Dialog(ui, id) {}
  std::vector<std::string> seen;
  // The hooks are all optional and empty by default. Set onInit before the dialog is created,
  // since it runs during creation.
  std::function<void(Recorder&)> onInit;
  std::function<void(Recorder&, int)> onTimer;
  std::function<void(const DrawItem&, Painter&)> onDraw;
  std::function<void(Painter&)> onPaint;
  std::function<void(Recorder&, std::uintptr_t)> onUser;

 protected:
  bool OnInitDialog() override {
    if (onInit) onInit(*this);
    return true;
  }
  void OnCommand(int id, int code) override {
    seen.push_back("command " + std::to_string(id) + " " + std::to_string(code));
    // Passed on after recording, because the base class acts on commands: the OK of the title bar
    // ends the dialog this way.
    Dialog::OnCommand(id, code);
  }
  void OnNotify(int id, int code, int item) override {
    seen.push_back("notify " + std::to_string(id) + " " + std::to_string(code) + " " +
                   std::to_string(item));
  }
  void OnContextMenu(Point p) override {
    seen.push_back("context " + std::to_string(p.x) + " " + std::to_string(p.y));
  }
  void OnTimer(int id) override {
    seen.push_back("timer " + std::to_string(id));
    if (onTimer) onTimer(*this, id);
  }
  std::intptr_t OnMessage(unsigned message, std::uintptr_t w, std::intptr_t l) override {
    // The tests' own message. A w of 99 ends the dialog with l as its result, and onUser still
    // runs after that. The fixed answer 42 lets a sender see that the message arrived here.
    if (message == kMsgUser + 5) {
      seen.push_back("user " + std::to_string(w));
      if (w == 99) EndDialog(static_cast<int>(l));
      if (onUser) onUser(*this, w);
      return 42;
    }
    return Dialog::OnMessage(message, w, l);
  }
  void OnDrawItem(const DrawItem& item, Painter& painter) override {
    if (onDraw) onDraw(item, painter);
  }
  void OnPaint(Painter& painter) override {
    if (onPaint) onPaint(painter);
  }
};

class DialogTest : public UiTest {
 protected:
  // The base set-up comes first, as it provides the window system that ui() needs.
  void SetUp() override {
    UiTest::SetUp();
    ui().SetResources(&kResources);
  }
  // Runs a script and the event loop until the script has quit.
  std::string Play(const std::string& script) {
    ::testing::internal::CaptureStdout();
    std::string error;
    // An EXPECT, since the ASSERT macros cannot be used in a function that returns a value. The
    // script has to contain a quit, or Run goes on waiting.
    EXPECT_TRUE(system_->PlayScript(script, "test", &error)) << error;
    ui().Run();
    return ::testing::internal::GetCapturedStdout();
  }
};

TEST_F(DialogTest, DumpShowsEveryControlOfTheTemplate) {
  Recorder dialog(ui(), kMainDialog);
  ASSERT_TRUE(dialog.CreateModeless());
  dialog.ItemAs<DropDown>(173)->AddItem(u"SDCard");
  dialog.ItemAs<DropDown>(173)->AddItem(u"Int Mem");
  // The drop-down sorts its items, so index 1 is SDCard although it was added first.
  dialog.ItemAs<DropDown>(173)->SetSelection(1);
  dialog.CheckItem(1050, true);
  std::string out = Play("dump\nquit\n");
  // Controls come in template order. The edit has the focus without being given it, the label
  // before it taking none, and the disabled check box could still be checked by the program.
  EXPECT_EQ(out,
            "window \"Main\" class Dialog dialog 102\n"
            "  1029 label \"Parlivox Audio\" shown enabled unchecked\n"
            "  1038 edit \"4\" shown enabled unchecked focus\n"
            "  1008 button \"Test\" shown enabled unchecked\n"
            "  1050 checkbox \"Loud\" shown disabled checked\n"
            "  1009 button \"Done\" hidden enabled unchecked\n"
            "  173 dropdown \"SDCard\" shown enabled unchecked\n"
            "    item 0 \"Int Mem\"\n"
            "    item 1 \"SDCard\"\n"
            "  1024 trackbar \"0\" shown enabled unchecked\n"
            "panel down\n"
            "led 0 off\n"
            "led 1 off\n"
            "end\n");
}

TEST_F(DialogTest, ControlsAnswerByIdAndKind) {
  Recorder dialog(ui(), kMainDialog);
  ASSERT_TRUE(dialog.CreateModeless());
  EXPECT_NE(dialog.ItemAs<EditControl>(1038), nullptr);
  EXPECT_EQ(dialog.ItemAs<ListView>(1038), nullptr);
  EXPECT_EQ(dialog.Item(4242), nullptr);
  // ItemInt reads the digits a text starts with: "100000 bytes" gives 100000, while "x1" starts
  // with none and gives 0.
  EXPECT_EQ(dialog.ItemInt(1038), 4);
  dialog.SetItemText(1038, u"100000 bytes");
  EXPECT_EQ(dialog.ItemInt(1038), 100000);
  dialog.SetItemText(1038, u"x1");
  EXPECT_EQ(dialog.ItemInt(1038), 0);
  EXPECT_EQ(dialog.ItemText(4242), u"");
  dialog.ShowItem(1009, true);
  EXPECT_TRUE(dialog.Item(1009)->IsShown());
  // A control's rectangle is relative to its dialog, a dialog's to the screen.
  EXPECT_EQ(dialog.Item(1029)->GetRect(), Rect::At(10, 10, 200, 20));
  EXPECT_EQ(dialog.WindowRect(), Rect::At(0, 26, 240, 294));
  // An empty string matches any class or title, as the next line uses.
  EXPECT_EQ(ui().FindWindow(u"Dialog", u"Main"), dialog.handle());
  EXPECT_EQ(ui().FindWindow(u"", u"Nothing"), 0u);
  EXPECT_EQ(ui().LoadString(1), u"Hello");
  EXPECT_EQ(ui().LoadBitmap(7).width, 4);
  EXPECT_TRUE(ui().LoadBitmap(8).empty());
}

TEST_F(DialogTest, ButtonTapSendsItsCommandAndDigitsOnlyEditDropsLetters) {
  Recorder dialog(ui(), kMainDialog);
  ASSERT_TRUE(dialog.CreateModeless());
  // Empties the template's "4", so that only the typed characters are left to compare.
  dialog.SetItemText(1038, u"");
  dialog.FocusItem(1038);
  // The button is at 10,70 in the dialog, which starts 26 pixels down.
  Play("type 12a3\ntap 30 108\nquit\n");
  EXPECT_EQ(dialog.ItemText(1038), u"123");
  EXPECT_NE(std::find(dialog.seen.begin(), dialog.seen.end(), "command 1008 0"), dialog.seen.end());
}

TEST_F(DialogTest, DoModalReturnsTheResultOfEndDialogAndReenablesTheOwner) {
  Recorder owner(ui(), kMainDialog);
  ASSERT_TRUE(owner.CreateModeless());
  Recorder modal(ui(), kEmptyDialog);
  bool ownerDisabled = false;
  modal.onInit = [&](Recorder& d) {
    ownerDisabled = !owner.IsEnabled();
    // Both messages wait in the queue until the modal loop runs. They are handled in the order
    // posted, so "user 1" is recorded before 99 ends the dialog with 7.
    d.Post(kMsgUser + 5, 1, 0);
    d.Post(kMsgUser + 5, 99, 7);
  };
  EXPECT_EQ(modal.DoModal(&owner), 7);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(owner.IsEnabled());
  EXPECT_TRUE(owner.IsForeground());
  EXPECT_EQ(modal.seen, (std::vector<std::string>{"user 1", "user 99"}));
  EXPECT_FALSE(modal.IsCreated());
  // The owner still answers messages after the modal dialog has ended.
  EXPECT_EQ(ui().SendMessage(owner.handle(), kMsgUser + 5, 3, 0), 42);
  // No template has the id 999, and a dialog that cannot be created returns -1 without running a
  // loop.
  EXPECT_EQ(Recorder(ui(), 999).DoModal(), -1);
}

TEST_F(DialogTest, MessagesPostedFromAnotherThreadRunOnTheWindowThread) {
  Recorder modal(ui(), kEmptyDialog);
  std::thread poster;
  std::thread::id handledOn;
  WindowHandle h = 0;
  modal.onInit = [&](Recorder& d) {
    h = d.handle();
    Ui* u = &ui();
    // The thread gets the Ui pointer and the handle by value, so it never touches the dialog
    // object, which belongs to the window's thread.
    poster = std::thread([u, h = h] {
      for (std::uintptr_t i = 1; i <= 3; ++i) EXPECT_TRUE(u->PostMessage(h, kMsgUser + 5, i, 0));
      EXPECT_TRUE(u->PostMessage(h, kMsgUser + 5, 99, 8));
    });
  };
  modal.onUser = [&](Recorder&, std::uintptr_t) { handledOn = std::this_thread::get_id(); };
  EXPECT_EQ(modal.DoModal(), 8);
  // The loop can end while the poster is still returning from its last call, so it is joined
  // before its results are relied on.
  poster.join();
  EXPECT_EQ(handledOn, std::this_thread::get_id());
  EXPECT_EQ(modal.seen, (std::vector<std::string>{"user 1", "user 2", "user 3", "user 99"}));
  EXPECT_FALSE(ui().PostMessage(h, kMsgUser, 0, 0));  // the dialog is gone
}

TEST_F(DialogTest, TitleBarOkEndsTheDialogWithOk) {
  Recorder modal(ui(), kEmptyDialog);
  std::string error;
  // The script is loaded before the dialog exists and plays once DoModal runs its loop. The point
  // 225,12 is in the top bar, near its right end. No quit is needed, as the OK ends the loop.
  ASSERT_TRUE(system_->PlayScript("tap 225 12\n", "test", &error)) << error;
  EXPECT_EQ(modal.DoModal(), kIdOk);
  EXPECT_EQ(modal.seen, (std::vector<std::string>{"command 1 0"}));
}

TEST_F(DialogTest, TimersFireByIdUntilKilled) {
  Recorder dialog(ui(), kEmptyDialog);
  int ticks = 0;
  dialog.onInit = [](Recorder& d) { d.SetTimer(1, 1); };
  dialog.onTimer = [&](Recorder& d, int id) {
    // Ticks are counted for timer 1 only. On the third it kills itself and starts timer 2, so a
    // further "timer 1" in the record would mean that KillTimer had failed.
    if (id == 1 && ++ticks == 3) {
      d.KillTimer(1);
      d.SetTimer(2, 1);
    } else if (id == 2) {
      d.KillTimer(2);
      d.EndDialog(5);
    }
  };
  EXPECT_EQ(dialog.DoModal(), 5);
  EXPECT_EQ(dialog.seen, (std::vector<std::string>{"timer 1", "timer 1", "timer 1", "timer 2"}));
}

TEST_F(DialogTest, ListViewKeepsRowsSelectionMarkAndNotifies) {
  Recorder dialog(ui(), kListDialog);
  ASSERT_TRUE(dialog.CreateModeless());
  ListView* list = dialog.ItemAs<ListView>(1073);
  ASSERT_NE(list, nullptr);
  list->AddColumn(u"Name", 120);
  list->AddColumn(u"Size", 60, kTextRight);
  EXPECT_EQ(list->ColumnWidth(1), 60);
  for (int i = 0; i < 3; ++i) {
    int row = list->InsertRow(i, W("rec" + std::to_string(i)));
    list->SetCell(row, 1, W(std::to_string(i * 10) + "K"));
    list->SetRowData(row, 100 + i);
  }
  // Inserting at 0 pushes the other rows down with their cells and data: rec2 moves from row 2 to
  // row 3 and keeps its 102.
  list->InsertRow(0, u"Folder");
  EXPECT_EQ(list->RowCount(), 4);
  EXPECT_EQ(list->Cell(1, 0), u"rec0");
  EXPECT_EQ(list->RowData(3), 102);
  list->Select(2);
  EXPECT_EQ(list->Selection(), 2);
  EXPECT_EQ(list->SelectionMark(), 2);
  list->DeleteRow(0);
  // Still rec1: the mark follows its row, from 2 to 1, when a row above it is deleted.
  EXPECT_EQ(list->SelectionMark(), 1);
  EXPECT_TRUE(dialog.seen.empty());  // changes made by the program notify nobody
  // The key moves the selection from rec1 to rec2. Unlike Select, this notifies the dialog, with
  // code 100 and the new row.
  std::string out = Play("press Down\ndump\nquit\n");
  EXPECT_NE(out.find("    row 0 \"rec0\" \"0K\"\n    row 1 \"rec1\" \"10K\"\n"
                     "    row 2 \"rec2\" \"20K\" selected\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(dialog.seen, (std::vector<std::string>{"notify 1073 100 2"}));
}

TEST_F(DialogTest, TapsDoubleTapsAndHoldsOnListRows) {
  Recorder dialog(ui(), kListDialog);
  ASSERT_TRUE(dialog.CreateModeless());
  ListView* list = dialog.ItemAs<ListView>(1073);
  list->AddColumn(u"Name", 200);
  for (int i = 0; i < 3; ++i) list->InsertRow(i, W("rec" + std::to_string(i)));
  int y = 0;
  while (y < 150 && list->RowAt(Point{10, y}) != 1) ++y;
  ASSERT_LT(y, 150);
  // From list to screen coordinates: 26 for the top bar, and 2 more to be clear of the row's edge.
  int screenY = 26 + y + 2;
  std::string taps = "tap 10 " + std::to_string(screenY) + "\ndoubletap 10 " +
                     std::to_string(screenY) + "\nhold 10 " + std::to_string(screenY) + "\n";
  Play(taps + "quit\n");
  // The tap gives 100 for the new selection and 101 for the tap. The double tap gives 101 and 102,
  // with no second 100 as the row is already selected. The hold gives only the context menu, at a
  // point in screen coordinates.
  EXPECT_EQ(dialog.seen, (std::vector<std::string>{"notify 1073 100 1", "notify 1073 101 1",
                                                   "notify 1073 101 1", "notify 1073 102 1",
                                                   "context 10 " + std::to_string(screenY)}));
  EXPECT_EQ(list->SelectionMark(), 1);
}

TEST_F(DialogTest, OwnerDrawnListRowsAreDrawnByTheirWindow) {
  Recorder dialog(ui(), kListDialog);
  std::vector<int> drawn;
  dialog.onDraw = [&](const DrawItem& item, Painter& p) {
    // The dialog also has an owner-drawn button, 500, whose drawing arrives through the same hook.
    if (item.controlId != 1074) return;
    drawn.push_back(item.item);
    p.FillRect(item.rect, item.selected ? Rgb(0, 0, 255) : Rgb(255, 0, 0));
  };
  ASSERT_TRUE(dialog.CreateModeless());
  auto* list = dynamic_cast<ListView*>(
      dialog.CreateItem({ControlKind::kListView, 1074, u"", Rect::At(0, 160, 240, 100),
                         kStyleOwnerDraw | kStyleNoHeader}));
  ASSERT_NE(list, nullptr);
  list->AddColumn(u"Name", 120);
  list->AddColumn(u"Size", 120);
  list->SetRowHeight(20);
  for (int i = 0; i < 3; ++i) list->InsertRow(i, u"row");
  list->Select(1);
  Image shot = ui().GrabScreen();
  auto at = [&](int x, int y) { return shot.At(x * testing::kTestScale, y * testing::kTestScale); };
  // The list starts at 26 + 160 on the screen; rows of 20 pixels, drawn across both columns.
  EXPECT_EQ(at(10, 186 + 10), Rgb(255, 0, 0));
  // 200 lies in the second column, which starts at 120: one drawing call covers the whole row.
  EXPECT_EQ(at(200, 186 + 10), Rgb(255, 0, 0));
  // Row 1 is the selected one, so it was filled with blue.
  EXPECT_EQ(at(10, 186 + 30), Rgb(0, 0, 255));
  EXPECT_EQ(at(10, 186 + 50), Rgb(255, 0, 0));
  // With rows of 20 pixels, 45 lies in the third, index 2.
  EXPECT_EQ(list->RowAt(Point{5, 45}), 2);
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), 2), drawn.end());
}

TEST_F(DialogTest, OwnerDrawnButtonAndWindowPaintReachTheScreen) {
  Recorder dialog(ui(), kListDialog);
  dialog.onPaint = [](Painter& p) {
    p.FillRect(Rect::At(100, 200, 30, 30), Rgb(0, 200, 0));
    // A 2 x 1 bitmap, its left pixel the transparent colour, stretched over the green.
    Image image = Image::Filled(2, 1, Rgb(255, 0, 255));
    // Opaque black, with the alpha in the top byte.
    image.pixels[1] = 0xFF000000u;
    p.DrawImageTransparent(image, Rect::At(100, 220, 20, 10), Rgb(255, 0, 255));
    p.FrameRect(Rect::At(150, 200, 20, 20), Rgb(0, 0, 0), 2);
    p.DrawText(u"W", Rect::At(180, 200, 30, 30), Font{u"Tahoma", 24, true}, Rgb(0, 0, 0),
               kTextCenter | kTextVCenter);
  };
  dialog.onDraw = [](const DrawItem& item, Painter& p) {
    EXPECT_EQ(item.controlId, 500);
    p.FillRect(item.rect, Rgb(255, 0, 0));
    // The painter's origin is the button's own corner: y 10 here is 200 + 10 + 26, so 236 on the
    // screen.
    p.Line(Point{0, 10}, Point{40, 10}, Rgb(0, 0, 255), 2);
  };
  ASSERT_TRUE(dialog.CreateModeless());
  Image shot = ui().GrabScreen();
  ASSERT_EQ(shot.width, 240 * testing::kTestScale);
  auto at = [&](int x, int y) { return shot.At(x * testing::kTestScale, y * testing::kTestScale); };
  // Dialog client 20,200 is screen 20,226.
  EXPECT_EQ(at(25, 230), Rgb(255, 0, 0));
  EXPECT_EQ(at(25, 236), Rgb(0, 0, 255));
  EXPECT_EQ(at(110, 236), Rgb(0, 200, 0));
  EXPECT_EQ(at(104, 250), Rgb(0, 200, 0));  // transparent: the green shows
  // Stretched to 20 pixels, each of the bitmap's two pixels covers 10: 100 to 110 is the
  // transparent one, 110 to 120 the black one.
  EXPECT_EQ(at(115, 250), Rgb(0, 0, 0));
  EXPECT_EQ(at(150, 226), Rgb(0, 0, 0));  // the frame
  EXPECT_EQ(at(151, 227), Rgb(0, 0, 0));
  EXPECT_EQ(at(160, 236), Rgb(255, 255, 255));  // inside the frame
  int dark = 0;
  // Counts dark points in the letter's box, one for each device pixel. A lower bound is enough, as
  // the exact shape depends on the font.
  for (int y = 226; y < 256; ++y)
    for (int x = 180; x < 210; ++x) dark += at(x, y).r < 100;
  EXPECT_GT(dark, 20);                   // the letter was drawn
  EXPECT_EQ(at(5, 5), Rgb(0, 40, 120));  // the top bar
}

TEST_F(DialogTest, MenuPopupCommandChosenByScript) {
  Recorder dialog(ui(), kMainDialog);
  Menu popup({{u"Custom Tests", 32778},
              {u"Greyed", 32779, kMenuGrayed},
              {u"", 0, kMenuSeparator},
              {u"About", 32780, kMenuChecked}});
  int chosen = -1;
  dialog.onUser = [&](Recorder& d, std::uintptr_t w) {
    // TrackPopupMenu returns only when the menu is closed, and the script's keys are played
    // meanwhile. It gives back the chosen id and, without kPopupReturnCommand, also sends it as a
    // command.
    if (w == 2) chosen = d.TrackPopupMenu(popup, Point{20, 60});
  };
  ASSERT_TRUE(dialog.CreateModeless());
  dialog.Post(kMsgUser + 5, 2, 0);
  // The first Down marks the first item; the second skips the greyed one and the separator.
  std::string out = Play("wait 1\npress Down\npress Down\ndump\npress Return\nquit\n");
  EXPECT_EQ(chosen, 32780);
  EXPECT_NE(out.find("  menu 32779 \"Greyed\" disabled unchecked\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  menu 32780 \"About\" enabled checked current\n"), std::string::npos) << out;
  EXPECT_EQ(dialog.seen.back(), "command 32780 0");
  EXPECT_FALSE(ui().IsMenuOpen());
}

TEST_F(DialogTest, AMenuTooTallForTheScreenOpensPageByPage) {
  Recorder dialog(ui(), kMainDialog);
  std::vector<MenuItem> items;
  // Item n has the id 100 + n, so "Item 30" is 130.
  for (int i = 1; i <= 30; ++i) items.push_back({u"Item " + W(std::to_string(i)), 100 + i});
  int chosen = -1;
  dialog.onUser = [&](Recorder& d, std::uintptr_t w) {
    if (w == 2) chosen = d.TrackPopupMenu(Menu(items), Point{0, 30}, kPopupReturnCommand);
  };
  ASSERT_TRUE(dialog.CreateModeless());
  dialog.Post(kMsgUser + 5, 2, 0);
  std::string out = Play("wait 1\ndump\nmenu More...\ndump\nmenu Item 30\nquit\n");
  EXPECT_EQ(chosen, 130) << out;
  // The first page ends in "More..."; the second starts where the first stopped.
  const std::size_t second = out.find("window", out.find("menu -1 \"More...\""));
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_NE(out.find("menu 101 \"Item 1\""), std::string::npos) << out;
  // Searching from the start and from the second dump finds the same place, so the last item was
  // not on the first page.
  EXPECT_EQ(out.find("menu 130 "), out.find("menu 130 ", second)) << out;
  EXPECT_EQ(out.find("menu 101 ", second), std::string::npos) << out;
}

TEST_F(DialogTest, ClosedMenuChoosesNothing) {
  Recorder dialog(ui(), kMainDialog);
  Menu popup({{u"File", 32805}});
  std::vector<int> chosen;
  bool openDuringTimer = false;
  dialog.onUser = [&](Recorder& d, std::uintptr_t w) {
    if (w != 2) return;
    d.SetTimer(1, 1);  // fires while the menu waits
    // A list of results, so that it also shows the call returned just once. A menu closed without
    // a choice gives 0.
    chosen.push_back(d.TrackPopupMenu(popup, Point{20, 60}));
    // Ends the outer Run, which is reached again only after the menu's own waiting is over.
    ui().Quit(0);
  };
  dialog.onTimer = [&](Recorder& d, int) {
    d.KillTimer(1);
    openDuringTimer = ui().IsMenuOpen();
    // Called from within the menu's wait, this makes the TrackPopupMenu call further up the stack
    // return.
    ui().CloseMenus();
  };
  ASSERT_TRUE(dialog.CreateModeless());
  dialog.Post(kMsgUser + 5, 2, 0);
  ui().Run();
  EXPECT_TRUE(openDuringTimer);
  EXPECT_EQ(chosen, (std::vector<int>{0}));
}

TEST(ScreenSizes, FullScreenDialogsAndScreenshotsFollowTheDevicesScreen) {
  struct Case {
    // At 240 by 240 the dialog is 214 high, at the other two sizes 294.
    int width, height;
  } cases[] = {{240, 320}, {320, 320}, {240, 240}};
  for (const Case& c : cases) {
    int argc = 1;
    char name[] = "t";
    // The arguments are declared before the window system and so outlive it.
    char* argv[] = {name, nullptr};
    WindowSystemOptions options;
    options.screen.screenWidth = c.width;
    options.screen.screenHeight = c.height;
    options.scale = testing::kTestScale;
    auto system = WindowSystem::Start(argc, argv, options);
    system->ui().SetResources(&kResources);
    Recorder dialog(system->ui(), kMainDialog);
    ASSERT_TRUE(dialog.CreateModeless());
    EXPECT_EQ(dialog.WindowRect(), Rect::At(0, 26, c.width, c.height - 26))
        << c.width << "x" << c.height;
    Image shot = system->ui().GrabScreen();
    EXPECT_EQ(shot.width, c.width * testing::kTestScale);
    EXPECT_EQ(shot.height, c.height * testing::kTestScale);
    EXPECT_EQ(system->ui().displayScale(), testing::kTestScale);
    // The window goes before the system that owns the screen it is on.
    dialog.Destroy();
  }
}

// A popup menu opens inside the screen wherever it is asked for: moved left from the
// right edge, opened upwards from a point near the bottom when it fits above it, else
// moved up; a menu larger than the screen is made to fit.
TEST(PopupMenus, OpenInsideTheScreenAtEverySize) {
  auto items = [](int count, const std::u16string& text) {
    std::vector<MenuItem> list;
    for (int i = 1; i <= count; ++i) list.push_back({text + W(std::to_string(i)), 100 + i});
    return list;
  };
  struct Case {
    const char* what;
    // A negative x counts from the right edge: -10 is 230 on a screen 240 wide.
    int x, fromBottom;  // the point asked for: x, and y above the screen's bottom edge
    std::vector<MenuItem> items;
    // False does not demand a downward menu: the position is checked only when the menu fits below
    // the point, and otherwise only that it stays on the screen.
    bool upwards;  // the menu must end above the point
  };
  const Case cases[] = {
      {"at the right edge", -10, 200, items(4, u"Item "), false},
      {"at the bottom right", -10, 10, items(4, u"Item "), true},
      {"nine items from the top bar", 58, 190, items(9, u"Email as Attachment "), false},
      {"taller than the screen", 0, 300, items(30, u"Item "), false},
      {"wider than the screen", 0, 300, items(2, std::u16string(24, u'W')), false},
  };
  struct Size {
    int width, height;
  } sizes[] = {{240, 320}, {320, 320}, {240, 240}};
  for (const Size& size : sizes) {
    int argc = 1;
    char name[] = "t";
    char* argv[] = {name, nullptr};
    WindowSystemOptions options;
    options.screen.screenWidth = size.width;
    options.screen.screenHeight = size.height;
    options.scale = testing::kTestScale;
    auto system = WindowSystem::Start(argc, argv, options);
    system->ui().SetResources(&kResources);
    for (const Case& c : cases) {
      const std::string label = std::string(c.what) + " at " + std::to_string(size.width) + "x" +
                                std::to_string(size.height);
      // The point is kept on the screen: 300 above the bottom is y 20 at a height of 320, but
      // would be -60 at 240 and becomes 0.
      const Point at{c.x < 0 ? size.width + c.x : c.x, std::max(0, size.height - c.fromBottom)};
      Recorder dialog(system->ui(), kMainDialog);
      dialog.onUser = [&](Recorder& d, std::uintptr_t w) {
        if (w == 2) d.TrackPopupMenu(Menu(c.items), at, kPopupReturnCommand);
      };
      ASSERT_TRUE(dialog.CreateModeless());
      dialog.Post(kMsgUser + 5, 2, 0);
      ::testing::internal::CaptureStdout();
      std::string error;
      // The wait lets the posted message open the menu before it is dumped. Escape then closes it,
      // so TrackPopupMenu returns before the quit.
      ASSERT_TRUE(system->PlayScript("wait 1\ndump\npress Escape\nquit\n", "test", &error));
      system->ui().Run();
      const std::string out = ::testing::internal::GetCapturedStdout();
      int x = -1, y = -1, width = 0, height = 0;
      const std::size_t line = out.find("  popup ");
      ASSERT_NE(line, std::string::npos) << label << "\n" << out;
      // The dump gives the menu's left, top, width and height in device pixels. All four must be
      // read, or the bounds below would be checked against the starting values.
      ASSERT_EQ(std::sscanf(out.c_str() + line, "  popup %d %d %d %d", &x, &y, &width, &height), 4);
      EXPECT_GE(x, 0) << label;
      EXPECT_GE(y, 0) << label;
      EXPECT_LE(x + width, size.width) << label;
      EXPECT_LE(y + height, size.height) << label;
      // Opening upwards means ending at or above the point: 10 pixels from the bottom there is no
      // room for four items below it.
      if (c.upwards) {
        EXPECT_LE(y + height, at.y) << label;
      } else if (at.y + height <= size.height) {
        EXPECT_EQ(y, at.y) << label << ": a menu that fits below its point opens there";
      }
      // Each case makes its own dialog on the shared window system, so the old one is removed
      // before the next opens.
      dialog.Destroy();
    }
  }
}

}  // namespace
}  // namespace plx
