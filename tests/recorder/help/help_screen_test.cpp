// The help and tutorial screen on the offscreen window system with the recorder's own
// resources: its pages and links, the inline images, the keys on its boxes, the tutorial
// box, and pages whose links and images lead nowhere.
#include "recorder/help/help_screen.h"

#include <gtest/gtest.h>

#include <regex>

#include "../home/home_screen_fixture.h"
#include "recorder/help/help_image_map.h"
#include "recorder/help/help_pages.h"
#include "recorder/help/help_screen_ids.h"
#include "recorder/help/help_screens.h"

namespace plx {
namespace {

using namespace help;

class HelpScreenTest : public hometest::HomeScreenTest {
 protected:
  // Runs the screen modally under a script; gives what the script's dumps wrote.
  std::string Run(HelpScreen& screen, const std::string& script) {
    std::string error;
    EXPECT_TRUE(windows_->PlayScript("wait 50\n" + script + "quit\n", "help", &error)) << error;
    ::testing::internal::CaptureStdout();
    result_ = screen.DoModal();
    return ::testing::internal::GetCapturedStdout();
  }
  // The dumps one after the other.
  static std::vector<std::string> Dumps(const std::string& output) {
    std::vector<std::string> dumps;
    for (std::size_t at = 0; (at = output.find("window ", at)) != std::string::npos;) {
      const std::size_t end = output.find("\nend\n", at);
      dumps.push_back(output.substr(at, end - at));
      at = end;
    }
    return dumps;
  }
  // Every string of the pages, by id.
  std::u16string Text(int id) { return ui().LoadString(id); }

  int result_ = 0;
};

// The page sequence of the help and of the tutorial: what Back and Next lead to, where
// they show and where the focus goes.
TEST_F(HelpScreenTest, BackAndNextWalkThePagesAndShowWhereThePageAllows) {
  HelpNavigation help(HelpForm::kHelp);
  EXPECT_EQ(help.page(), kIndexPage);
  EXPECT_FALSE(help.BackShown());
  EXPECT_FALSE(help.Back());
  EXPECT_TRUE(help.Next());
  EXPECT_EQ(help.page(), 1);
  EXPECT_TRUE(help.BackShown());
  EXPECT_TRUE(help.Back());
  EXPECT_EQ(help.page(), kIndexPage);
  while (help.Next()) {
  }
  EXPECT_EQ(help.page(), kLastPage);
  EXPECT_FALSE(help.NextShown());
  EXPECT_EQ(help.Focus(), HelpFocus::kBack);

  HelpNavigation tutorial(HelpForm::kTutorial);
  EXPECT_EQ(tutorial.page(), kWelcomePage);
  EXPECT_TRUE(tutorial.TutorialBoxShown());
  EXPECT_FALSE(tutorial.BackShown());
  EXPECT_TRUE(tutorial.Next());
  EXPECT_FALSE(tutorial.TutorialBoxShown());
  EXPECT_FALSE(tutorial.Back());  // the index has no Back: the welcome page is behind it

  struct Single {
    int code;
    int string;
  } singles[] = {{1, kTemplateHelpString}, {4, kCompanionProductsString}};
  for (const Single& s : singles) {
    HelpNavigation nav(HelpFormFromCode(s.code), u"Cond");
    EXPECT_TRUE(nav.singlePage()) << s.code;
    EXPECT_EQ(nav.Strings(), std::vector<int>{s.string}) << s.code;
    EXPECT_FALSE(nav.BackShown() || nav.NextShown() || nav.TutorialBoxShown()) << s.code;
    EXPECT_EQ(nav.Focus(), HelpFocus::kSingleDone) << s.code;
  }
  // Any other code is the help.
  for (int code : {0, 2, 3, 5, 11, -1}) EXPECT_EQ(HelpFormFromCode(code), HelpForm::kHelp) << code;
}

// The index's links name the pages of the table; every link of every page leads to a page
// that exists, every image a page shows is one of the map's, and every page starts with
// its heading.
TEST_F(HelpScreenTest, EveryLinkOfThePagesLeadsToAPageAndEveryImageIsInTheMap) {
  const std::u16string index = Text(33079);
  const std::regex anchor("<a href='([^']*)'>([^<]*)</a>");
  const std::string html = N(index);
  std::vector<std::pair<std::string, std::string>> links;
  for (std::sregex_iterator it(html.begin(), html.end(), anchor), end; it != end; ++it)
    links.push_back({(*it)[2], (*it)[1]});
  ASSERT_EQ(links.size(), IndexLinks().size());
  for (std::size_t i = 0; i < links.size(); ++i) {
    EXPECT_EQ(links[i].first, N(std::u16string(IndexLinks()[i].text)));
    EXPECT_EQ(links[i].second, N(std::u16string(IndexLinks()[i].target)));
    const std::optional<int> page = PageForLinkTarget(W(links[i].second));
    ASSERT_TRUE(page) << links[i].second;
    EXPECT_EQ(*page, IndexLinks()[i].page);
    EXPECT_NE(FindHelpPage(*page), nullptr);
  }
  EXPECT_NE(html.find("Tap any line to advance"), std::string::npos);

  std::vector<int> ids = {kTemplateHelpString, kCompanionProductsString};
  for (const HelpPage& page : HelpPages()) {
    std::u16string joined;
    for (int id : page.strings) {
      EXPECT_FALSE(Text(id).empty()) << id;
      joined += Text(id);
      ids.push_back(id);
    }
    EXPECT_NE(joined.find(page.heading), std::u16string::npos) << page.number;
  }
  const std::regex href("href='([^']*)'");
  const std::regex image("src='([^']*)'");
  for (int id : ids) {
    const std::string text = N(Text(id));
    for (std::sregex_iterator it(text.begin(), text.end(), href), end; it != end; ++it)
      EXPECT_TRUE(PageForLinkTarget(W((*it)[1].str()))) << id << ": " << (*it)[1];
    for (std::sregex_iterator it(text.begin(), text.end(), image), end; it != end; ++it)
      EXPECT_NE(FindHelpImage(W((*it)[1].str())), nullptr) << id << ": " << (*it)[1];
  }
  EXPECT_NE(Text(kTemplateHelpString).find(u"Filename Template Elements"), std::u16string::npos);
  EXPECT_NE(Text(kCompanionProductsString).find(u"Intelligent Dictation Products"),
            std::u16string::npos);
}

// Names are compared exactly: "alarm" is bitmap 691, "Alarm" nothing; every image has the
// size the pages give it.
TEST_F(HelpScreenTest, TheImageMapAnswersExactNamesWithTheirBitmaps) {
  HelpImageMap map;
  map.Load(ui());
  EXPECT_EQ(map.size(), HelpImages().size());
  const Image* alarm = map.Find(u"alarm");
  ASSERT_NE(alarm, nullptr);
  const Image bitmap = ui().LoadBitmap(691);
  EXPECT_EQ(alarm->pixels, bitmap.pixels);
  for (const char16_t* name : {u"Alarm", u"ALARM", u"alarm ", u"", u"691", u"../alarm"})
    EXPECT_EQ(map.Find(name), nullptr) << N(name);
  for (const HelpImage& entry : HelpImages()) {
    const Image* found = map.Find(entry.name);
    ASSERT_NE(found, nullptr) << N(std::u16string(entry.name));
    EXPECT_EQ(found->width, entry.width) << N(std::u16string(entry.name));
    EXPECT_EQ(found->height, entry.height) << N(std::u16string(entry.name));
  }
}

// A page whose links name no page (another name, a web address, a file, a path) and whose
// images are not in the map: the links do nothing, the images show nothing, nothing
// breaks; a link that names a page still works.
TEST_F(HelpScreenTest, LinksAndImagesThatLeadNowhereChangeNothing) {
  for (StringResource& s : resources_.strings) {
    if (s.id != 33079) continue;
    s.text =
        u"<b>1. Parlivox Derovado Help Index</b><br>"
        u"<a href='http://example.com/help'>web</a><br>"
        u"<a href='file:///etc/passwd'>file</a><br>"
        u"<a href='../../Home'>up</a><br>"
        u"<a href='Nowhere'>nowhere</a><br>"
        u"<a href='home'>lower case</a><br>"
        u"<a href=''>empty</a><br>"
        u"<img src='alarm'><img src='Alarm'><img src='/etc/passwd'><img src='file:///x.png'>"
        u"<br><a href='FileOrg'>files</a>";
  }
  ui().SetResources(&resources_);
  HelpScreen screen(*platform_, HelpForm::kHelp);
  const std::string out = Run(screen,
                              "dump\nlink web\nlink file\nlink up\nlink nowhere\n"
                              "link lower case\ndump\nlink files\ndump\n");
  const std::vector<std::string> dumps = Dumps(out);
  ASSERT_EQ(dumps.size(), 3u) << out;
  EXPECT_NE(dumps[0].find("image \"alarm\" shown"), std::string::npos) << dumps[0];
  for (const char* name : {"Alarm", "/etc/passwd", "file:///x.png"})
    EXPECT_NE(dumps[0].find("image \"" + std::string(name) + "\" none"), std::string::npos)
        << name << "\n"
        << dumps[0];
  EXPECT_NE(dumps[1].find("1. Parlivox Derovado Help Index"), std::string::npos) << dumps[1];
  EXPECT_NE(dumps[2].find("3. Audio File Organization"), std::string::npos) << dumps[2];
  EXPECT_EQ(screen.navigation().page(), 2);
}

// The action key on a box acts on that box alone: Next and Back change the page and never
// close the screen, Done closes it; Up and Down on Next do nothing.
TEST_F(HelpScreenTest, EnterOnABoxActsOnThatBoxOnly) {
  HelpScreen screen(*platform_, HelpForm::kHelp);
  const std::string out = Run(screen,
                              "press Return\npress Up\npress Down\npress Right\ndump\n"
                              "press Left\npress Return\ndump\n"
                              "press Left\npress Return\n");
  const std::vector<std::string> dumps = Dumps(out);
  ASSERT_EQ(dumps.size(), 2u) << out;
  EXPECT_NE(dumps[0].find("2. Home Screen Toolbar"), std::string::npos) << dumps[0];
  EXPECT_NE(dumps[0].find("1080 imagebutton \"\" shown enabled unchecked focus"), std::string::npos)
      << dumps[0];
  // Left from Next is Back: the index again, whose Back is hidden; the focus goes to Next.
  EXPECT_NE(dumps[1].find("1. Parlivox Derovado Help Index"), std::string::npos) << dumps[1];
  EXPECT_NE(dumps[1].find("1079 imagebutton \"\" hidden"), std::string::npos) << dumps[1];
  // Left from Next is now Done: Enter closes the screen before the script's quit.
  EXPECT_EQ(result_, kIdOk);
}

// Page 3 joins four strings into one document, in table order.
TEST_F(HelpScreenTest, APageOfSeveralStringsShowsThemInOrder) {
  HelpScreen screen(*platform_, HelpForm::kHelp, u"RecCntl");
  const std::string out = Run(screen, "dump\n");
  const std::size_t a = out.find("4. Record Controls--Making it work");
  const std::size_t b = out.find("While recording:");
  const std::size_t c = out.find("While playing:");
  const std::size_t d = out.find("With a recording open:");
  ASSERT_NE(a, std::string::npos) << out;
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_LT(c, d);
  EXPECT_NE(d, std::string::npos) << out;
}

// The tutorial box writes its tick to the settings at each tap; the box starts unticked.
TEST_F(HelpScreenTest, TheTutorialBoxSetsTheSettingAtEachTap) {
  PreferencesRecord settings;
  HelpScreen screen(*platform_, HelpForm::kTutorial, {}, &settings);
  ASSERT_TRUE(screen.CreateModeless());
  ui().ProcessEvents();
  ASSERT_TRUE(screen.Item(kTutorialBox)->IsShown());
  EXPECT_FALSE(screen.IsItemChecked(kTutorialBox));
  const Rect box = screen.Item(kTutorialBox)->GetRect();
  const Point at = screen.ClientToScreen(Point{box.left + 6, (box.top + box.bottom) / 2});
  const std::string tap = "tap " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
  std::string error;
  ASSERT_TRUE(windows_->PlayScript(tap + "quit\n", "help", &error)) << error;
  ui().Run();
  const bool afterFirst = settings.tutorialDisabled;
  ASSERT_TRUE(windows_->PlayScript(tap + "quit\n", "help", &error)) << error;
  ui().Run();
  const bool afterSecond = settings.tutorialDisabled;
  EXPECT_TRUE(afterFirst);
  EXPECT_FALSE(afterSecond);
}

}  // namespace
}  // namespace plx
