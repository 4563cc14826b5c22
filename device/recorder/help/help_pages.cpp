/*
 * Decides which help page is current and what is shown with it, from fixed tables and without
 * touching a window. HelpNavigation keeps just the form and a page number, and looks up that
 * number's row for each answer, so the strings and buttons cannot disagree about the page. Links,
 * Back and Next change the number and report whether they took effect. The two single-page forms
 * bypass the page table.
 */
#include "recorder/help/help_pages.h"

#include <algorithm>

namespace plx {

HelpForm HelpFormFromCode(int code) {
  switch (code) {
    case 1:
      return HelpForm::kTemplateHelp;
    case 4:
      return HelpForm::kCompanionProducts;
    case 10:
      return HelpForm::kTutorial;
    default:
      return HelpForm::kHelp;
  }
}

std::span<const HelpPage> HelpPages() {
  // Built once, on the first call, so the span stays valid until the program ends. Back is off on
  // the index as well as on the welcome page, so the welcome page cannot be reached again once it
  // is left.
  static const HelpPage pages[] = {
      {kWelcomePage, {33078}, u"Welcome to the Parlivox tutorial", false, true},
      {0, {33079}, u"1. Parlivox Derovado Help Index", false, true},
      {1, {33080}, u"2. Home Screen Toolbar--Left to Right", true, true},
      {2, {33081}, u"3. Audio File Organization", true, true},
      {3, {33082, 33098, 2, 3}, u"4. Record Controls--Making it work", true, true},
      {4, {33083, 33099, 33097, 33084}, u"5. Record / Playback Screen", true, true},
      {5, {33085}, u"6. Options and Preferences", true, true},
      {6, {33086}, u"7. File Management", true, true},
      {7, {33087}, u"8. File Location on PC", true, false},
  };
  return pages;
}

const HelpPage* FindHelpPage(int number) {
  for (const HelpPage& page : HelpPages())
    if (page.number == number) return &page;
  return nullptr;
}

std::span<const IndexLink> IndexLinks() {
  static constexpr IndexLink links[] = {
      {u"Home Screen--Divided into 3 sections ", u"Home", 1},
      {u"Top Line--Tool Bar w/settings", u"Home", 1},
      {u"Middle Section--Audio File List", u"FileOrg", 2},
      {u"Bottom Graphic--Record Controls", u"RecCntl", 3},
      {u"Record Playback Screen", u"Rec", 4},
      {u"Options and Preferences", u"Options", 5},
      {u"File Management", u"Flmgt", 6},
      {u"Conduit and File Location on PC", u"Cond", 7},
  };
  return links;
}

std::optional<int> PageForLinkTarget(std::u16string_view target) {
  for (const IndexLink& link : IndexLinks())
    if (link.target == target) return link.page;
  return std::nullopt;
}

std::span<const HelpImage> HelpImages() {
  static constexpr HelpImage images[] = {
      {u"RENCH", 692, 16, 14}, {u"DEL", 643, 15, 12},     {u"INFO", 693, 17, 14},
      {u"SYS", 694, 15, 12},   {u"UP", 210, 12, 6},       {u"DOWN", 658, 12, 6},
      {u"RECN", 683, 17, 9},   {u"PLAY", 682, 17, 9},     {u"APND", 684, 17, 9},
      {u"PAUSE", 689, 17, 9},  {u"STOP", 686, 17, 9},     {u"RWND", 685, 17, 9},
      {u"FWD", 680, 17, 9},    {u"OVR", 690, 11, 9},      {u"HOME", 681, 17, 9},
      {u"alarm", 691, 16, 12}, {u"GTRPLUS", 695, 21, 13},
  };
  return images;
}

const HelpImage* FindHelpImage(std::u16string_view name) {
  for (const HelpImage& image : HelpImages())
    if (image.name == name) return &image;
  return nullptr;
}

HelpNavigation::HelpNavigation(HelpForm form, std::u16string_view target)
    : form_(form), page_(form == HelpForm::kTutorial ? kWelcomePage : kIndexPage) {
  // The single-page forms keep page_ at kIndexPage, but what they show does not come from it: the
  // other methods test singlePage() before they use the page.
  if (singlePage()) return;
  if (std::optional<int> page = PageForLinkTarget(target)) page_ = *page;
}

bool HelpNavigation::singlePage() const {
  return form_ == HelpForm::kTemplateHelp || form_ == HelpForm::kCompanionProducts;
}

std::vector<int> HelpNavigation::Strings() const {
  if (form_ == HelpForm::kTemplateHelp) return {kTemplateHelpString};
  if (form_ == HelpForm::kCompanionProducts) return {kCompanionProductsString};
  const HelpPage* page = FindHelpPage(page_);
  return page ? page->strings : std::vector<int>{};
}

bool HelpNavigation::BackShown() const {
  const HelpPage* page = singlePage() ? nullptr : FindHelpPage(page_);
  return page && page->back;
}

bool HelpNavigation::NextShown() const {
  const HelpPage* page = singlePage() ? nullptr : FindHelpPage(page_);
  return page && page->next;
}

bool HelpNavigation::TutorialBoxShown() const { return !singlePage() && page_ == kWelcomePage; }

// Where only one of Next and Back is shown, the focus goes to that one; pages 1 to 6 show both and
// leave the focus where it is.
HelpFocus HelpNavigation::Focus() const {
  if (singlePage()) return HelpFocus::kSingleDone;
  if (page_ == kWelcomePage || page_ == kIndexPage) return HelpFocus::kNext;
  if (page_ == kLastPage) return HelpFocus::kBack;
  return HelpFocus::kKeep;
}

bool HelpNavigation::FollowLink(std::u16string_view target) {
  if (singlePage()) return false;
  const std::optional<int> page = PageForLinkTarget(target);
  if (!page) return false;
  page_ = *page;
  return true;
}

bool HelpNavigation::Back() {
  if (!BackShown()) return false;
  // No range check is needed: the table hides Back on pages -1 and 0, so the lowest result is 1 -
  // 1 = 0, the index.
  --page_;
  return true;
}

bool HelpNavigation::Next() {
  if (!NextShown()) return false;
  // Next is hidden on page 7, so the highest result is 6 + 1 = 7. From the welcome page, -1
  // becomes 0, the index.
  ++page_;
  return true;
}

}  // namespace plx
