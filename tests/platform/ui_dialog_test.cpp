#include <gtest/gtest.h>

#include "platform/text.h"
#include "platform/ui.h"
#include "ui_fixture.h"

namespace plx {
namespace {

using testing::UiTest;

constexpr int kMainDialog = 102;
const Resources kResources = {
    u"Tester",
    {{1, u"Hello"}},
    {{kMainDialog,
      u"Main",
      0,
      0,
      {
          {ControlKind::kLabel, 1029, u"Parlivox Audio", Rect::At(10, 10, 200, 20), kStyleCenter},
          {ControlKind::kEdit, 1038, u"4", Rect::At(10, 40, 80, 20), kStyleDigits},
          {ControlKind::kButton, 1008, u"Test", Rect::At(10, 70, 60, 24)},
          {ControlKind::kCheckBox, 1050, u"Loud", Rect::At(80, 70, 60, 24), kStyleDisabled},
          {ControlKind::kButton, 1009, u"Done", Rect::At(150, 70, 60, 24), kStyleHidden},
      }}},
    {},
    {}};

class Main : public Dialog {
 public:
  explicit Main(Ui& ui) : Dialog(ui, kMainDialog) {}
  std::vector<int> commands;

 protected:
  void OnCommand(int id, int code) override {
    commands.push_back(id);
    Dialog::OnCommand(id, code);
  }
};

TEST_F(UiTest, DumpListsTheControlsOfTheTemplate) {
  ui().SetResources(&kResources);
  Main dialog(ui());
  ASSERT_TRUE(dialog.CreateModeless());
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(system_->PlayScript("dump\nshot /tmp/x.png\n", "t", nullptr));
  ui().ProcessEvents();
  ui().ProcessEvents();
  std::string out = ::testing::internal::GetCapturedStdout();
  std::cout << out;
  EXPECT_NE(out.find("1029 label"), std::string::npos);
}

}  // namespace
}  // namespace plx
