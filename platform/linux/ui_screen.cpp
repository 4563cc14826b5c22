/*
 * Draws the shell's parts of the screen and turns clicks on them into calls on Ui::Impl. Painting
 * reads the widgets' public fields as they stand, so a change shows at the next repaint. The same
 * rectangle functions place a button and test clicks on it, which keeps the two in step. Clicks
 * act on release. ScreenWidget builds the parts as its children, and closing it asks the program
 * to quit.
 */
#include "ui_screen.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

namespace plx {

// Takes its width from the parent, which must have its size by now.
TopBar::TopBar(Ui::Impl& ui, QWidget* parent) : QWidget(parent), ui_(ui) {
  setGeometry(0, 0, parent->width(), kTopBarHeight);
}

// On a 240-pixel bar this spans x 210 to 236, leaving 3 pixels free at the right.
QRect TopBar::OkRect() const { return QRect(width() - 30, 3, 27, kTopBarHeight - 6); }

void TopBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 40, 120));
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(13);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  // The right limit for what is still to be drawn; lit LEDs move it left and the title gets the
  // rest. At width 240 without the ok button it starts at 236, LED 0 takes 226 to 233, and the
  // limit becomes 222.
  int right = ok ? OkRect().left() - 4 : width() - 4;
  // LED 0 nearest the right edge, LED 1 left of it; each only while lit.
  for (LedMode led : leds) {
    if (led == LedMode::kOff) continue;
    QRect dot(right - 10, 9, 8, 8);
    // Green for steadily on, orange for any other lit mode.
    p.setBrush(led == LedMode::kOn ? QColor(0, 220, 0) : QColor(255, 160, 0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(dot);
    p.setPen(Qt::white);
    right = dot.left() - 4;
  }
  p.drawText(QRect(6, 0, right - 6, height()), Qt::AlignLeft | Qt::AlignVCenter, title);
  if (ok) {
    QRect r = OkRect();
    p.setPen(Qt::white);
    p.setBrush(Qt::NoBrush);
    // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's size, hence
    // the trim.
    p.drawEllipse(r.adjusted(0, 0, -1, -1));
    f.setPixelSize(10);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("ok"));
  }
}

void TopBar::mouseReleaseEvent(QMouseEvent* event) {
  if (!ok || !OkRect().contains(event->position().toPoint())) return;
  if (Window* w = ui_.Foreground())
    ui_.Post(w->handle(), kMsgCommand, MakeCommandW(kCommandOk, 0), 0);
}

MenuBarWidget::MenuBarWidget(Ui::Impl& ui, QWidget* parent) : QWidget(parent), ui_(ui) {}

// At width 240 both captions are 100 wide, at 0 and 140. The input button, 32 wide at 104, fits in
// the gap between them.
QRect MenuBarWidget::CaptionRect(int side) const {
  int w = width() / 2 - 20;
  return side == 0 ? QRect(0, 0, w, height()) : QRect(width() - w, 0, w, height());
}

QRect MenuBarWidget::InputButtonRect() const {
  return QRect(width() / 2 - 16, 2, 32, height() - 4);
}

void MenuBarWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 40, 120));
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(12);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  // There may be fewer than two captions; a missing one is left blank.
  for (int side = 0; side < 2 && side < captions.size(); ++side)
    p.drawText(CaptionRect(side), Qt::AlignCenter, captions[side]);
  if (inputButton) {
    QRect r = InputButtonRect();
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // A tiny keyboard of 3 by 5 squares, 3 pixels wide and 5 apart.
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 5; ++col)
        p.fillRect(r.left() + 4 + col * 5, r.top() + 5 + row * 5, 3, 3, Qt::white);
  }
}

void MenuBarWidget::mouseReleaseEvent(QMouseEvent* event) {
  QPoint pt = event->position().toPoint();
  if (inputButton && InputButtonRect().contains(pt)) {
    // A click on the button toggles the panel.
    ui_.RaiseInputPanel(!ui_.inputPanelRaised);
    return;
  }
  for (int side = 0; side < 2; ++side)
    if (CaptionRect(side).contains(pt)) ui_.OpenMenuBarPopup(side);
}

InputPanel::InputPanel(QWidget* parent) : QWidget(parent) {}

void InputPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(220, 220, 220));
  p.setPen(QColor(120, 120, 120));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  const char* rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(11);
  p.setFont(f);
  int keyWidth = width() / 10;
  for (int r = 0; r < 4; ++r) {
    QString keys = QString::fromLatin1(rows[r]);
    for (int k = 0; k < keys.size(); ++k) {
      // Rows are 20 pixels apart, so the four fill kInputPanelHeight of 80; each starts 4 pixels
      // further right than the one above, as on a real keyboard.
      QRect key(k * keyWidth + r * 4 + 1, r * 20 + 1, keyWidth - 2, 18);
      p.drawRect(key);
      p.drawText(key, Qt::AlignCenter, keys.mid(k, 1));
    }
  }
}

ScreenWidget::ScreenWidget(Ui::Impl& ui, int width, int height) : ui_(ui) {
  // Comes before the top bar is made, since that reads this widget's width.
  setFixedSize(width, height);
  setWindowTitle(ToQ(ui.options.programName));
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  // Without this Qt wouldn't paint the white palette colour behind the windows.
  setAutoFillBackground(true);
  topBar = new TopBar(ui, this);
  menuBar = new MenuBarWidget(ui, this);
  menuBar->setGeometry(0, height - kMenuBarHeight, width, kMenuBarHeight);
  menuBar->hide();
  inputPanel = new InputPanel(this);
  inputPanel->hide();
}

// Raising puts a child above its siblings, so the last call wins: the menu bar lies over the input
// panel, and that over the top bar. A window raised later covers them until this runs again.
void ScreenWidget::RaiseShell() {
  topBar->raise();
  inputPanel->raise();
  menuBar->raise();
}

void ScreenWidget::closeEvent(QCloseEvent* event) {
  // Closing the host window is the user closing the program.
  event->ignore();
  // The ignored event leaves the widget open, so ending the program rests on Quit alone.
  ui_.Quit(0);
}

}  // namespace plx
