/*
 * Answers message boxes in one of three ways and logs the outcome to stderr. When boxes can't wait
 * for a person, the answer is the script's queued one or the first button. A call from a worker
 * thread hands the box to the application's thread and returns the first button at once. Otherwise
 * a modal box blocks until the person answers. The button set derived from the flags serves all
 * three, and its first entry is the default answer.
 */
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <cstdio>

#include "platform/text.h"
#include "script_driver.h"
#include "ui_screen.h"
#include "ui_services.h"

namespace plx {

namespace {

const char* AnswerName(int answer) {
  switch (answer) {
    case kIdOk:
      return "ok";
    case kIdCancel:
      return "cancel";
    case kIdYes:
      return "yes";
    case kIdNo:
      return "no";
  }
  return "?";
}

// The low four bits choose the set, and an unknown value gives OK alone. The list is never empty,
// which the callers' use of front() relies on.
std::vector<int> Buttons(unsigned flags) {
  switch (flags & 0xF) {
    case kMbOkCancel:
      return {kIdOk, kIdCancel};
    case kMbYesNoCancel:
      return {kIdYes, kIdNo, kIdCancel};
    case kMbYesNo:
      return {kIdYes, kIdNo};
    default:
      return {kIdOk};
  }
}

// Keeps a message on one log line: a line feed becomes a backslash and an n, and a carriage return
// is dropped, so a CR LF pair shows as one break.
std::string OneLine(const std::u16string& text) {
  std::string out;
  for (char c : N(text)) {
    if (c == '\n')
      out += "\\n";
    else if (c != '\r')
      out += c;
  }
  return out;
}

int AskPerson(QWidget* parent, const QString& caption, const QString& text, unsigned flags) {
  QMessageBox box(parent);
  box.setWindowTitle(caption);
  box.setText(text);
  // The next four bits choose the icon; other values leave the box without one.
  switch (flags & 0xF0) {
    case kMbIconError:
      box.setIcon(QMessageBox::Critical);
      break;
    case kMbIconQuestion:
      box.setIcon(QMessageBox::Question);
      break;
    case kMbIconWarning:
      box.setIcon(QMessageBox::Warning);
      break;
    case kMbIconInformation:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      break;
  }
  // Maps the buttons Qt creates back to the program's ids, so the result doesn't depend on Qt's
  // own codes.
  std::map<QAbstractButton*, int> answers;
  for (int id : Buttons(flags)) {
    QMessageBox::StandardButton b = id == kIdOk       ? QMessageBox::Ok
                                    : id == kIdCancel ? QMessageBox::Cancel
                                    : id == kIdYes    ? QMessageBox::Yes
                                                      : QMessageBox::No;
    answers[static_cast<QAbstractButton*>(box.addButton(b))] = id;
  }
  box.exec();
  auto it = answers.find(box.clickedButton());
  if (it != answers.end()) return it->second;
  // Closed without a button: Cancel where there is one, else the first.
  std::vector<int> buttons = Buttons(flags);
  for (int id : buttons)
    if (id == kIdCancel) return id;
  // A yes/no set has no Cancel, so here it gives Yes.
  return buttons.front();
}

}  // namespace

// The window handle isn't used: the box's parent is the screen. An empty caption falls back to the
// program name of the resources, then to that of the options.
int UiMessageBoxes::Show(WindowHandle, const std::u16string& text, const std::u16string& caption,
                         unsigned flags) {
  std::u16string shown = caption;
  if (shown.empty()) shown = ui_.resources ? ui_.resources->programName : u"";
  if (shown.empty()) shown = ui_.options.programName;
  std::vector<int> buttons = Buttons(flags);
  int answer = buttons.front();
  std::string note;
  if (ui_.AnswersAtOnce()) {
    if (ui_.script) {
      if (auto queued = ui_.script->TakeAnswer()) {
        // A queued answer counts only if the box has that button: "no" for an OK/Cancel box leaves
        // the answer at OK, and the note puts the mismatch in the log.
        if (std::find(buttons.begin(), buttons.end(), *queued) != buttons.end())
          answer = *queued;
        else
          note =
              std::string(" (the queued answer ") + AnswerName(*queued) + " is not a button here)";
      }
    }
  } else if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
    // A worker (a recording pass, say) reports while the window thread may be waiting for
    // it: the box is shown on the window thread without waiting, and the worker goes on
    // with the first button.
    QWidget* parent = ui_.screen;
    // The lambda runs after this call may have returned, so it captures its own strings instead of
    // the references passed in.
    QString qCaption = ToQ(shown), qText = ToQ(text);
    // The application object as context makes the box run on its thread. What the person picks
    // there is dropped, as the worker already has its answer.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [parent, qCaption, qText, flags] { AskPerson(parent, qCaption, qText, flags); },
        Qt::QueuedConnection);
    note = " (shown without waiting: reported by a worker thread)";
  } else {
    answer = AskPerson(ui_.screen, ToQ(shown), ToQ(text), flags);
  }
  std::fprintf(stderr, "MessageBox [%s] %s -> %s%s\n", N(shown).c_str(), OneLine(text).c_str(),
               AnswerName(answer), note.c_str());
  std::fflush(stderr);
  return answer;
}

}  // namespace plx
