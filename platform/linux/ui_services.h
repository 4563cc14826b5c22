// The keyboard, shell and message-box services of the window system.
#pragma once

#include <map>
#include <mutex>

#include "platform/fs.h"
#include "platform/keys.h"
#include "platform/msgbox.h"
#include "platform/shell.h"
#include "ui_impl.h"

namespace plx {

// The program device.ini [appkeys] gives for an application key; empty for none.
std::u16string ProgramForAppKeyImpl(const IniFile* config, int key);

class KeyboardImpl : public Keyboard {
 public:
  explicit KeyboardImpl(Ui::Impl& ui) : ui_(ui) {}
  void SendKey(int code, bool up) override;
  bool IsKeyDown(int code) const override;
  bool RegisterHotKey(WindowHandle window, int id, unsigned modifiers, int key) override;
  bool UnregisterHotKey(WindowHandle window, int id) override;

 private:
  Ui::Impl& ui_;
};

class ShellImpl : public Shell {
 public:
  explicit ShellImpl(Ui::Impl& ui) : ui_(ui) {}
  ~ShellImpl() override;
  void SetFileSystem(FileSystem* fs) { fs_ = fs; }

  bool FullScreen(WindowHandle window, unsigned flags) override;
  bool IsTopBarShown() const override;
  bool MakeFullScreenDialog(WindowHandle window) override;
  void ShowInputButton(bool shown) override;
  bool IsInputButtonShown() const override;
  void RaiseInputPanel(bool raised) override;
  bool IsInputPanelRaised() const override;
  int AppKeyFor(const std::u16string& programPath) const override;
  std::u16string ProgramForAppKey(int key) const override;
  int RegisterDriveNotifications(WindowHandle window, unsigned message) override;
  void DeregisterDriveNotifications(int id) override;
  bool OpenDocument(const std::u16string& path) override;
  bool SendAsEmail(const std::u16string& path) override;
  bool Beam(const std::u16string& path) override;
  bool BrowseForFolder(const std::u16string& title, const std::u16string& initial,
                       std::u16string* chosen) override;
  void SetLed(int led, LedMode mode) override;
  LedMode Led(int led) const override;
  void SwitchDisplayOn() override;
  int DisplayOnRequests() const override { return displayOnRequests_; }

 private:
  // Runs on the user-interface thread for each card event.
  void OnCardEvent(const CardEvent& event);
  Ui::Impl& ui_;
  QObject context_;  // card events queued for this shell go with it
  FileSystem* fs_ = nullptr;
  int cardListener_ = 0;
  struct Registration {
    WindowHandle window;
    unsigned message;
  };
  std::map<int, Registration> drives_;
  int nextDriveId_ = 1;
  int displayOnRequests_ = 0;
};

// Message boxes as real dialogs; under a script (or without a display) answered at once.
class UiMessageBoxes : public MessageBoxes {
 public:
  explicit UiMessageBoxes(Ui::Impl& ui) : ui_(ui) {}
  int Show(WindowHandle owner, const std::u16string& text, const std::u16string& caption,
           unsigned flags) override;

 private:
  Ui::Impl& ui_;
};

}  // namespace plx
