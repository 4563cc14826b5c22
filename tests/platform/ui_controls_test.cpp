// The controls whose owner answers for them: image buttons, HTML viewers, pictures.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/text.h"
#include "platform/ui.h"
#include "temp_dir.h"
#include "ui_fixture.h"

namespace plx {
namespace {

using testing::UiTest;

// Exercises the controls that depend on their owner window: image buttons, HTML viewers, pictures,
// track bars and calendars. Owner writes each callback it gets as a line of text into seen, and
// the tests compare those lines after a script of taps or keys has run. Pixels are checked on a
// grabbed screen. Owner starts 26 pixels below the top of the screen, so a point in a control is
// its position in the window plus 26 in y.
class Owner : public Window {
 public:
  explicit Owner(Ui& ui) : Window(ui) { Create(u"Owner", u"Owner", Rect::At(0, 26, 240, 294)); }
  std::vector<std::string> seen;

 protected:
  void OnCommand(int id, int code) override {
    seen.push_back("command " + std::to_string(id) + " " + std::to_string(code));
  }
  void OnNotify(int id, int code, int item) override {
    seen.push_back("notify " + std::to_string(id) + " " + std::to_string(code) + " " +
                   std::to_string(item));
  }
  void OnHtmlLink(int id, const std::u16string& href) override {
    seen.push_back("link " + std::to_string(id) + " " + N(href));
  }
  bool OnHtmlImage(int id, const std::u16string& source, Image* image) override {
    seen.push_back("image " + std::to_string(id) + " " + N(source));
    // Only the name "red" gets an image. False refuses any other source, which is what the tests
    // with missing images and file paths rely on.
    if (source != u"red") return false;
    *image = Image::Filled(20, 20, Rgb(255, 0, 0));
    return true;
  }
};

class ControlsTest : public UiTest {
 protected:
  // Adds the quit itself, so scripts passed in must not carry one. Without it Run would not
  // return. A failed assertion leaves only this helper, not the calling test.
  void Play(const std::string& script) {
    std::string error;
    ASSERT_TRUE(system_->PlayScript(script + "quit\n", "test", &error)) << error;
    ui().Run();
  }
  // Takes device pixels. The screenshot is larger by kTestScale, so both coordinates are
  // multiplied before the pixel is read.
  Color ScreenAt(int x, int y) {
    Image shot = ui().GrabScreen();
    return shot.At(x * testing::kTestScale, y * testing::kTestScale);
  }
};

TEST_F(ControlsTest, ImageButtonShowsItsPressedImageOnDemandAndSendsItsCommand) {
  Owner owner(ui());
  auto* button = dynamic_cast<ImageButton*>(
      owner.CreateItem({ControlKind::kImageButton, 130, u"", Rect::At(10, 10, 30, 20)}));
  ASSERT_NE(button, nullptr);
  button->SetImages(Image::Filled(30, 20, Rgb(0, 0, 255)), Image::Filled(30, 20, Rgb(0, 255, 0)));
  // The button covers 10 to 40 across and, with the window's offset, 36 to 56 down, so 20,40 lies
  // inside it.
  EXPECT_EQ(ScreenAt(20, 40), Rgb(0, 0, 255));
  button->SetPressed(true);
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(ScreenAt(20, 40), Rgb(0, 255, 0));
  button->SetPressed(false);
  Play("tap 20 40\n");
  // Exactly one command: the tap sends it, while the two SetPressed calls change the picture
  // without telling the owner.
  EXPECT_EQ(owner.seen, (std::vector<std::string>{"command 130 0"}));
}

TEST_F(ControlsTest, HtmlViewerAsksItsOwnerForImagesAndReportsLinkTaps) {
  Owner owner(ui());
  auto* html = dynamic_cast<HtmlView*>(
      owner.CreateItem({ControlKind::kHtmlView, 200, u"", Rect::At(0, 0, 240, 200)}));
  ASSERT_NE(html, nullptr);
  // The zero margin puts the link's line at the very top of the viewer, so that the tap at y 32, 6
  // pixels into the viewer, meets it.
  html->AddText(u"<p style='margin:0'><a href='page2'>Next page of help</a></p>");
  html->AddText(u"<p><img src='red'><img src='missing'></p>");
  html->EndOfSource();
  EXPECT_NE(html->Text().find(u"Next page"), std::u16string::npos);
  Play("tap 20 32\n");
  // Looks for a line anywhere in the record, as neither the order of the image requests nor their
  // number is part of what is tested.
  auto has = [&](const std::string& line) {
    return std::find(owner.seen.begin(), owner.seen.end(), line) != owner.seen.end();
  };
  EXPECT_TRUE(has("image 200 red"));
  EXPECT_TRUE(has("image 200 missing"));
  EXPECT_TRUE(has("link 200 page2"));
}

// A page that names files of the host (an image, a style sheet, a background, by path, by
// file URL, relative) gets none of them: the viewer shows only what its window gives.
TEST_F(ControlsTest, HtmlViewerOpensNoFileAPageNames) {
  testing::TempDir dir;
  const std::string png = dir / "red.png";
  // Asserted because a picture that was never written could not show up, and the test would then
  // pass without proving anything.
  ASSERT_TRUE(SaveImagePng(Image::Filled(60, 60, Rgb(255, 0, 0)), png));
  const std::string css = dir / "red.css";
  std::ofstream(css) << "p { color: #ff0000; background-color: #ff0000 }\n";
  // For the relative form the leading slash is dropped, so that /a/red.png becomes ../a/red.png.
  const std::u16string page =
      W("<html><head><link rel='stylesheet' type='text/css' href='" + css + "'>" +
        "<link rel='stylesheet' type='text/css' href='file://" + css + "'></head>" +
        "<body background='" + png + "'><p>Some help text</p>" + "<img src='" + png + "'>" +
        "<img src='file://" + png + "'><img src='../" + png.substr(1) + "'>" +
        "<table background='" + png + "'><tr><td>cell</td></tr></table></body></html>");
  Owner owner(ui());
  auto* html = dynamic_cast<HtmlView*>(
      owner.CreateItem({ControlKind::kHtmlView, 200, u"", Rect::At(0, 0, 240, 260)}));
  ASSERT_NE(html, nullptr);
  html->AddText(page);
  html->EndOfSource();
  const Image shot = ui().GrabScreen();
  int red = 0;
  // Starts below the top bar. The colour test has some slack, so red that was blended at an edge
  // or by scaling is counted too.
  for (int y = 26 * testing::kTestScale; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      if (const Color c = shot.At(x, y); c.r > 200 && c.g < 60 && c.b < 60) ++red;
  EXPECT_EQ(red, 0);
  EXPECT_NE(html->Text().find(u"Some help text"), std::u16string::npos);
  // The window was asked for each image by the name the page gives it.
  EXPECT_NE(std::find(owner.seen.begin(), owner.seen.end(), "image 200 " + png), owner.seen.end());
}

TEST_F(ControlsTest, PictureTrackBarAndCalendarKeepWhatTheyAreGiven) {
  Owner owner(ui());
  // kStyleNotify is set here, and the tap at the end is expected to reach the owner as a command.
  auto* picture = dynamic_cast<Picture*>(
      owner.CreateItem({ControlKind::kPicture, 135, u"", Rect::At(0, 200, 100, 50), kStyleNotify}));
  auto* track = dynamic_cast<TrackBar*>(
      owner.CreateItem({ControlKind::kTrackBar, 1024, u"", Rect::At(0, 100, 200, 24)}));
  // The calendar is hidden and one pixel in size: it has to keep its date without ever being
  // drawn.
  auto* calendar = dynamic_cast<MonthCalendar*>(owner.CreateItem(
      {ControlKind::kMonthCalendar, 300, u"", Rect::At(0, 0, 1, 1), kStyleHidden}));
  ASSERT_TRUE(picture && track && calendar);
  picture->SetImage(Image::Filled(40, 10, Rgb(10, 20, 30)));
  // Only 5 across and 1 down in the picture control. An image of 40 by 10 centred in 100 by 50
  // would start at 30,20 and miss this point.
  EXPECT_EQ(ScreenAt(5, 227), Rgb(10, 20, 30));
  track->SetRange(0, 100);
  track->SetPageSize(5);
  track->SetPosition(40);
  EXPECT_EQ(track->Position(), 40);
  SystemTime date;
  date.year = 2027;
  date.month = 2;
  date.day = 28;
  calendar->SetDate(date);
  EXPECT_EQ(calendar->Date().day, 28);
  // The test sets no day of the week, so the calendar has to work it out from the date.
  EXPECT_EQ(calendar->Date().dayOfWeek, 0);  // a Sunday
  Play("tap 5 227\n");
  EXPECT_EQ(owner.seen, (std::vector<std::string>{"command 135 0"}));
}

// The script picks a day with the navigation keys, as a user without a stylus would, and
// the dump shows the day selected.
TEST_F(ControlsTest, TheNavigationKeysMoveACalendarsSelection) {
  // Every case starts from 2028-02-29. Left and Right move a day, Up and Down a week: five times
  // Down is 35 days, 31 to the end of March and 4 more to 2028-04-04.
  struct Case {
    const char* keys;
    const char* selected;
  };
  const Case cases[] = {
      {"press Right\n", "2028-03-01"},  // past a leap February's end
      {"press Left\npress Left\n", "2028-02-27"},
      {"press Down\n", "2028-03-07"},
      {"press Up\n", "2028-02-22"},
      {"press Down\npress Down\npress Down\npress Down\npress Down\n", "2028-04-04"},
  };
  for (const Case& c : cases) {
    std::string dump;
    std::string errors;
    std::vector<std::string> seen;
    {
      // The owner lives in an inner block so that its window is gone before the window system is
      // reset below. What the checks need is copied out first.
      Owner owner(ui());
      auto* calendar = dynamic_cast<MonthCalendar*>(
          owner.CreateItem({ControlKind::kMonthCalendar, 1094, u"", Rect::At(0, 0, 230, 180)}));
      ASSERT_NE(calendar, nullptr);
      SystemTime date;
      date.year = 2028;
      date.month = 2;
      date.day = 29;
      calendar->SetDate(date);
      // The keys go to the focused control of the foreground window, so both are set before the
      // script plays.
      calendar->Focus();
      owner.SetForeground();
      ::testing::internal::CaptureStdout();
      ::testing::internal::CaptureStderr();
      Play(std::string(c.keys) + "dump\n");
      dump = ::testing::internal::GetCapturedStdout();
      errors = ::testing::internal::GetCapturedStderr();
      seen = owner.seen;
    }
    EXPECT_EQ(errors.find("taken by nothing"), std::string::npos) << c.keys << errors;
    EXPECT_NE(dump.find(std::string("1094 calendar \"") + c.selected + "\""), std::string::npos)
        << c.keys << dump;
    EXPECT_FALSE(seen.empty()) << c.keys;
    // The number of notifications is left open, but each must be the calendar's own code 120; a
    // command or another control's line fails.
    for (const std::string& one : seen) EXPECT_EQ(one, "notify 1094 120 0") << c.keys;
    // Gives the next case a fresh window system, untouched by the quit that ended this one's loop.
    system_.reset();
    SetUp();
  }
}

}  // namespace
}  // namespace plx
