// Dialog 678, the help and tutorial screen: the HTML viewer over the bottom row of boxes
// (Done, Back, Next, or the single Done of the one-page forms) and, on the tutorial's
// welcome page, the box that turns the start-up tutorial off. Pages come from the
// program's strings (help_pages.h), inline images from its bitmaps; links lead to the
// index's pages and nowhere else.
//
// User-interface thread.
#pragma once

#include <string_view>

#include "common/preferences_record.h"
#include "platform/context.h"
#include "platform/ui.h"
#include "recorder/help/help_image_map.h"
#include "recorder/help/help_pages.h"

namespace plx {

class HelpScreen : public Dialog {
 public:
  // target: a link target naming the page to start on (empty: the form's first page).
  // settings: the record whose tutorialDisabled the tutorial box sets; may be null when
  // the form shows no tutorial box.
  HelpScreen(const WindowPlatform& platform, HelpForm form, std::u16string_view target = {},
             PreferencesRecord* settings = nullptr);

  const HelpNavigation& navigation() const { return navigation_; }
  const HelpImageMap& images() const { return images_; }

 protected:
  bool OnInitDialog() override;
  std::intptr_t OnMessage(unsigned message, std::uintptr_t w, std::intptr_t l) override;
  void OnCommand(int id, int code) override;
  bool OnKeyDown(int key, bool repeated) override;
  void OnHtmlLink(int id, const std::u16string& href) override;
  bool OnHtmlImage(int id, const std::u16string& source, Image* image) override;

 private:
  void ShowPage();
  void SetBoxImages(int id, int normal, int pressed);
  // The boxes of the bottom row that are shown, left to right.
  std::vector<int> ShownBoxes() const;

  const WindowPlatform& platform_;
  HelpNavigation navigation_;
  PreferencesRecord* settings_;
  HelpImageMap images_;
};

}  // namespace plx
