// The handheld's shell: the top bar and the bottom menu bar around the program's
// windows, full-screen requests, the input panel, application-key associations, storage
// card notifications, the device's LEDs, the display power and opening
// documents.
// All calls are for the user-interface thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window_handle.h"

namespace plx {

// Full-screen request flags, combined with |.
inline constexpr unsigned kFullScreenHideTopBar = 0x01;
inline constexpr unsigned kFullScreenShowTopBar = 0x02;
inline constexpr unsigned kFullScreenHideInputButton = 0x04;
inline constexpr unsigned kFullScreenShowInputButton = 0x08;
inline constexpr unsigned kFullScreenHideStartIcon = 0x10;
inline constexpr unsigned kFullScreenShowStartIcon = 0x20;

// Drive notifications: the message registered carries the event in w and a pointer to a
// DriveChange (valid during the call) in l.
inline constexpr std::uintptr_t kDriveAdded = 0x100;
inline constexpr std::uintptr_t kDriveRemoved = 0x80;
struct DriveChange {
  std::uintptr_t event = 0;
  std::u16string root;  // the card's folder, as "\SD Card"
};
// The message the home screens register for.
inline constexpr unsigned kMsgDriveChange = 0x8101;

enum class LedMode { kOff, kOn, kBlink };
// The device's LEDs: 0 the notification LED, 1 the second one (a recording LED on some
// handhelds, the vibration signal on others).
inline constexpr int kLedCount = 2;

class Shell {
 public:
  virtual ~Shell() = default;

  // Full-screen state of a window (kFullScreen* flags). The top bar is drawn only while
  // the foreground window has not hidden it. False for an unknown window.
  virtual bool FullScreen(WindowHandle window, unsigned flags) = 0;
  virtual bool IsTopBarShown() const = 0;
  // Sizes a window to the whole screen below the top bar (and above a menu bar).
  virtual bool MakeFullScreenDialog(WindowHandle window) = 0;

  // The input panel: its button on the menu bar and the panel itself, drawn over the
  // bottom of the screen while raised. Raised, it belongs to the newest window (a dialog
  // raising it while it initialises, say) and goes down when that window is destroyed.
  virtual void ShowInputButton(bool shown) = 0;
  virtual bool IsInputButtonShown() const = 0;
  virtual void RaiseInputPanel(bool raised) = 0;
  virtual bool IsInputPanelRaised() const = 0;

  // The application key that launches a program (device.ini [appkeys]: CODE = PATH),
  // 0 when none does; and the program a key launches, empty when none.
  virtual int AppKeyFor(const std::u16string& programPath) const = 0;
  virtual std::u16string ProgramForAppKey(int key) const = 0;

  // Sends message (kMsgDriveChange for the home screens) to window on every storage card
  // inserted or removed. Returns a registration id, 0 on failure.
  virtual int RegisterDriveNotifications(WindowHandle window, unsigned message) = 0;
  virtual void DeregisterDriveNotifications(int id) = 0;

  // Opens a document with the program registered for its kind. False when none is.
  virtual bool OpenDocument(const std::u16string& path) = 0;

  // Hands a file to the e-mail service as an attachment, or to the beam (a send-to-device
  // tool); composing and sending are the service's business. The host file behind path
  // goes to the desktop's mail composer ("xdg-email --attach FILE") or to the beam
  // command of device.ini ([shell] beam, the file added as its last argument; by default
  // the desktop's Bluetooth send tool where one is installed), as one argument and
  // without a shell. False, and nothing else happens, when the path has no host file or
  // the service is not installed.
  virtual bool SendAsEmail(const std::u16string& path) = 0;
  virtual bool Beam(const std::u16string& path) = 0;

  // Asks the user for a folder of the handheld's file system, starting at initial. False
  // when cancelled. Under a script (or without a display) initial is chosen at once.
  virtual bool BrowseForFolder(const std::u16string& title, const std::u16string& initial,
                               std::u16string* chosen) = 0;

  // The device's LEDs (0 to kLedCount - 1; another number does nothing and reads off).
  // They belong to the device, not to a program: every program's top bar draws them and
  // every program's dump shows them, whichever program set them.
  virtual void SetLed(int led, LedMode mode) = 0;
  virtual LedMode Led(int led) const = 0;

  // Switches the display on (the handheld's display power request, power state on), as a
  // program does that wakes the handheld for the user. The device's screen is never off:
  // it counts the requests and says each on standard error, "Shell: display on".
  virtual void SwitchDisplayOn() = 0;
  virtual int DisplayOnRequests() const = 0;
};

}  // namespace plx
