// The Tips and About windows: each shows its text or picture until its close button.
#pragma once

#include "alarmplayer/alarm_player_ids.h"
#include "alarmplayer/alarm_player_texts.h"
#include "platform/ui.h"

namespace plx {

// The tips as they are written, line by line.
inline std::u16string TipsHtml() {
  // Preformatted text keeps the line breaks and spacing of the tips, so only the characters that
  // HTML reads as markup need replacing.
  std::u16string html = u"<pre style=\"font-family: Tahoma; font-size: 10px\">";
  for (const char16_t* c = kTipsTextBody; *c; ++c) {
    // Each source character is looked at once, so the ampersand of an inserted entity is not
    // escaped again. Carriage returns are dropped and the line feeds alone end the lines.
    if (*c == u'&')
      html += u"&amp;";
    else if (*c == u'<')
      html += u"&lt;";
    else if (*c == u'>')
      html += u"&gt;";
    else if (*c != u'\r')
      html += *c;
  }
  return html + u"</pre>";
}

class TipsWindow : public Dialog {
 public:
  explicit TipsWindow(Ui& ui) : Dialog(ui, kTipsDialog) {}

 protected:
  bool OnInitDialog() override {
    const Rect client = ClientRect();
    if (Control* heading = Item(kTipsHeading)) {
      heading->SetFont(Font{u"Arial Black", 16, true});
      heading->Move(Rect::At(8, 4, client.Width() - 16, 24));
    }
    if (auto* text = ItemAs<HtmlView>(kTipsText)) {
      // The text fills the space between heading and button: in a client area 300 high it runs
      // from 30 to 266, and the button starts at 270.
      text->Move(Rect::At(4, 30, client.Width() - 8, client.Height() - 30 - 34));
      text->Clear();
      text->AddText(TipsHtml());
      text->EndOfSource();
    }
    if (Control* close = Item(kCloseButton))
      close->Move(Rect::At(client.Width() / 2 - 30, client.Height() - 30, 60, 24));
    return true;
  }
  void OnCommand(int id, int code) override {
    if (id == kCloseButton) {
      EndDialog(kIdOk);
      return;
    }
    Dialog::OnCommand(id, code);
  }
};

class AboutWindow : public Dialog {
 public:
  explicit AboutWindow(Ui& ui) : Dialog(ui, kAboutDialog) {}

 protected:
  bool OnInitDialog() override {
    const Rect client = ClientRect();
    // A screen 320 high takes the tall picture, one 240 high the short one.
    const bool tall = ui().screen().screenHeight >= 320;
    const Image picture = ui().LoadBitmap(tall ? kAboutTallBitmap : kAboutShortBitmap);
    if (Control* version = Item(kAboutVersion)) {
      version->Move(Rect::At(4, 6, client.Width() - 8, 18));
      version->SetFont(Font{u"Arial", 14, true});
    }
    if (auto* image = ItemAs<Picture>(kAboutPicture)) {
      // The control takes the picture's own size and is centred: a picture 200 wide in a client
      // area 240 wide starts at 20. One wider than the client area gets a negative left edge and
      // is cut on both sides.
      image->Move(
          Rect::At((client.Width() - picture.width) / 2, 28, picture.width, picture.height));
      image->SetImage(picture);
    }
    if (Control* close = Item(kCloseButton))
      close->Move(Rect::At(client.Width() / 2 - 30, client.Height() - 30, 60, 24));
    return true;
  }
  void OnCommand(int id, int code) override {
    if (id == kCloseButton) {
      EndDialog(kIdOk);
      return;
    }
    Dialog::OnCommand(id, code);
  }
};

}  // namespace plx
