// A small program with windows for the script driver's tests: a dialog with a label, an
// edit, a button that shows a message box, a check box, a button that opens a popup menu
// (the label shows the command chosen), one that ends the dialog a little later and an
// HTML viewer with links (the label shows the target of the one tapped), one of them
// below the viewer's fold; the script comes from --script or PLX_SCRIPT.
#include <cstdio>

#include "platform/msgbox.h"
#include "platform/ui.h"

namespace {

using namespace plx;

const Resources kResources = {
    u"ScriptHost",
    {},
    {{100,
      u"Host",
      0,
      0,
      {
          {ControlKind::kLabel, 10, u"Status", Rect::At(10, 10, 200, 20)},
          {ControlKind::kEdit, 11, u"", Rect::At(10, 40, 100, 20), kStyleDigits},
          {ControlKind::kButton, 12, u"Ask", Rect::At(10, 70, 60, 24)},
          {ControlKind::kCheckBox, 13, u"Loud", Rect::At(80, 70, 80, 24)},
          {ControlKind::kButton, 14, u"Menu", Rect::At(10, 100, 60, 24)},
          {ControlKind::kButton, 15, u"Later", Rect::At(80, 100, 60, 24)},
          {ControlKind::kHtmlView, 16, u"", Rect::At(10, 130, 200, 100)},
      }}},
    {},
    {}};

class HostDialog : public Dialog {
 public:
  HostDialog(Ui& ui, MessageBoxes& boxes) : Dialog(ui, 100), boxes_(boxes) {}

 protected:
  void OnCommand(int id, int code) override {
    if (id == 12) {
      int answer = boxes_.Show(handle(), u"Delete it?", u"", kMbYesNo | kMbIconQuestion);
      SetItemText(10, answer == kIdYes ? u"yes" : u"no");
    }
    if (id == 14) {
      const Menu menu({{u"Record", 201},
                       {u"Grayed", 202, kMenuGrayed},
                       {u"", 0, kMenuSeparator},
                       {u"Email as Attachment ", 203}});
      const Rect button = Item(14)->GetRect();
      const int chosen = TrackPopupMenu(menu, ClientToScreen(Point{button.left, button.bottom}),
                                        kPopupReturnCommand);
      SetItemText(10, u"chose " + std::u16string(chosen == 201   ? u"201"
                                                 : chosen == 203 ? u"203"
                                                                 : u"nothing"));
    }
    if (id == 15) SetTimer(1, 300);
    Dialog::OnCommand(id, code);
  }
  void OnTimer(int) override { EndDialog(kIdOk); }
  bool OnInitDialog() override {
    std::u16string page = u"<p><a href='Home'>Home Screen</a> and <a href='Rec'> Record</a></p>";
    for (int line = 0; line < 20; ++line) page += u"<p>more help</p>";
    page += u"<p><img src='INFO'><a href='Cond'>Files on the PC</a></p>";
    if (auto* html = ItemAs<HtmlView>(16)) {
      html->AddText(page);
      html->EndOfSource();
    }
    return true;
  }
  void OnHtmlLink(int, const std::u16string& href) override { SetItemText(10, u"link " + href); }
  bool OnHtmlImage(int, const std::u16string& source, Image* image) override {
    if (source != u"INFO") return false;
    *image = Image::Filled(12, 12, Rgb(0, 128, 0));
    return true;
  }

 private:
  MessageBoxes& boxes_;
};

}  // namespace

int main(int argc, char** argv) {
  WindowSystemOptions options;
  options.programName = u"ScriptHost";
  auto system = WindowSystem::Start(argc, argv, options);
  system->ui().SetResources(&kResources);
  HostDialog dialog(system->ui(), system->messageBoxes());
  int result = dialog.DoModal();
  std::printf("result %d\n", result);
  return 0;
}
