// The automation script: parsed whole at start, then played step by step into the event
// loop of the program (whichever loop runs: the main loop, a dialog's or a menu's).
// The syntax is described in platform/ui.h.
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
    kQuit
  };
  Kind kind = kWait;
  int line = 0;
  int code = 0;  // key code, host key, answer
  int x = 0;
  int y = 0;
  int ms = 0;
  std::string text;  // type, shot, menu; the verb of taps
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
