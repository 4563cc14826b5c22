/*
 * Plays a text script against the running user interface. ParseScript turns the lines into
 * commands, and ScriptDriver runs them one at a time from Qt timers, so the event loop turns
 * between them. Keys, taps, menu choices and links go in through Ui, the latter two as taps on the
 * spot where the item is shown. Answers are queued in answers_ until TakeAnswer is called. A
 * command that cannot be carried out ends the process through Fail, which does not return, and the
 * code after its calls relies on that.
 */
#include "script_driver.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "keys_map.h"
#include "platform/keys.h"
#include "platform/text.h"
#include "ui_screen.h"

namespace plx {

namespace {

// The whole word must be a decimal number, so "12a" is refused. The bounds keep the value within
// an int. Negative numbers pass: "tap -5 3" parses and is refused in Run as off the screen.
bool ParseInt(const std::string& s, int* value) {
  if (s.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (!end || *end != '\0' || v < -100000 || v > 100000000) return false;
  *value = static_cast<int>(v);
  return true;
}

// "\r" counts as a blank, so scripts with CRLF line ends parse alike.
std::string Trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  std::size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

}  // namespace

// Stops at the first bad line with "name:line: reason" in *error. Commands from the lines before
// it are already in *commands, so a caller must go by the result.
bool ParseScript(const std::string& text, const std::string& name,
                 std::vector<ScriptCommand>* commands, std::string* error) {
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  auto fail = [&](const std::string& why) {
    *error = name + ":" + std::to_string(line) + ": " + why;
    return false;
  };
  while (std::getline(in, raw)) {
    ++line;
    std::string s = raw;
    // '#' starts a comment, except inside the text of a "type" command.
    std::string head = Trim(s);
    // "type a#b" keeps its "#b", while "tap 1 2 # ok" is cut to "tap 1 2". The trimmed copy is
    // tested so that an indented "type" counts too.
    if (head.rfind("type ", 0) != 0) {
      if (auto hash = s.find('#'); hash != std::string::npos) s.resize(hash);
    }
    s = Trim(s);
    if (s.empty()) continue;
    std::istringstream words(s);
    std::string verb;
    words >> verb;
    std::vector<std::string> args;
    for (std::string w; words >> w;) args.push_back(w);
    ScriptCommand c;
    c.line = line;
    // Stores the code in c as well as telling whether the name is known.
    auto key = [&](const std::string& arg) -> bool {
      auto code = KeyCodeFromName(arg);
      if (!code) return false;
      c.code = *code;
      return true;
    };
    if (verb == "key") {
      if (args.size() != 2 || (args[0] != "down" && args[0] != "up"))
        return fail("expected 'key down|up CODE', got '" + s + "'");
      if (!key(args[1])) return fail("unknown key '" + args[1] + "'");
      c.kind = args[0] == "down" ? ScriptCommand::kKeyDown : ScriptCommand::kKeyUp;
      commands->push_back(c);
    } else if (verb == "press") {
      if (args.size() != 1) return fail("expected 'press CODE', got '" + s + "'");
      if (!key(args[0])) return fail("unknown key '" + args[0] + "'");
      // One line gives two commands with the same code and line number, and so two steps of the
      // driver.
      c.kind = ScriptCommand::kKeyDown;
      commands->push_back(c);
      c.kind = ScriptCommand::kKeyUp;
      commands->push_back(c);
    } else if (verb == "hostkey") {
      // The name is looked up only when there is exactly one argument; a wrong count is reported
      // before an unknown name.
      auto hostKey = args.size() == 1 ? HostKeyFromName(args[0]) : std::nullopt;
      if (args.size() != 1) return fail("expected 'hostkey NAME', got '" + s + "'");
      if (!hostKey) return fail("unknown host key '" + args[0] + "'");
      c.kind = ScriptCommand::kHostKey;
      c.code = *hostKey;
      commands->push_back(c);
    } else if (verb == "type") {
      c.kind = ScriptCommand::kType;
      // "type " is five characters, and everything after it is the text, inner blanks included.
      // Blanks at the end of the line were trimmed above. A bare "type" gives an empty text and
      // fails.
      c.text = s.size() > 5 ? s.substr(5) : "";
      if (c.text.empty()) return fail("expected 'type TEXT'");
      commands->push_back(c);
    } else if (verb == "tap" || verb == "doubletap" || verb == "hold") {
      if (args.size() != 2 || !ParseInt(args[0], &c.x) || !ParseInt(args[1], &c.y))
        return fail("expected '" + verb + " X Y', got '" + s + "'");
      c.kind = verb == "tap"         ? ScriptCommand::kTap
               : verb == "doubletap" ? ScriptCommand::kDoubleTap
                                     : ScriptCommand::kHold;
      // The verb is kept for the message in Run when the point is off the screen.
      c.text = verb;
      commands->push_back(c);
    } else if (verb == "wait") {
      if (args.size() != 1 || !ParseInt(args[0], &c.ms) || c.ms < 0)
        return fail("expected 'wait MS', got '" + s + "'");
      c.kind = ScriptCommand::kWait;
      commands->push_back(c);
    } else if (verb == "answer") {
      static const std::pair<const char*, int> kAnswers[] = {
          {"ok", kIdOk}, {"cancel", kIdCancel}, {"yes", kIdYes}, {"no", kIdNo}};
      // 0 marks "no match", so the ids in kAnswers must not be 0.
      c.code = 0;
      for (const auto& [word, id] : kAnswers)
        if (args.size() == 1 && args[0] == word) c.code = id;
      if (!c.code) return fail("expected 'answer ok|cancel|yes|no', got '" + s + "'");
      c.kind = ScriptCommand::kAnswer;
      commands->push_back(c);
    } else if (verb == "dump") {
      if (!args.empty()) return fail("'dump' takes no arguments");
      c.kind = ScriptCommand::kDump;
      commands->push_back(c);
    } else if (verb == "shot") {
      if (args.size() != 1) return fail("expected 'shot FILE.png', got '" + s + "'");
      c.kind = ScriptCommand::kShot;
      c.text = args[0];
      commands->push_back(c);
    } else if (verb == "menu") {
      // The rest of the line is taken whole, so an item such as "Save As" needs no quotes.
      c.text = Trim(s.substr(verb.size()));
      if (c.text.empty()) return fail("expected 'menu TEXT', got '" + s + "'");
      c.kind = ScriptCommand::kMenu;
      commands->push_back(c);
    } else if (verb == "link") {
      c.text = Trim(s.substr(verb.size()));
      if (c.text.empty()) return fail("expected 'link TEXT', got '" + s + "'");
      c.kind = ScriptCommand::kLink;
      commands->push_back(c);
    } else if (verb == "quit") {
      if (!args.empty()) return fail("'quit' takes no arguments");
      c.kind = ScriptCommand::kQuit;
      commands->push_back(c);
    } else {
      return fail("unknown command '" + verb + "'");
    }
  }
  return true;
}

ScriptDriver::ScriptDriver(Ui::Impl& ui, std::vector<ScriptCommand> commands, std::string name)
    : ui_(ui), commands_(std::move(commands)), name_(std::move(name)) {}

ScriptDriver::~ScriptDriver() {
  // Cleared only if it still points here, so that another driver set in the meantime stays in
  // place.
  if (ui_.script == this) ui_.script = nullptr;
}

// The first step runs from the event loop, not inside this call. With this as the context object,
// Qt drops a pending step when the driver is destroyed.
void ScriptDriver::Start() { QTimer::singleShot(0, this, &ScriptDriver::Step); }

// Answers come out in script order. An "answer" line must have run before its answer is asked for;
// otherwise there is none to give.
std::optional<int> ScriptDriver::TakeAnswer() {
  if (answers_.empty()) return std::nullopt;
  int a = answers_.front();
  answers_.pop_front();
  return a;
}

void ScriptDriver::Step() {
  // A step armed before the program began to quit may still arrive, and must do nothing.
  if (finished() || ui_.quitting) return;
  // next_ moves on before anything is armed, so finished() below tells whether this was the last
  // command, and a step run from a nested loop takes the following one.
  const ScriptCommand command = commands_[next_++];
  // The next step is armed first: when this one opens a modal loop, the script goes on
  // inside it.
  if (command.kind != ScriptCommand::kQuit)
    QTimer::singleShot(command.kind == ScriptCommand::kWait ? command.ms : 0, this,
                       finished() ? &ScriptDriver::ReportEnd : &ScriptDriver::Step);
  Run(command);
}

// Reached when the last command is not "quit", since "quit" arms no further step. A "wait" at the
// end delays this message by its time.
void ScriptDriver::ReportEnd() {
  if (ui_.quitting) return;
  std::fprintf(stderr, "%s: the script ended after line %d without 'quit'; the program runs on\n",
               name_.c_str(), commands_.empty() ? 0 : commands_.back().line);
  std::fflush(stderr);
}

namespace {
// How the dump's first line names a window, for messages.
std::string WindowName(Window* window) {
  if (!window) return "no window";
  std::string name = "window \"" + N(window->Title()) + "\"";
  if (window->impl()->isDialog) name += ", dialog " + std::to_string(window->impl()->dialogId);
  return name;
}

// A menu item's text as the script names it: without the blanks around it.
QString MenuText(const QString& text) { return text.trimmed(); }
}  // namespace

void ScriptDriver::Key(const ScriptCommand& c) {
  const bool up = c.kind == ScriptCommand::kKeyUp;
  // Taken before the key is routed, because the key may change which window is in front and the
  // message should name the one that had it.
  Window* front = ui_.Foreground();
  bool taken = ui_.RouteKey(c.code, up, false);
  if (!taken) {
    // Read before KeyToFocus runs. The key goes on to the focused control even when the shell took
    // it, and either one counts as taken.
    const bool byShell = ui_.shellTookKey;
    taken = ui_.KeyToFocus(c.code, up) || byShell;
  }
  // A key going nowhere (the splash at start-up takes none) is said, not lost in silence.
  // Releases are not: controls take presses only.
  if (!taken && !up)
    std::fprintf(stderr, "%s:%d: key down %s was taken by nothing (%s)\n", name_.c_str(), c.line,
                 KeyName(c.code).c_str(), WindowName(front).c_str());
}

void ScriptDriver::ChooseMenuItem(const ScriptCommand& c) {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  const std::string what = "menu " + c.text;
  // Fail ends the process, so menu is not null below.
  if (!menu) Fail(c, what + ": no menu is open");
  const QString wanted = MenuText(QString::fromStdString(c.text));
  QStringList items;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    // Listed before the comparison so that the final message can show what the menu holds, grayed
    // items included.
    items << MenuText(MenuItemText(*action));
    if (MenuText(MenuItemText(*action)) != wanted) continue;
    if (!action->isEnabled()) Fail(c, what + ": the item is grayed");
    const QRect box = menu->actionGeometry(action);
    // Global positions minus the screen widget's origin give device coordinates: a centre at
    // 150,240 with the origin at 100,200 becomes 50,40.
    const QPoint centre = menu->mapToGlobal(box.center()) - ui_.screen->mapToGlobal(QPoint(0, 0));
    if (centre.x() < 0 || centre.y() < 0 || centre.x() >= ui_.options.screen.screenWidth ||
        centre.y() >= ui_.options.screen.screenHeight)
      Fail(c, what + ": the item lies off the screen at " + std::to_string(centre.x()) + " " +
                  std::to_string(centre.y()));
    // Chosen as a person chooses it: a tap on the item.
    ui_.Tap(Point{centre.x(), centre.y()});
    return;
  }
  Fail(c, what + ": the open menu has no such item (it has: " +
              items.join(QStringLiteral(", ")).toStdString() + ")");
}

// Goes through the front window's controls in their order, skips those not shown, and taps the
// first link that RevealLink finds.
void ScriptDriver::FollowLink(const ScriptCommand& c) {
  const std::string what = "link " + c.text;
  Window* front = ui_.Foreground();
  if (!front) Fail(c, what + ": no window is active");
  std::vector<std::string> texts;
  for (int id : front->impl()->order) {
    ControlBase* control = front->impl()->Find(id);
    if (!control || !control->control().IsShown()) continue;
    // Collected before the search so that a failure can list the links seen.
    for (const std::u16string& text : control->LinkTexts()) texts.push_back(N(text));
    const std::optional<QPoint> middle = control->RevealLink(W(c.text));
    if (!middle) continue;
    // The point is relative to the control's widget, so it goes by way of global coordinates to
    // the screen's own.
    const QPoint at =
        control->widget()->mapToGlobal(*middle) - ui_.screen->mapToGlobal(QPoint(0, 0));
    if (at.x() < 0 || at.y() < 0 || at.x() >= ui_.options.screen.screenWidth ||
        at.y() >= ui_.options.screen.screenHeight)
      Fail(c, what + ": the link lies off the screen at " + std::to_string(at.x()) + " " +
                  std::to_string(at.y()));
    // Followed as a person follows it: a tap on it.
    ui_.Tap(Point{at.x(), at.y()});
    return;
  }
  std::string listed;
  for (const std::string& text : texts) listed += (listed.empty() ? "" : ", ") + text;
  Fail(c, what + ": " + WindowName(front) + " shows no such link (it has: " + listed + ")");
}

void ScriptDriver::Run(const ScriptCommand& c) {
  switch (c.kind) {
    case ScriptCommand::kKeyDown:
    case ScriptCommand::kKeyUp:
      Key(c);
      break;
    case ScriptCommand::kMenu:
      ChooseMenuItem(c);
      break;
    case ScriptCommand::kLink:
      FollowLink(c);
      break;
    case ScriptCommand::kHostKey:
      ui_.HostKey(c.code);
      break;
    case ScriptCommand::kType:
      ui_.TypeText(W(c.text));
      break;
    case ScriptCommand::kTap:
    case ScriptCommand::kDoubleTap:
    case ScriptCommand::kHold:
      // Checked here rather than in ParseScript, which does not know the screen size. Coordinates
      // start at 0: with a width of 240, 239 is the last valid x.
      if (c.x < 0 || c.y < 0 || c.x >= ui_.options.screen.screenWidth ||
          c.y >= ui_.options.screen.screenHeight)
        Fail(c,
             c.text + " " + std::to_string(c.x) + " " + std::to_string(c.y) + " is off the screen");
      if (c.kind == ScriptCommand::kHold)
        ui_.Hold(Point{c.x, c.y});
      else
        ui_.Tap(Point{c.x, c.y}, c.kind == ScriptCommand::kDoubleTap);
      break;
    case ScriptCommand::kWait:
      // Step has already armed the next command with this delay.
      break;
    case ScriptCommand::kAnswer:
      answers_.push_back(c.code);
      break;
    case ScriptCommand::kDump: {
      std::string text = DumpWindow(ui_, ui_.Foreground());
      std::fwrite(text.data(), 1, text.size(), stdout);
      // Flushed at once, so a reader of stdout has the dump before the next command runs.
      std::fflush(stdout);
      break;
    }
    case ScriptCommand::kShot: {
      Image image = FromQ(ui_.Grab());
      if (!SaveImagePng(image, c.text)) Fail(c, "cannot write " + c.text);
      break;
    }
    case ScriptCommand::kQuit:
      ui_.Quit(0);
      break;
  }
}

void ScriptDriver::Fail(const ScriptCommand& command, const std::string& why) {
  std::fprintf(stderr, "%s:%d: %s\n", name_.c_str(), command.line, why.c_str());
  // _Exit runs no destructors or exit handlers and need not flush the streams, so earlier dumps
  // and the message are written out first.
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(2);
}

}  // namespace plx
