// The handheld's screen on the host: one top-level widget of the screen's logical size
// holding the shell's top bar, the program's windows, the menu bar and the input panel.
#pragma once

#include <QWidget>

#include "ui_impl.h"

namespace plx {

inline constexpr int kTopBarHeight = 26;
inline constexpr int kMenuBarHeight = 26;
inline constexpr int kInputPanelHeight = 80;

class TopBar : public QWidget {
  Q_OBJECT
 public:
  TopBar(Ui::Impl& ui, QWidget* parent);
  QString title;
  bool ok = false;
  LedMode leds[kLedCount] = {};
  QRect OkRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Ui::Impl& ui_;
};

class MenuBarWidget : public QWidget {
  Q_OBJECT
 public:
  MenuBarWidget(Ui::Impl& ui, QWidget* parent);
  QStringList captions;  // the soft keys, left and right
  bool inputButton = false;
  QRect CaptionRect(int side) const;
  QRect InputButtonRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Ui::Impl& ui_;
};

class InputPanel : public QWidget {
  Q_OBJECT
 public:
  explicit InputPanel(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class ScreenWidget : public QWidget {
  Q_OBJECT
 public:
  ScreenWidget(Ui::Impl& ui, int width, int height);
  TopBar* topBar;
  MenuBarWidget* menuBar;
  InputPanel* inputPanel;
  // Keeps the shell's parts above the windows.
  void RaiseShell();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  Ui::Impl& ui_;
};

}  // namespace plx
