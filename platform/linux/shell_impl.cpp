/*
 * Carries out a program's shell requests on the shared state in ui_: full screen, input panel,
 * application keys, card notices, mail and beam, a folder prompt and LEDs. Calls that change what
 * the shell shows set a field there and then call UpdateShell. Card events come in on a platform
 * thread, are queued to the thread of context_ and go on to the registered windows. Sending a file
 * first turns its handheld path into an absolute host path, then starts a host command with it.
 */
#include <unistd.h>

#include <QInputDialog>
#include <QTimer>
#include <sstream>
#include <vector>

#include "host_command.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "ui_screen.h"
#include "ui_services.h"

namespace plx {

ShellImpl::~ShellImpl() {
  // The listener captures this, so it must not outlive the object; a zero cardListener_ means that
  // none was added.
  if (fs_ && cardListener_) fs_->RemoveCardListener(cardListener_);
}

bool ShellImpl::FullScreen(WindowHandle window, unsigned flags) {
  Window* w = ui_.Local(window);
  if (!w) return false;
  // The show flags are tested after the hide flags, so show wins when both are given. A pair with
  // neither flag keeps its present state.
  if (flags & kFullScreenHideTopBar) w->impl()->hidesTopBar = true;
  if (flags & kFullScreenShowTopBar) w->impl()->hidesTopBar = false;
  if (flags & kFullScreenHideInputButton) ui_.inputButtonShown = false;
  if (flags & kFullScreenShowInputButton) ui_.inputButtonShown = true;
  ui_.UpdateShell();
  return true;
}

bool ShellImpl::IsTopBarShown() const { return ui_.TopBarShown(); }

bool ShellImpl::MakeFullScreenDialog(WindowHandle window) {
  Window* w = ui_.Local(window);
  if (!w) return false;
  const DeviceInfo& s = ui_.options.screen;
  // The height loses what the top bar takes, so the window's lower edge meets the screen's.
  w->Move(Rect::At(0, kTopBarHeight, s.screenWidth, s.screenHeight - kTopBarHeight));
  return true;
}

void ShellImpl::ShowInputButton(bool shown) {
  ui_.inputButtonShown = shown;
  ui_.UpdateShell();
}
bool ShellImpl::IsInputButtonShown() const { return ui_.inputButtonShown; }
void ShellImpl::RaiseInputPanel(bool raised) { ui_.RaiseInputPanel(raised); }
bool ShellImpl::IsInputPanelRaised() const { return ui_.inputPanelRaised; }

namespace {
// Compares key codes, not spellings, so an entry may name its key in whatever form KeyCodeFromName
// reads. The first match in the order of Keys wins.
std::optional<std::string> AppKeyEntry(const IniFile* config, int key) {
  if (!config) return std::nullopt;
  for (const std::string& name : config->Keys("appkeys")) {
    auto code = KeyCodeFromName(name);
    if (code && *code == key) return config->Get("appkeys", name);
  }
  return std::nullopt;
}

bool SamePath(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only ASCII letters are folded: "App.exe" equals "APP.EXE", while other characters must match
    // exactly. The 0x80 test also keeps tolower to arguments it is defined for.
    char16_t x = a[i] < 0x80 ? static_cast<char16_t>(std::tolower(a[i])) : a[i];
    char16_t y = b[i] < 0x80 ? static_cast<char16_t>(std::tolower(b[i])) : b[i];
    if (x != y) return false;
  }
  return true;
}
}  // namespace

int ShellImpl::AppKeyFor(const std::u16string& programPath) const {
  // Codes are tried upwards, so a program entered for two keys gets the lower one; 0 means that it
  // has no key.
  for (int key = kKeyApp1; key <= 0xCF; ++key) {
    auto entry = AppKeyEntry(ui_.options.config, key);
    if (entry && SamePath(W(*entry), programPath)) return key;
  }
  return 0;
}

std::u16string ProgramForAppKeyImpl(const IniFile* config, int key) {
  auto entry = AppKeyEntry(config, key);
  return entry ? W(*entry) : std::u16string();
}

std::u16string ShellImpl::ProgramForAppKey(int key) const {
  return ProgramForAppKeyImpl(ui_.options.config, key);
}

int ShellImpl::RegisterDriveNotifications(WindowHandle window, unsigned message) {
  if (!ui_.Local(window)) return 0;
  // One listener serves all registrations. It is added with the first and stays until the
  // destructor, even when the last window deregisters. Without a file system the id is still
  // given, but no events arrive.
  if (fs_ && !cardListener_) {
    cardListener_ = fs_->AddCardListener([this](const CardEvent& event) {
      // The listener runs on a platform thread: hand the event to the window thread.
      QMetaObject::invokeMethod(
          &context_, [this, event] { OnCardEvent(event); }, Qt::QueuedConnection);
    });
  }
  int id = nextDriveId_++;
  drives_[id] = Registration{window, message};
  return id;
}

void ShellImpl::DeregisterDriveNotifications(int id) { drives_.erase(id); }

void ShellImpl::OnCardEvent(const CardEvent& event) {
  DriveChange change;
  change.event = event.inserted ? kDriveAdded : kDriveRemoved;
  change.root = event.root;
  // Iterates over a copy because a window may register or deregister while it handles the message,
  // which could upset a loop over drives_. The count test skips a registration that an earlier
  // window has just removed.
  auto registrations = drives_;
  for (const auto& [id, r] : registrations)
    if (drives_.count(id))
      ui_.Deliver(r.window, r.message, change.event, reinterpret_cast<std::intptr_t>(&change));
}

bool ShellImpl::OpenDocument(const std::u16string& path) {
  std::fprintf(stderr, "Shell: no program is registered to open %s\n", N(path).c_str());
  return false;
}

namespace {

// The host file behind a handheld path, made absolute so that it never starts with a dash
// a program would take for an option. Empty when there is none.
std::string AbsoluteHostFile(FileSystem* fs, const std::u16string& path) {
  if (fs == nullptr || path.empty()) return {};
  std::string host = fs->HostPath(path);
  if (host.empty()) return {};
  if (host[0] != '/') {
    char cwd[4096];
    // A current folder whose path does not fit the buffer fails here as well; the empty result
    // makes SendAsEmail and Beam return false.
    if (::getcwd(cwd, sizeof cwd) == nullptr) return {};
    host = std::string(cwd) + "/" + host;
  }
  return host;
}

// The beam command's words: device.ini's [shell] beam split at blanks (empty: no beam),
// else the first Bluetooth send tool installed.
std::vector<std::string> BeamCommand(const IniFile* config) {
  std::vector<std::string> words;
  if (auto setting = config ? config->Get("shell", "beam") : std::nullopt) {
    // Only blanks separate words and quotes mean nothing: "tool -a b" gives three words. A setting
    // with blanks alone gives none, and the installed tools are then not tried.
    std::istringstream in(*setting);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
  }
  for (const char* tool : {"bluetooth-sendto", "blueman-sendto"}) {
    if (!FindHostProgram(tool).empty()) return {tool};
  }
  return words;
}

}  // namespace

bool ShellImpl::SendAsEmail(const std::u16string& path) {
  const std::string file = AbsoluteHostFile(fs_, path);
  return !file.empty() && StartHostCommand({"xdg-email", "--attach", file});
}

bool ShellImpl::Beam(const std::u16string& path) {
  const std::string file = AbsoluteHostFile(fs_, path);
  std::vector<std::string> command = BeamCommand(ui_.options.config);
  if (file.empty() || command.empty()) return false;
  // The file goes last, after all configured words, as one argument even if its path holds blanks.
  command.push_back(file);
  return StartHostCommand(command);
}

bool ShellImpl::BrowseForFolder(const std::u16string& title, const std::u16string& initial,
                                std::u16string* chosen) {
  std::u16string answer = initial;
  // When answers are given at once, no dialog opens and the initial folder is the answer. A
  // cancelled dialog returns false, leaves *chosen as it was and logs nothing.
  if (!ui_.AnswersAtOnce()) {
    bool ok = false;
    QString text = QInputDialog::getText(ui_.screen, ToQ(title), QStringLiteral("Folder:"),
                                         QLineEdit::Normal, ToQ(initial), &ok);
    if (!ok) return false;
    answer = FromQ(text);
  }
  std::fprintf(stderr, "Shell: folder [%s] -> %s\n", N(title).c_str(), N(answer).c_str());
  if (chosen) *chosen = answer;
  return true;
}

void ShellImpl::SetLed(int led, LedMode mode) {
  ui_.leds.Set(led, mode);
  ui_.UpdateShell();
}

LedMode ShellImpl::Led(int led) const { return ui_.leds.Get(led); }

void ShellImpl::SwitchDisplayOn() {
  ++displayOnRequests_;
  std::fprintf(stderr, "Shell: display on\n");
}

}  // namespace plx
