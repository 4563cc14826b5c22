// The automation script: parsed whole at start, then played step by step into the event
// loop of the program (whichever loop runs: the main loop, a dialog's or a menu's).
// A program plays one given by --script FILE or PLX_SCRIPT=FILE (WindowSystem::Start), or
// as text by WindowSystem::PlayScript.
//
// One command per line; blanks around a line do not count, empty lines are skipped, '#'
// starts a comment except on a type line. Numbers are decimal.
//   key down|up CODE     a key by code (0x25, 37) or name (Left, Action, SoftLeft, App1),
//                        as KeyCodeFromName (keys.h) reads it
//   press CODE           down and up
//   hostkey NAME         a press and release of a host key ("F5", "Space"), through the
//                        key map as the host keyboard's keys go
//   type TEXT            the characters of TEXT (all of the line after "type ", '#'
//                        included) to the focused control
//   tap X Y              a tap at logical screen pixels (on an open popup menu: its item;
//                        outside it: the menu closes and the tap goes on)
//   menu TEXT            a tap on the item of the open popup menu with that text (blanks
//                        around the texts do not count)
//   link TEXT            a tap on the link with that text of the active window's HTML
//                        viewer (blanks around the texts do not count), scrolled into
//                        view first
//   doubletap X Y        two taps in quick succession
//   hold X Y             tap and hold: the context-menu request (kMsgContextMenu); an open
//                        popup menu closes first
//   wait MS              lets the program run for MS milliseconds (0 or more)
//   answer ok|cancel|yes|no   the answer to the next message box
//   dump                 the active window's controls to standard output (below)
//   shot FILE.png        a screenshot (screen size times the display scale)
//   quit                 ends every loop: Ui::Run returns 0 and modal dialogs kIdCancel, so
//                        the program ends as it does when closed; lines after it never run
// Commands run one after another from the event loop, whichever loop runs (a modal
// dialog's, a popup menu's): each at the loop's next turn after the one before, and the
// one after a wait MS milliseconds later. A key press that no window, control or the
// shell takes (the start-up splash takes none) is said on standard error as
// "FILE:LINE: key down NAME was taken by nothing (window ...)", the window named as in
// the dump's first line; a script that ends without quit leaves the program running and
// says so on standard error after its last command: "FILE: the script ended after line N
// without 'quit'; the program runs on".
//
// The dump:
//   window "TITLE" class CLASS [dialog ID]       ("window none" when no window is active)
//     ID KIND "TEXT" shown|hidden enabled|disabled checked|unchecked [focus] [name "NAME"]
//       row N "CELL" "CELL" ... [selected]       (list views)
//       item N "TEXT"                            (drop-down lists)
//       link "TEXT" "TARGET"                     (HTML viewers: the page's links,
//       image "NAME" shown|none                   its inline images, whether the window
//       scroll TOP of MAX                         gave each, the scroll bar in pixels)
//     popup X Y WIDTH HEIGHT                     (an open popup menu, screen pixels)
//     menu COMMAND "TEXT" enabled|disabled checked|unchecked [current]   (its items)
//     menu separator
//   panel up|down                                (the input panel)
//   led N off|on|blink                           (each of the device's LEDs, 0 and 1)
//   end
// KIND is ControlKindName's word; NAME is a control's accessible name
// (Control::SetAccessibleName). Texts are UTF-8 in double quotes, with \n and \r for line
// breaks and \" for a quote.
//
// Message boxes: each is written to standard error as "MessageBox [CAPTION] TEXT -> ANSWER"
// (line breaks as \n; an empty caption shows the program's name). Under a script, or
// without a display, a message box answers at once: the queued answer when it is one of
// its buttons, else its first button (a queued answer it has no button for is used up and
// the line ends "(the queued answer ANSWER is not a button here)").
//
// Errors end the program with code 2 and a message on standard error. A script that
// cannot be read ("FILE: cannot read the script") or a line the driver does not understand
// ("FILE:LINE: why") ends it before the first command runs (PlayScript returns false with
// the message instead). While it plays, a tap off the screen, a menu command with no popup
// menu open or whose item is not there, grayed or off the screen, a link that the active
// window's viewers do not show, or a shot that cannot be written ends it at once with
// "FILE:LINE: why".
#pragma once

#include <QObject>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ui_impl.h"

namespace plx {

struct ScriptCommand {
  enum Kind {
    kKeyDown,
    kKeyUp,
    kHostKey,
    kType,
    kTap,
    kDoubleTap,
    kHold,
    kWait,
    kAnswer,
    kDump,
    kShot,
    kMenu,
    kLink,
    kQuit
  };
  Kind kind = kWait;
  int line = 0;
  int code = 0;  // key code, host key, answer
  int x = 0;
  int y = 0;
  int ms = 0;
  std::string text;  // type, shot, menu, link; the verb of taps
};

// Parses a script; on failure says "NAME:LINE: why" in *error.
bool ParseScript(const std::string& text, const std::string& name,
                 std::vector<ScriptCommand>* commands, std::string* error);

class ScriptDriver : public QObject {
  Q_OBJECT
 public:
  ScriptDriver(Ui::Impl& ui, std::vector<ScriptCommand> commands, std::string name);
  ~ScriptDriver() override;
  // Plays the first command as soon as an event loop runs.
  void Start();
  // The answer queued for the next message box, if any.
  std::optional<int> TakeAnswer();
  bool finished() const { return next_ >= commands_.size(); }

 private:
  void Step();
  void Run(const ScriptCommand& command);
  void Key(const ScriptCommand& command);
  void ChooseMenuItem(const ScriptCommand& command);
  void FollowLink(const ScriptCommand& command);
  // The script has run out while the program goes on: said once on standard error.
  void ReportEnd();
  [[noreturn]] void Fail(const ScriptCommand& command, const std::string& why);
  Ui::Impl& ui_;
  std::vector<ScriptCommand> commands_;
  std::string name_;
  std::size_t next_ = 0;
  std::deque<int> answers_;
};

}  // namespace plx
