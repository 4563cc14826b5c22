/*
 * Runs the paged help dialog: navigation_ decides which page is current and which boxes belong to
 * it, and ShowPage turns that state into visible controls, focus and viewer text. Opening loads
 * the images and posts kMsgShowPage, so the first page is drawn from OnMessage, not from
 * OnInitDialog. After that, Back, Next and links change navigation_ first and redraw only when it
 * reports a move. The viewer asks for inline pictures through OnHtmlImage, which relies on images_
 * having been loaded during opening.
 */
#include "recorder/help/help_screen.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/shell.h"
#include "recorder/help/help_screen_ids.h"

namespace plx {

using namespace help;

// platform is kept by reference and must outlive the screen; its ui is dereferenced here and its
// shell in OnInitDialog, so both must be set.
HelpScreen::HelpScreen(const WindowPlatform& platform, HelpForm form, std::u16string_view target,
                       PreferencesRecord* settings)
    : Dialog(*platform.ui, kHelpDialogId),
      platform_(platform),
      navigation_(form, target),
      settings_(settings) {}

bool HelpScreen::OnInitDialog() {
  // Full screen: no menu bar, no input-panel button.
  platform_.shell->FullScreen(handle(), kFullScreenHideInputButton);
  platform_.shell->ShowInputButton(false);
  FocusItem(kViewer);
  images_.Load(ui());
  SetBoxImages(kDoneBox, kDoneBitmap, kDonePressedBitmap);
  SetBoxImages(kBackBox, kBackBitmap, kBackPressedBitmap);
  SetBoxImages(kNextBox, kNextBitmap, kNextPressedBitmap);
  SetBoxImages(kSingleDone, kSingleDoneBitmap, kSingleDonePressedBitmap);
  if (Control* box = Item(kTutorialBox)) {
    box->SetAccessibleName(kTutorialBoxText);
    // Starts unticked whatever the record holds; paging changes only the box's visibility, so a
    // tick survives Back and Next.
    box->Check(false);
  }
  FocusItem(kNextBox);
  Post(kMsgShowPage);
  return true;
}

// An id without an image button is skipped. The accessible name is derived from the id because the
// template gives these boxes no text; both Done boxes fall through to "Done".
void HelpScreen::SetBoxImages(int id, int normal, int pressed) {
  if (auto* box = ItemAs<ImageButton>(id)) {
    box->SetImages(ui().LoadBitmap(normal), ui().LoadBitmap(pressed));
    box->SetAccessibleName(id == kBackBox ? u"Back" : id == kNextBox ? u"Next" : u"Done");
  }
}

std::intptr_t HelpScreen::OnMessage(unsigned message, std::uintptr_t w, std::intptr_t l) {
  if (message != kMsgShowPage) return Dialog::OnMessage(message, w, l);
  // Shows the whole multi-page row first; ShowPage then hides what the current page or a one-page
  // form does not use.
  for (int id : {kTutorialBox, kBackBox, kNextBox, kDoneBox}) ShowItem(id, true);
  ShowPage();
  return 0;
}

// Visibility is settled before focus, because the kKeep case tests whether the focused box is
// still shown.
void HelpScreen::ShowPage() {
  if (navigation_.singlePage()) {
    for (int id : {kTutorialBox, kBackBox, kNextBox, kDoneBox}) ShowItem(id, false);
    ShowItem(kSingleDone, true);
  } else {
    ShowItem(kTutorialBox, navigation_.TutorialBoxShown());
    ShowItem(kBackBox, navigation_.BackShown());
    ShowItem(kNextBox, navigation_.NextShown());
  }
  switch (navigation_.Focus()) {
    case HelpFocus::kSingleDone:
      FocusItem(kSingleDone);
      break;
    case HelpFocus::kNext:
      FocusItem(kNextBox);
      break;
    case HelpFocus::kBack:
      FocusItem(kBackBox);
      break;
    case HelpFocus::kKeep:
      // A box that went away leaves the focus to Done.
      if (const int focused = FocusedItem();
          focused == 0 || (Item(focused) && !Item(focused)->IsShown()))
        FocusItem(kDoneBox);
      break;
  }
  std::u16string text;
  // A page may span several strings; they are joined in the order navigation_ gives them and reach
  // the viewer as one source.
  for (int id : navigation_.Strings()) text += ui().LoadString(id);
  if (auto* viewer = ItemAs<HtmlView>(kViewer)) {
    viewer->Clear();
    viewer->AddText(text);
    viewer->EndOfSource();
    viewer->ScrollToTop();
  }
}

void HelpScreen::OnCommand(int id, int code) {
  switch (id) {
    case kDoneBox:
    case kSingleDone:
      EndDialog(kIdOk);
      return;
    case kBackBox:
      // When there is no page to go to, nothing is redrawn and the viewer keeps its scroll
      // position.
      if (navigation_.Back()) ShowPage();
      return;
    case kNextBox:
      if (navigation_.Next()) ShowPage();
      return;
    case kTutorialBox:
      // Ticked: the tutorial is not shown at the next start.
      if (settings_) settings_->tutorialDisabled = IsItemChecked(kTutorialBox);
      return;
    default:
      Dialog::OnCommand(id, code);
  }
}

// The listed order must match the x positions in the template, since OnKeyDown treats neighbours
// in this vector as neighbours on screen.
std::vector<int> HelpScreen::ShownBoxes() const {
  std::vector<int> shown;
  for (int id : {kDoneBox, kSingleDone, kBackBox, kNextBox})
    if (Control* box = Item(id); box && box->IsShown()) shown.push_back(id);
  return shown;
}

bool HelpScreen::OnKeyDown(int key, bool) {
  const int focused = FocusedItem();
  const bool onBox =
      focused == kDoneBox || focused == kSingleDone || focused == kBackBox || focused == kNextBox;
  if (!onBox) return false;
  // The action key acts on the focused box alone and goes no further, so that Back and
  // Next never close the screen.
  if (key == kKeyReturn || key == kKeyAction) {
    OnCommand(focused, kNotifyClicked);
    return true;
  }
  if (key == kKeyUp || key == kKeyDown) return true;
  if (key == kKeyLeft || key == kKeyRight) {
    // Hidden boxes are skipped: with Back hidden the list is {kDoneBox, kNextBox}, so Right on
    // Done lands on Next.
    const std::vector<int> shown = ShownBoxes();
    auto at = std::find(shown.begin(), shown.end(), focused);
    if (at == shown.end()) return true;
    // At either end the focus stays put, and the key still counts as handled.
    if (key == kKeyLeft && at != shown.begin()) FocusItem(*(at - 1));
    if (key == kKeyRight && at + 1 != shown.end()) FocusItem(*(at + 1));
    return true;
  }
  return false;
}

void HelpScreen::OnHtmlLink(int, const std::u16string& href) {
  // Only the index's targets lead anywhere; anything else (another name, a scheme, a
  // path) is ignored, and nothing outside the program's pages is ever opened.
  if (navigation_.FollowLink(href)) ShowPage();
}

bool HelpScreen::OnHtmlImage(int, const std::u16string& source, Image* image) {
  const Image* found = images_.Find(source);
  if (!found) return false;
  *image = *found;
  return true;
}

}  // namespace plx
