// Window and Dialog: the program's side of a top-level window.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "platform/text.h"
#include "ui_impl.h"
#include "ui_screen.h"

namespace plx {

namespace {
Ui::Impl& U(const Window& w) { return w.ui().impl(); }
constexpr int kMenuBarHeight = 26;
}  // namespace

// ---------------------------------------------------------------------------------------
// WindowWidget

WindowWidget::WindowWidget(Window* w, QWidget* parent) : QWidget(parent), owner(w) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  // Makes the window itself a stop for the search in Ui::Impl::Tap: a tap on empty ground takes
  // the focus from the controls.
  setFocusPolicy(Qt::ClickFocus);
}

void WindowWidget::paintEvent(QPaintEvent*) {
  // Destroy clears owner but the widget lives until Qt deletes it later, so every handler here
  // must expect null.
  if (!owner) return;
  QPainter p(this);
  QtPainter painter(p, Size{width(), height()});
  WindowAccess::Paint(*owner, painter);
}

void WindowWidget::mousePressEvent(QMouseEvent* event) {
  if (!owner) return;
  QPoint pt = event->position().toPoint();
  // Activation comes before the message, so the handler finds its window in front. The true marks
  // it as a tap, which arrives as 2 in the activation message.
  U(*owner).Activate(owner, true);
  owner->Send(kMsgLButtonDown, 0, MakePointL(pt.x(), pt.y()));
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (!owner) return;
  QPoint pt = event->position().toPoint();
  owner->Send(kMsgLButtonUp, 0, MakePointL(pt.x(), pt.y()));
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!owner) return;
  QPoint pt = event->position().toPoint();
  owner->Send(kMsgLButtonDblClk, 0, MakePointL(pt.x(), pt.y()));
}

// The point is given in screen coordinates, unlike those of the button messages, and so suits
// TrackPopupMenu as it is.
void WindowWidget::contextMenuEvent(QContextMenuEvent* event) {
  if (!owner) return;
  QPoint pt = mapTo(owner->ui().impl().screen, event->pos());
  owner->Send(kMsgContextMenu, 0, MakePointL(pt.x(), pt.y()));
}

void WindowWidget::timerEvent(QTimerEvent* event) {
  if (!owner) return;
  for (const auto& [id, qtId] : owner->impl()->timers) {
    if (qtId == event->timerId()) {
      // The handler may set or kill timers and so change the map being walked; the return right
      // after it keeps the loop from going on.
      owner->Send(kMsgTimer, static_cast<std::uintptr_t>(id), 0);
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Window

Window::Window(Ui& ui) : ui_(ui), impl_(std::make_unique<Impl>()) { impl_->self = this; }

// In a destructor virtual calls no longer reach derived classes. A class that needs its own
// OnDestroy to run must have Destroy called before this point.
Window::~Window() { Destroy(); }

// Makes the widget, enters the window in the table and then calls OnCreate, which can therefore
// already use the handle and create controls. The window is shown after that. Returns false if it
// already exists.
bool Window::Create(std::u16string_view title, std::u16string_view className, const Rect& rect,
                    unsigned style, Window* owner) {
  if (IsCreated()) return false;
  Ui::Impl& u = U(*this);
  impl_->title = std::u16string(title);
  impl_->className = std::u16string(className);
  impl_->titleOk = style & kWindowTitleOk;
  // The owner is kept as a handle, which does no harm if the owner is destroyed first.
  impl_->owner = owner ? owner->handle() : 0;
  impl_->widget = new WindowWidget(this, u.screen);
  impl_->widget->setGeometry(ToQ(rect));
  impl_->handle = u.Register(this);
  OnCreate();
  if (!(style & kWindowHidden)) {
    impl_->widget->show();
    u.Activate(this);
  }
  u.UpdateShell();
  return true;
}

// Takes the window down in a fixed order and may be called again afterwards without effect.
// OnDestroy comes first, while the controls and the handle still work.
void Window::Destroy() {
  if (!IsCreated()) return;
  Ui::Impl& u = U(*this);
  OnDestroy();
  for (auto& [id, qtId] : impl_->timers) impl_->widget->killTimer(qtId);
  impl_->timers.clear();
  // Wakes DoModal if this is a modal dialog that is destroyed while its loop runs.
  if (impl_->loop) impl_->loop->exit(0);
  WindowWidget* widget = impl_->widget;
  // The widget gets no further say: its handlers return as soon as they see a null owner.
  widget->owner = nullptr;
  widget->hide();
  // The controls go with the widget: a signal queued for them may still arrive.
  struct Holder : QObject {
    std::map<int, std::unique_ptr<ControlBase>> controls;
  };
  auto* holder = new Holder;
  for (auto& [id, control] : impl_->controls) control->Detach();
  holder->controls = std::move(impl_->controls);
  // As a child of the widget the holder is deleted with it, and the detached controls with the
  // holder. The map must be moved before it is cleared below.
  holder->setParent(widget);
  // Destroy may be called from one of the widget's own event handlers, so deletion waits for the
  // event loop.
  widget->deleteLater();
  impl_->controls.clear();
  impl_->order.clear();
  impl_->widget = nullptr;
  WindowHandle handle = impl_->handle;
  // Widget and handle are cleared before Unregister, so that Foreground skips this window and code
  // run from there sees it as not created.
  impl_->handle = 0;
  impl_->hasMenuBar = false;
  u.Unregister(handle);
}

bool Window::IsCreated() const { return impl_->widget != nullptr; }
WindowHandle Window::handle() const { return impl_->handle; }

// May be called before Create, when the title is just stored.
void Window::SetTitle(std::u16string_view title) {
  impl_->title = std::u16string(title);
  if (impl_->handle) U(*this).Relist(this);
}
std::u16string Window::Title() const { return impl_->title; }
std::u16string Window::ClassName() const { return impl_->className; }
void Window::SetTitleOk(bool shown) {
  impl_->titleOk = shown;
  U(*this).UpdateShell();
}

void Window::Move(const Rect& rect) {
  if (impl_->widget) impl_->widget->setGeometry(ToQ(rect));
  // The new rectangle has not been cut for the menu bar yet. Clearing the flag lets UpdateShell
  // measure it afresh and shorten it if it reaches the bar.
  impl_->shrunkForMenuBar = false;
  U(*this).UpdateShell();
}
Rect Window::WindowRect() const {
  return impl_->widget ? FromQ(impl_->widget->geometry()) : Rect{};
}
Rect Window::ClientRect() const {
  return impl_->widget ? Rect::At(0, 0, impl_->widget->width(), impl_->widget->height()) : Rect{};
}
// Showing also brings the window to the front. Hiding can leave another window in front, so the
// bars are worked out again.
void Window::Show(bool shown) {
  if (!impl_->widget) return;
  impl_->widget->setVisible(shown);
  if (shown)
    U(*this).Activate(this);
  else
    U(*this).UpdateShell();
}
// Asks whether the window itself was hidden, not whether it can be seen, so it counts as shown
// even while the screen widget is not visible.
bool Window::IsShown() const { return impl_->widget && !impl_->widget->isHidden(); }
void Window::Enable(bool enabled) {
  if (impl_->widget) impl_->widget->setEnabled(enabled);
}
bool Window::IsEnabled() const {
  return impl_->widget && !impl_->widget->testAttribute(Qt::WA_Disabled);
}
void Window::SetForeground() { U(*this).Activate(this); }
bool Window::IsForeground() const { return IsCreated() && U(*this).Foreground() == this; }
// Asks for a repaint later, and Qt joins several requests into one. Update below paints before it
// returns.
void Window::Invalidate() {
  if (impl_->widget) impl_->widget->update();
}
void Window::Invalidate(const Rect& rect) {
  if (impl_->widget) impl_->widget->update(ToQ(rect));
}
void Window::Update() {
  if (impl_->widget) impl_->widget->repaint();
}

void Window::SetTimer(int id, int ms) {
  if (!impl_->widget) return;
  // The old Qt timer with this id must be stopped first; overwriting its entry would leave it
  // running with no way to kill it. The new one repeats until KillTimer, and intervals below 1
  // become 1 millisecond.
  KillTimer(id);
  impl_->timers[id] = impl_->widget->startTimer(ms < 1 ? 1 : ms, Qt::PreciseTimer);
}

void Window::KillTimer(int id) {
  auto it = impl_->timers.find(id);
  if (it == impl_->timers.end()) return;
  if (impl_->widget) impl_->widget->killTimer(it->second);
  impl_->timers.erase(it);
}

// Queued, where Send below runs the handler before it returns. Both do nothing for a window that
// is not created.
void Window::Post(unsigned message, std::uintptr_t w, std::intptr_t l) {
  if (impl_->handle) U(*this).Post(impl_->handle, message, w, l);
}

std::intptr_t Window::Send(unsigned message, std::uintptr_t w, std::intptr_t l) {
  if (!impl_->handle) return 0;
  return WindowAccess::Dispatch(*this, message, w, l);
}

Control* Window::Item(int id) const {
  ControlBase* c = impl_->Find(id);
  return c ? &c->control() : nullptr;
}

// Refuses an id already in use, since controls are found by id. The window owns the control; the
// returned pointer is good until the window is destroyed.
Control* Window::CreateItem(const ControlTemplate& t) {
  if (!impl_->widget || impl_->Find(t.id)) return nullptr;
  auto control = MakeControl(*this, impl_->widget, t);
  if (!control) return nullptr;
  QWidget* w = control->widget();
  // Qt keeps a child added to a visible parent hidden until it is shown, so controls made after
  // the window need this call.
  if (!(t.style & kStyleHidden)) w->show();
  Control* result = &control->control();
  impl_->controls[t.id] = std::move(control);
  impl_->order.push_back(t.id);
  return result;
}

std::vector<int> Window::ItemIds() const { return impl_->order; }

void Window::SetItemText(int id, std::u16string_view text) {
  if (Control* c = Item(id)) c->SetText(text);
}
std::u16string Window::ItemText(int id) const {
  Control* c = Item(id);
  return c ? c->Text() : std::u16string();
}
// Reads the leading digits and stops at the first other character: "12a" gives 1, then 1 * 10 + 2
// = 12. Empty text, a missing control and "-5" give 0.
int Window::ItemInt(int id) const {
  int value = 0;
  for (char16_t ch : ItemText(id)) {
    if (ch < u'0' || ch > u'9') break;
    value = value * 10 + (ch - u'0');
  }
  return value;
}
void Window::ShowItem(int id, bool shown) {
  if (Control* c = Item(id)) c->Show(shown);
}
void Window::EnableItem(int id, bool enabled) {
  if (Control* c = Item(id)) c->Enable(enabled);
}
void Window::CheckItem(int id, bool checked) {
  if (Control* c = Item(id)) c->Check(checked);
}
bool Window::IsItemChecked(int id) const {
  Control* c = Item(id);
  return c && c->IsChecked();
}
void Window::FocusItem(int id) {
  if (Control* c = Item(id)) c->Focus();
}
int Window::FocusedItem() const {
  if (!impl_->widget) return 0;
  QWidget* focus = impl_->widget->window()->focusWidget();
  if (!focus) return 0;
  // A control may be built of several widgets, so focus on an inner one counts for the control. 0
  // means that none of this window's controls has it.
  for (const auto& [id, c] : impl_->controls)
    if (c->widget() == focus || c->widget()->isAncestorOf(focus)) return id;
  return 0;
}

// An unknown or empty menu gives false and leaves the present bar in place.
bool Window::SetMenuBar(int menuId) {
  Menu menu = ui_.LoadMenu(menuId);
  if (menu.empty()) return false;
  impl_->menuBar = std::move(menu);
  impl_->hasMenuBar = true;
  impl_->menuBarShown = true;
  U(*this).UpdateShell();
  return true;
}

void Window::RemoveMenuBar() {
  impl_->hasMenuBar = false;
  impl_->menuBar = Menu();
  U(*this).UpdateShell();
}

// Hides the bar but keeps its menu, where RemoveMenuBar drops it. MenuBarMenu still returns a
// hidden bar's menu.
void Window::ShowMenuBar(bool shown) {
  impl_->menuBarShown = shown;
  U(*this).UpdateShell();
}

bool Window::HasMenuBar() const { return impl_->hasMenuBar && impl_->menuBarShown; }
Menu* Window::MenuBarMenu() { return impl_->hasMenuBar ? &impl_->menuBar : nullptr; }

// Shows a popup, waits for the choice and returns its command, 0 if it was dismissed. Unless the
// caller asks for the command as result alone, it is also sent as a command message.
int Window::TrackPopupMenu(const Menu& popup, Point screenPoint, unsigned flags) {
  if (!impl_->widget || popup.empty()) return 0;
  Ui::Impl& u = U(*this);
  static std::uintptr_t serial = 0;
  Send(kMsgInitMenuPopup, ++serial, 0);
  // The menu runs a nested loop in which the window may be destroyed. The saved handle is what
  // shows that afterwards, before the window is used again.
  WindowHandle self = impl_->handle;
  const QSize screen(u.options.screen.screenWidth, u.options.screen.screenHeight);
  // A menu too tall for the screen opens page by page: "More..." opens the next page.
  const std::vector<MenuItem>& items = popup.items();
  int command = 0;
  for (std::size_t first = 0; first < items.size();) {
    QMenu menu(u.screen);
    FillQMenu(&menu, std::vector<MenuItem>(items.begin() + static_cast<std::ptrdiff_t>(first),
                                           items.end()));
    const int shown = FitPopupMenu(menu, screen);
    const QPoint at = PlacePopupMenu(menu, QPoint(screenPoint.x, screenPoint.y), screen);
    QAction* chosen = menu.exec(u.screen->mapToGlobal(at));
    command = chosen ? chosen->data().toInt() : 0;
    if (command != kMenuMoreCommand || u.Local(self) != this) break;
    command = 0;
    // With 30 items and 12 to a page, the pages start at 0, 12 and 24.
    first += static_cast<std::size_t>(shown);
  }
  if (command && !(flags & kPopupReturnCommand) && u.Local(self) == this)
    Send(kMsgCommand, MakeCommandW(command, 0), 0);
  return command;
}

// For a window whose corner is at (0, 26), the screen point (10, 36) becomes (10, 10).
Point Window::ScreenToClient(Point p) const {
  Rect r = WindowRect();
  return Point{p.x - r.left, p.y - r.top};
}
Point Window::ClientToScreen(Point p) const {
  Rect r = WindowRect();
  return Point{p.x + r.left, p.y + r.top};
}

// Unpacks each message for its own handler. Key and character handlers report whether they used
// the input, which RouteToWindows relies on; the others answer 0.
std::intptr_t Window::OnMessage(unsigned message, std::uintptr_t w, std::intptr_t l) {
  switch (message) {
    case kMsgCommand:
      // The id is in the low 16 bits and the notification code in the next 16: 0x00020065 is id
      // 101 with code 2.
      OnCommand(static_cast<int>(w & 0xFFFF), static_cast<int>((w >> 16) & 0xFFFF));
      return 0;
    case kMsgNotify:
      OnNotify(static_cast<int>(w & 0xFFFF), static_cast<int>((w >> 16) & 0xFFFF),
               static_cast<int>(l));
      return 0;
    case kMsgTimer:
      OnTimer(static_cast<int>(w));
      return 0;
    case kMsgKeyDown:
      return OnKeyDown(static_cast<int>(w), l != 0) ? 1 : 0;
    case kMsgKeyUp:
      return OnKeyUp(static_cast<int>(w)) ? 1 : 0;
    case kMsgChar:
      return OnChar(static_cast<char16_t>(w)) ? 1 : 0;
    case kMsgHotKey:
      OnHotKey(static_cast<int>(w), static_cast<unsigned>(l & 0xFFFF),
               static_cast<int>((l >> 16) & 0xFFFF));
      return 0;
    case kMsgLButtonDown:
      OnLButtonDown(PointFromL(l));
      return 0;
    case kMsgLButtonUp:
      OnLButtonUp(PointFromL(l));
      return 0;
    case kMsgLButtonDblClk:
      OnLButtonDblClk(PointFromL(l));
      return 0;
    case kMsgContextMenu:
      OnContextMenu(PointFromL(l));
      return 0;
    case kMsgActivate:
      // 0 is a loss of activation, 1 a gain and 2 a gain by tap.
      OnActivate(w != 0, w == 2);
      return 0;
    case kMsgClose:
      OnClose();
      return 0;
    case kMsgPaint:
      // Drawing itself happens in the widget's paint event, so the message just asks for one.
      Invalidate();
      return 0;
    default:
      return 0;
  }
}

void Window::OnCommand(int, int) {}

// A window that should stay open, or ask first, overrides this.
void Window::OnClose() { Destroy(); }

// ---------------------------------------------------------------------------------------
// Dialog

Dialog::Dialog(Ui& ui, int templateId) : Window(ui), templateId_(templateId) {}

Dialog::~Dialog() = default;

// Creates the window hidden, adds the controls of the template and sends the init message, leaving
// it to the caller to show the dialog. The order lets the handler fill in controls before anything
// is seen.
bool Dialog::Build(Window* owner) {
  const DialogTemplate* t = ui().FindDialog(templateId_);
  if (!t || IsCreated()) return false;
  const DeviceInfo& screen = ui().screen();
  const int top = 26;
  // A size of 0 fills the screen below the top bar. On 240 by 320 that is 240 by 294 at (0, 26),
  // while a 200 by 100 dialog that is not full screen is centred at (20, 110).
  int width = t->width > 0 ? t->width : screen.screenWidth;
  int height = t->height > 0 ? t->height : screen.screenHeight - top;
  Rect rect = (t->style & kDialogNoFullScreen)
                  ? Rect::At((screen.screenWidth - width) / 2, (screen.screenHeight - height) / 2,
                             width, height)
                  : Rect::At(0, top, width, height);
  impl()->isDialog = true;
  impl()->dialogId = templateId_;
  // Reset before Create, so a dialog object can be used again and an EndDialog from its own
  // start-up handlers is not lost.
  impl()->ended = false;
  impl()->result = 0;
  if (!Create(t->caption, u"Dialog", rect,
              kWindowHidden | ((t->style & kDialogTitleOk) ? kWindowTitleOk : 0), owner))
    return false;
  impl()->widget->setFont(ToQ(t->font));
  for (const ControlTemplate& c : t->controls) CreateItem(c);
  Send(kMsgInitDialog, 0, 0);
  return true;
}

std::intptr_t Dialog::OnMessage(unsigned message, std::uintptr_t w, std::intptr_t l) {
  if (message == kMsgInitDialog) {
    // True asks for the default focus: the first control in template order that is shown, enabled,
    // can take focus and is not a label. A focus the handler has set itself is kept, and a handler
    // that destroyed the dialog is allowed for.
    bool focusDefault = OnInitDialog();
    if (focusDefault && IsCreated() && FocusedItem() == 0) {
      for (int id : ItemIds()) {
        QWidget* widget = impl()->Find(id)->widget();
        if (!widget->isHidden() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus &&
            Item(id)->kind() != ControlKind::kLabel) {
          widget->setFocus();
          break;
        }
      }
    }
    return focusDefault ? 1 : 0;
  }
  return Window::OnMessage(message, w, l);
}

void Dialog::OnCommand(int id, int code) {
  if (code != kNotifyClicked) return;
  if (id == kCommandOk) OnOk();
  if (id == kCommandCancel) OnCancel();
}

// Shows the dialog and returns when it has ended. While quitting it answers cancel at once, and -1
// means a missing template or a failed build.
int Dialog::DoModal(Window* owner) {
  Ui::Impl& u = U(*this);
  if (u.quitting) return kIdCancel;
  if (!ui().FindDialog(templateId_)) return -1;
  Window* ownerWindow = owner ? owner : u.Foreground();
  // The owner may be destroyed while the dialog runs, so it is looked up again by handle at the
  // end.
  WindowHandle ownerHandle = ownerWindow ? ownerWindow->handle() : 0;
  modal_ = true;
  // Disabling the owner keeps taps and keys from it; each way out below has to enable it again if
  // it still exists.
  if (ownerWindow) ownerWindow->Enable(false);
  if (!Build(ownerWindow)) {
    modal_ = false;
    if (ownerWindow) ownerWindow->Enable(true);
    return -1;
  }
  // An init handler may already have ended the dialog, which is then neither shown nor run.
  if (!impl()->ended) {
    impl()->widget->show();
    u.Activate(this);
    u.UpdateShell();
    QEventLoop loop;
    impl()->loop = &loop;
    u.RunLoop(loop);
    impl()->loop = nullptr;
  }
  // The loop can also stop through Quit or Destroy without a result, which counts as cancel.
  int result = impl()->ended ? impl()->result : kIdCancel;
  Destroy();
  modal_ = false;
  if (Window* back = u.Local(ownerHandle)) {
    back->Enable(true);
    u.Activate(back);
  }
  return result;
}

// Returns without waiting. If the init handler ended the dialog it stays hidden, and the removal
// queued by EndDialog takes it away.
bool Dialog::CreateModeless(Window* owner) {
  if (!Build(owner)) return false;
  if (!impl()->ended) {
    impl()->widget->show();
    U(*this).Activate(this);
  }
  return true;
}

// Stores the result and ends the dialog by its kind: a running modal loop is stopped, a modeless
// dialog is hidden and removed later. In a modal dialog still being built the flag alone is
// enough, as DoModal checks it before starting its loop.
void Dialog::EndDialog(int result) {
  impl()->ended = true;
  impl()->result = result;
  if (impl()->loop) {
    impl()->loop->exit(0);
  } else if (!modal_ && IsCreated()) {
    // A modeless dialog goes once its handler has returned.
    impl()->widget->hide();
    WindowHandle h = handle();
    Ui::Impl* u = &U(*this);
    // The handle is captured instead of the dialog, because its object may be deleted before the
    // timer fires; Local then finds nothing.
    QTimer::singleShot(0, u, [u, h] {
      if (Window* w = u->Local(h)) w->Destroy();
    });
  }
}

}  // namespace plx
