// The System Information screen (dialog 310): the battery with its gauge, the memory the
// program may use and the storage card's space, read once when it opens. Tapping the
// title shows the menu button (menu 313: Help, About); a tap elsewhere hides it again.
// User-interface thread.
#pragma once

#include <functional>

#include "platform/context.h"
#include "platform/ui.h"
#include "recorder/home/system_information_texts.h"

namespace plx {

// The help viewer's screens that this screen opens, over it.
enum class InformationScreen { kHelp, kAbout };
using OpenInformationScreen = std::function<void(Window& over, InformationScreen which)>;

class SystemInformationDialog : public Dialog {
 public:
  // platform gives ui, fs, status and shell; an empty openHelpScreen leaves Help and About
  // without a screen. Both outlive the dialog.
  SystemInformationDialog(const WindowPlatform& platform,
                          const OpenInformationScreen& openHelpScreen);

  bool menuState() const { return menuState_; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int code) override;
  void OnLButtonDown(Point p) override;
  void OnPaint(Painter& painter) override;

 private:
  void ShowMenuState(bool menu);
  void OpenMenu();
  void Open(InformationScreen which);

  const WindowPlatform& platform_;
  const OpenInformationScreen& openHelpScreen_;
  bool square_ = false;
  bool menuState_ = false;
  bool batteryKnown_ = false;
  BatteryGauge gauge_{};
};

// Shows the screen over owner until Done.
void RunSystemInformation(const WindowPlatform& platform, Window* owner,
                          const OpenInformationScreen& openHelpScreen);

}  // namespace plx
