/*
 * Puts the record/playback screen in a window and keeps the decisions out of it. Window events
 * (keys, taps, timers, posted messages) go to the controller, which calls back through the
 * RecordScreenView overrides at the end to change texts, images, timers and hot keys. The engines
 * report from their own side by posting messages to the window, and OnMessage turns these into
 * controller calls. Painting draws from values the controller pushed earlier, such as the ticks
 * and the sweep, and from its track geometry. The constructor builds transport before controller;
 * OnInitDialog must place the controls before the controller opens.
 */
#include "recorder/recordscreen/record_screen_dialog.h"

#include <chrono>
#include <thread>

#include "platform/keys.h"
#include "platform/shell.h"
#include "recorder/alarms/alarm_set_screens.h"
#include "recorder/help/help_screens.h"
#include "recorder/recordscreen/progress_track.h"
#include "recorder/recordscreen/record_screen_ids.h"
#include "recorder/shell/button_hot_keys.h"

namespace plx {

using namespace recordscreen;

namespace {

constexpr Color kTrackColor = Rgb(70, 74, 82);
constexpr Color kTickColor = Rgb(120, 124, 132);
// Also the colour DrawImageTransparent is given for the recording graphic, so changing it changes
// which pixels of that bitmap are left out.
constexpr Color kBackground = Rgb(255, 255, 255);
constexpr Color kFace = Rgb(58, 62, 70);
constexpr int kGraphicSize = 64;

struct KeypadId {
  HardwareButton button;
  int id;
};
// Pairs each button with its control. SetKeypadImages and NameKeypadButton search it, and a button
// without a row here is silently left without image and name.
constexpr KeypadId kKeypadIds[] = {
    {HardwareButton::CenterNavPad, kKeypadCenter},   {HardwareButton::UpNavPad, kKeypadUp},
    {HardwareButton::DownNavPad, kKeypadDown},       {HardwareButton::RightNavPad, kKeypadRight},
    {HardwareButton::LeftNavPad, kKeypadLeft},       {HardwareButton::Button1, kKeypadButton1},
    {HardwareButton::Button2, kKeypadButton2},       {HardwareButton::Button3, kKeypadButton3},
    {HardwareButton::Button4, kKeypadButton4},       {HardwareButton::UpperLeft, kKeypadUpperLeft},
    {HardwareButton::UpperRight, kKeypadUpperRight},
};

// Relies on the keypad ids being contiguous, with kKeypadCenter lowest and kKeypadUpperRight
// highest. An id placed between them for another control would be sent to OnKeypadTap.
bool IsKeypadId(int id) { return id >= kKeypadCenter && id <= kKeypadUpperRight; }

// The body starts at (1, 1) and measures 14 by 26 within 16 by 28, which leaves a one-pixel rim of
// background on each side. Pressed and normal differ only in fill, so the marker keeps its shape
// under the finger.
Image MarkerImage(bool pressed) {
  Image image = Image::Filled(16, 28, kBackground);
  PaintImage(image, [pressed](Painter& p) {
    Color fill = pressed ? Rgb(255, 120, 0) : Rgb(220, 40, 30);
    p.RoundRect(Rect::At(1, 1, 14, 26), 4, Rgb(120, 20, 20), fill);
  });
  return image;
}

}  // namespace

RecordScreenDialog::RecordScreenDialog(WindowPlatform& platform, RecorderSession& session,
                                       RecordScreenSetup setup)
    : Dialog(*platform.ui, kDialogId),
      platform_(platform),
      setup_(std::move(setup)),
      file_(platform),
      sounds_(*platform.audio, [&platform] { platform.ui->MessageBeep(); }) {
  const DeviceInfo& screen = platform.ui->screen();
  layout_ = LayoutRecordScreen(screen.screenWidth, screen.screenHeight);
  transport_ = std::make_unique<EngineTransport>(
      platform_, file_,
      [this](unsigned message, std::uintptr_t w, std::intptr_t l) {
        // Read once into a local, so the test and the post use the same value even if the window
        // is torn down in between. With no window yet, or no longer, the message is dropped.
        WindowHandle h = handle_;
        if (h != 0) platform_.ui->PostMessage(h, message, w, l);
      },
      nullptr, setup_.engineObserver);
  RecordScreenServices services;
  services.platform = &platform_;
  services.shell = &platform_.shell.get();
  services.settings = setup_.settings;
  services.buttons = setup_.buttons;
  services.icons = setup_.icons;
  services.device = setup_.device;
  services.locationLabel = setup_.locationLabel;
  services.alarmStatus = setup_.alarmStatus;
  // Wrapped only when the opener supplied it: a lambda around an empty function would look
  // callable to the controller and throw when called. The same holds for the two screens below.
  if (setup_.renameFile) {
    services.renameFile = [this](const std::u16string& folder, const std::u16string& name) {
      return setup_.renameFile(*this, folder, name);
    };
  }
  if (setup_.showFileInformation) {
    services.showFileInformation = [this](const std::u16string& folder,
                                          const std::u16string& name) {
      setup_.showFileInformation(*this, folder, name);
    };
  }
  if (setup_.showSystemInformation) {
    services.showSystemInformation = [this] { setup_.showSystemInformation(*this); };
  }
  services.fileRenamed = setup_.fileRenamed;
  services.listEntry = setup_.listEntry;
  services.runAlarmSet = [this](AlarmRecord& record) {
    // 0 is none of the results set, deleted or cancelled, so without settings the call reports
    // that nothing happened.
    if (setup_.settings == nullptr) return 0;
    AlarmSetContext context;
    context.settings = setup_.settings;
    context.owner = this;
    context.showTutorial = [this] { OpenHelp(platform_, HelpForm::kHelp, {}, this); };
    return ShowAlarmSet(platform_, context, record);
  };
  services.tellHome = [this](unsigned message, AlarmRecord& record) {
    // Sent, not posted: the message carries the address of the caller's record, and the home
    // window handles it before this call returns.
    platform_.ui->SendMessage(setup_.homeWindow, message, 0,
                              reinterpret_cast<std::intptr_t>(&record));
  };
  services.sleep = [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); };
  services.sounds = &sounds_;
  // Built last because it keeps references to the transport, the file and this view.
  controller_ = std::make_unique<RecordScreenController>(
      services, session, static_cast<RecordScreenView&>(*this), *transport_, file_);
}

// Clearing handle_ first drops whatever the engines still post. The transport then goes while
// file_ and handle_, which it uses, still exist, and the wait for the sounds comes before sounds_
// itself is destroyed.
RecordScreenDialog::~RecordScreenDialog() {
  handle_ = 0;
  transport_.reset();
  sounds_.Wait();
}

bool RecordScreenDialog::OnInitDialog() {
  // From here on the engines' messages reach the window; it has to be set before Open, which may
  // lead to some.
  handle_ = handle();
  RemoveMenuBar();
  platform_.shell->MakeFullScreenDialog(handle());
  platform_.shell->FullScreen(handle(), kFullScreenHideInputButton);
  driveNotifications_ = platform_.shell->RegisterDriveNotifications(handle(), kMsgStorageCard);
  recordingGraphic_ = ui().LoadBitmap(kRecordingBitmapId);
  LayOut();
  controller_->Open();
  return true;
}

// Applies the computed layout and the fonts, colours and limits of the controls. Each control is
// looked up and skipped when absent, so a dialog resource lacking one still opens.
void RecordScreenDialog::LayOut() {
  for (const ControlPlacement& c : layout_.controls) {
    if (Control* control = Item(c.id)) control->Move(c.rect);
  }
  for (int id : {kRecordingLabel, kPauseLabel, kReadyLabel, kRecordedLabel, kPlayingLabel}) {
    if (Control* c = Item(id)) c->SetFont(layout_.boldFont);
  }
  if (Control* c = Item(kRecordingLabel)) c->SetColors(kRed);
  if (Control* c = Item(kPauseLabel)) c->SetColors(kRed);
  if (Control* c = Item(kPlayingLabel)) c->SetColors(kBlue);
  if (Control* c = Item(kTimeField)) c->SetFont(layout_.boldFont);
  if (Control* c = Item(kElapsedCopyField)) {
    Font narrow = layout_.font;  // the copy beside the track must clear the marker
    narrow.height -= 2;
    c->SetFont(narrow);
  }
  if (Control* c = Item(kLocationLabel)) c->SetColors(Rgb(90, 94, 102));
  if (auto* edit = ItemAs<EditControl>(kNameField)) edit->SetMaxLength(24);
  // The slider's positions are volume percentages; OnNotify passes them to the controller
  // unscaled.
  if (auto* slider = ItemAs<TrackBar>(kVolumeSlider)) {
    slider->SetRange(0, 100);
    slider->SetPageSize(5);
  }
  if (auto* marker = ItemAs<ImageButton>(kMarkerButton)) {
    marker->SetImages(MarkerImage(false), MarkerImage(true));
  }
  if (auto* alarm = ItemAs<ImageButton>(kAlarmButton)) {
    Image bell = ui().LoadBitmap(kAlarmBitmapId);
    // The same bitmap twice: the bell looks no different while pressed.
    alarm->SetImages(bell, bell);
  }
}

void RecordScreenDialog::OnOk() { controller_->OnOk(); }
// Cancel takes the same path as OK, so the controller decides in one place how the screen is left.
void RecordScreenDialog::OnCancel() { controller_->OnOk(); }

void RecordScreenDialog::OnCommand(int id, int code) {
  // Close sets closing_, and a command arriving while the dialog ends must not start anything new.
  if (closing_) return;
  if (IsKeypadId(id)) {
    controller_->OnKeypadTap(id);
  } else if (id == kMenuButton) {
    controller_->OnMenuButton();
  } else if (id == kAlarmButton) {
    controller_->OnAlarmButton();
  } else if (id == kCommandOk || id == kCommandCancel) {
    Dialog::OnCommand(id, code);
  } else if (id == kHelpButton && controller_->mode() == ScreenMode::Idle) {
    OpenHelp(platform_, HelpForm::kHelp, {}, this);
  }
  // The other controls report nothing the screen acts on.
}

void RecordScreenDialog::OnNotify(int id, int code, int item) {
  if (id == kVolumeSlider && code == kNotifyPositionChanged) controller_->OnSlider(item);
}

void RecordScreenDialog::OnTimer(int id) { controller_->OnTimer(id); }

bool RecordScreenDialog::OnKeyDown(int key, bool /*repeated*/) {
  // The two results have opposite senses: the controller says whether the key goes on to the
  // focused control, this method whether it was consumed.
  return !controller_->OnKeyDown(key);
}

bool RecordScreenDialog::OnKeyUp(int key) {
  controller_->OnKeyUp(key);
  return false;
}

void RecordScreenDialog::OnHotKey(int id, unsigned modifiers, int /*key*/) {
  // Hot keys can arrive while another window, such as a dialog opened over this one, is in front;
  // they are then ignored.
  if (IsForeground()) controller_->OnHotKey(id, modifiers);
}

void RecordScreenDialog::OnLButtonDown(Point p) { controller_->OnTap(p); }

void RecordScreenDialog::OnActivate(bool active, bool /*byTap*/) {
  // Asked for again at each activation, since another window may have changed the full-screen
  // state meanwhile.
  if (active) platform_.shell->FullScreen(handle(), kFullScreenHideInputButton);
  controller_->OnActivate(active);
}

// Stops the engines' posts first, then gives back the drive notifications. Home mode registers no
// hot keys, so the last call only releases those still held; after Close there are none left.
void RecordScreenDialog::OnDestroy() {
  handle_ = 0;
  if (driveNotifications_ != 0) {
    platform_.shell->DeregisterDriveNotifications(driveNotifications_);
    driveNotifications_ = 0;
  }
  RegisterHotKeys(ScreenMode::Home);
}

std::intptr_t RecordScreenDialog::OnMessage(unsigned message, std::uintptr_t w, std::intptr_t l) {
  switch (message) {
    case kMsgModeChanged:
      // A w of 1 marks the message a playback pass posted at its end; other values count as the
      // screen's own.
      controller_->OnModeChanged(w == 1);
      return 0;
    case kMsgBuildKeypad:
      controller_->OnBuildKeypad();
      return 0;
    case kMsgPlayProgress:
      controller_->OnPlayProgress(static_cast<std::uint32_t>(w));
      return 0;
    case kMsgRecordingEnded:
      controller_->OnRecordingEnded();
      return 0;
    case kMsgAlarmPlayerQuery:
      controller_->OnAlarmPlayerQuery();
      return 0;
    case kMsgStorageCard:
      // Drive events other than a removal or an arrival are swallowed without telling the
      // controller.
      if (w == kDriveRemoved || w == kDriveAdded) controller_->OnStorageCard(w == kDriveRemoved);
      return 0;
    default:
      return Dialog::OnMessage(message, w, l);
  }
}

// ---------------------------------------------------------------------------------------
// Painting

void RecordScreenDialog::OnPaint(Painter& painter) {
  // The background goes first because the rest is drawn over it; hiding the track or the graphic
  // is just a repaint without that part.
  painter.FillRect(ClientRect(), kBackground);
  painter.Line({0, layout_.RectOf(kNameField).bottom + 2},
               {layout_.clientWidth, layout_.RectOf(kNameField).bottom + 2}, Rgb(210, 213, 218));
  if (trackShown_) PaintTrack(painter);
  if (graphicShown_) PaintRecordingGraphic(painter);
  PaintKeypadFace(painter);
}

void RecordScreenDialog::PaintTrack(Painter& painter) {
  const TrackGeometry& g = controller_->geometry();
  for (const TrackLine& line : TrackLines(g)) painter.Line(line.from, line.to, kTrackColor, 2);
  // The ticks use the duration and scale last given to SetTicks, while the geometry is read from
  // the controller at paint time. Each tick runs down kTickHeight pixels from its point.
  for (const Point& tick : TickPoints(durationSeconds_, scaleSeconds_, g)) {
    painter.Line(tick, {tick.x, tick.y + kTickHeight}, kTickColor, 1);
  }
}

void RecordScreenDialog::PaintRecordingGraphic(Painter& painter) {
  const DeviceInfo& screen = ui().screen();
  Point c = SweepCentre(screen.screenWidth, screen.screenHeight);
  // Centres the graphic on the sweep: with c at (120, 100) the 64-pixel square starts at (88, 68).
  Rect dest = Rect::At(c.x - kGraphicSize / 2, c.y - kGraphicSize / 2, kGraphicSize, kGraphicSize);
  if (!recordingGraphic_.empty())
    painter.DrawImageTransparent(recordingGraphic_, dest, kBackground);
  for (const Point& p : sweep_) {
    // A point on the centre would give a line of no length, so it is skipped.
    if (p != c) painter.Line(c, p, kSweepColor, 2);
  }
}

void RecordScreenDialog::PaintKeypadFace(Painter& painter) {
  const Rect& face = layout_.keypadArea;
  painter.RoundRect(face, 14, Rgb(40, 42, 48), kFace);
  Rect up = layout_.RectOf(kKeypadUp);
  Rect down = layout_.RectOf(kKeypadDown);
  Rect left = layout_.RectOf(kKeypadLeft);
  Rect right = layout_.RectOf(kKeypadRight);
  // The ellipse is fitted around the four direction buttons with 4 pixels to spare. A left button
  // starting at x 80 puts its edge at 76, so moving the buttons in the layout moves the pad with
  // them.
  Rect pad{left.left - 4, up.top - 4, right.right + 4, down.bottom + 4};
  painter.Ellipse(pad, Rgb(30, 32, 36), Rgb(84, 88, 98));
}

// ---------------------------------------------------------------------------------------
// RecordScreenView

void RecordScreenDialog::SetText(int id, const std::u16string& text) { SetItemText(id, text); }
std::u16string RecordScreenDialog::Text(int id) const { return ItemText(id); }
void RecordScreenDialog::Show(int id, bool shown) { ShowItem(id, shown); }

void RecordScreenDialog::SetSlider(int position) {
  if (auto* slider = ItemAs<TrackBar>(kVolumeSlider)) slider->SetPosition(position);
}

void RecordScreenDialog::MoveMarker(const Rect& rect) {
  if (Control* marker = Item(kMarkerButton)) marker->Move(rect);
}

void RecordScreenDialog::FocusNameField() {
  FocusItem(kNameField);
  // Selects the whole name, so that typing replaces it.
  if (auto* edit = ItemAs<EditControl>(kNameField)) edit->SetSelection(0, -1);
}

void RecordScreenDialog::FocusKeypad() { FocusItem(kKeypadCenter); }

void RecordScreenDialog::SetNameEditable(bool editable) {
  if (auto* edit = ItemAs<EditControl>(kNameField)) edit->SetReadOnly(!editable);
}

void RecordScreenDialog::ShowTrack(bool shown) {
  trackShown_ = shown;
  Invalidate();
}

void RecordScreenDialog::SetTicks(std::int64_t durationSeconds, std::int64_t scaleSeconds) {
  durationSeconds_ = durationSeconds;
  scaleSeconds_ = scaleSeconds;
  Invalidate();
}

void RecordScreenDialog::ShowRecordingGraphic(bool shown) {
  graphicShown_ = shown;
  Invalidate();
}

void RecordScreenDialog::SetSweep(const SweepPoints& points) {
  sweep_ = points;
  const DeviceInfo& screen = ui().screen();
  // Repaints only the square around the sweep, which changes often, instead of the whole screen.
  // The centre must be computed as in PaintRecordingGraphic, or old lines would stay visible.
  Invalidate(SweepSquare(SweepCentre(screen.screenWidth, screen.screenHeight)));
}

void RecordScreenDialog::SetKeypadImages(HardwareButton button, const KeypadIconEntry& entry) {
  for (const KeypadId& k : kKeypadIds) {
    if (k.button != button) continue;
    if (auto* b = ItemAs<ImageButton>(k.id)) b->SetImages(entry.normalImage, entry.pressedImage);
  }
}

void RecordScreenDialog::NameKeypadButton(HardwareButton button, const std::u16string& name) {
  for (const KeypadId& k : kKeypadIds)
    if (k.button == button)
      if (Control* c = Item(k.id)) c->SetAccessibleName(name);
}

// Swaps the hot keys for those of the given mode. The old set is released first, because the same
// ids are used again for the new one. Home, or a screen without button records, ends with none
// registered.
void RecordScreenDialog::RegisterHotKeys(ScreenMode mode) {
  if (!IsCreated()) return;
  if (hotKeysRegistered_) {
    UnregisterButtonHotKeys(*platform_.keyboard, handle(), kRecordScreenHotKeyBase, setup_.device);
    hotKeysRegistered_ = false;
  }
  if (mode == ScreenMode::Home || setup_.buttons == nullptr) return;
  // The button records are indexed by the numeric value of the mode, so the order of ScreenMode
  // must match theirs.
  RegisterButtonHotKeys(*platform_.keyboard, handle(), kRecordScreenHotKeyBase,
                        (*setup_.buttons)[static_cast<int>(mode)], setup_.device);
  hotKeysRegistered_ = true;
}

void RecordScreenDialog::StartTimer(int id, int ms) { SetTimer(id, ms); }
void RecordScreenDialog::StopTimer(int id) {
  // A stop may come after the window is gone, when there is no timer left to kill.
  if (IsCreated()) KillTimer(id);
}

void RecordScreenDialog::PostToSelf(unsigned message, std::uintptr_t w, std::intptr_t l) {
  Post(message, w, l);
}

// Loads the menu anew on each call, so the disabled items of one call do not carry over to the
// next. The five commands switched here follow enabled; the menu's other items are left as loaded.
// The popup opens at the lower left corner of the menu button.
int RecordScreenDialog::TrackScreenMenu(bool enabled) {
  Menu popup = ui().LoadMenu(kMenuId).SubMenu(0);
  for (int command : {kMenuRenameFile, kMenuSetAlarm, kMenuAudioInfo, kMenuEmail, kMenuBeam}) {
    popup.EnableItem(command, enabled);
  }
  Rect button = layout_.RectOf(kMenuButton);
  return TrackPopupMenu(popup, ClientToScreen({button.left, button.bottom}), kPopupReturnCommand);
}

bool RecordScreenDialog::BringToFront(std::u16string_view title) {
  return UiProgramWindows(ui()).BringToFront(title);
}

bool RecordScreenDialog::SendToWindow(std::u16string_view title, unsigned message,
                                      std::intptr_t l) {
  return UiProgramWindows(ui()).SendToWindow(title, message, l);
}

// The second argument of SendKey is true for a release. The Windows key encloses the other:
// Windows down, key down, key up, Windows up, so the key is seen as a combination.
void RecordScreenDialog::PressKey(int key, bool withWindowsKey) {
  if (withWindowsKey) platform_.keyboard->SendKey(kKeyWindows, false);
  platform_.keyboard->SendKey(key, false);
  platform_.keyboard->SendKey(key, true);
  if (withWindowsKey) platform_.keyboard->SendKey(kKeyWindows, true);
}

// Sends only the press; unlike PressKey it leaves the release to others.
void RecordScreenDialog::SendKeyDown(int key) { platform_.keyboard->SendKey(key, false); }

// closing_ is set before anything else so that commands are already refused, and the hot keys are
// released while the window they belong to still exists.
void RecordScreenDialog::Close(int result) {
  closing_ = true;
  RegisterHotKeys(ScreenMode::Home);
  EndDialog(result);
}

}  // namespace plx
