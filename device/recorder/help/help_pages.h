// The pages of the help and tutorial screen: its forms, the page table (which strings
// each page joins, where Back and Next show), the index's links and the inline images,
// and HelpNavigation, the screen's page logic without windows.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace plx {

// What the opening screen asks for; the code is the form's number.
enum class HelpForm : int {
  kHelp = 0,               // the index and the eight pages
  kTemplateHelp = 1,       // the filename-template elements, one page
  kCompanionProducts = 4,  // the family of products, one page
  kTutorial = 10,          // start-up: the welcome page first, with the tutorial box
};
// A form by its code; any code that is none of the four is the help.
HelpForm HelpFormFromCode(int code);

// String resources of the pages.
inline constexpr int kTemplateHelpString = 33074;
inline constexpr int kCompanionProductsString = 33100;

// The page numbers: -1 the welcome page of the tutorial, 0 the index, 1 to 7 the pages.
inline constexpr int kWelcomePage = -1;
inline constexpr int kIndexPage = 0;
inline constexpr int kLastPage = 7;

struct HelpPage {
  int number;
  std::vector<int> strings;  // shown one after the other as one document
  std::u16string_view heading;
  bool back;
  bool next;
};
// Pages -1 to 7 in order.
std::span<const HelpPage> HelpPages();
// Null for a number that is no page.
const HelpPage* FindHelpPage(int number);

// A link of the index: its text, the target it names and the page that target opens.
struct IndexLink {
  std::u16string_view text;
  std::u16string_view target;
  int page;
};
std::span<const IndexLink> IndexLinks();
// The page a link target opens: one of the seven names ("Home", "FileOrg", "RecCntl",
// "Rec", "Options", "Flmgt", "Cond"), compared exactly; nothing for any other target.
std::optional<int> PageForLinkTarget(std::u16string_view target);

// An inline image of the pages: the name the pages give it, its bitmap and size.
struct HelpImage {
  std::u16string_view name;
  int bitmap;
  int width;
  int height;
};
// The seventeen images.
std::span<const HelpImage> HelpImages();
// By name, compared exactly ("alarm" is one, "Alarm" none); null when there is none.
const HelpImage* FindHelpImage(std::u16string_view name);

// Where the screen's focus goes when a page is shown.
enum class HelpFocus { kKeep, kNext, kBack, kSingleDone };

// The current page of one opening of the screen and what it shows.
class HelpNavigation {
 public:
  // The form's first page, or the page a link target names (a help page of the index,
  // say "Flmgt"); an empty or unknown target gives the first page. The single-page
  // forms ignore the target.
  explicit HelpNavigation(HelpForm form, std::u16string_view target = {});

  HelpForm form() const { return form_; }
  int page() const { return page_; }
  // Forms 1 and 4: one page and the single Done.
  bool singlePage() const;
  // The strings of what is shown now, in order.
  std::vector<int> Strings() const;
  bool BackShown() const;
  bool NextShown() const;
  bool TutorialBoxShown() const;
  HelpFocus Focus() const;

  // A link tapped: true when it named a page, which is now current.
  bool FollowLink(std::u16string_view target);
  // Back and Next: true when the page changed (they do nothing where they are hidden).
  bool Back();
  bool Next();

 private:
  HelpForm form_;
  int page_;
};

}  // namespace plx
