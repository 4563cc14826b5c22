/*
 * Shows the playback window and joins it to AlarmPlayback, which holds the decisions. Clicks,
 * seeks and touches go from the window to playback_, which acts on the window through
 * PlaybackView. Progress and the end of a pass come back as posted messages, so they are handled
 * in the window's message loop. Closing also runs through playback_: it calls Close(), which ends
 * the dialog. A caller that passes shown can read the window's handle there while it is open.
 */
#include "alarmplayer/alarm_windows.h"

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "alarmplayer/alarm_playback.h"
#include "alarmplayer/alarm_player_ids.h"
#include "alarmplayer/alarm_texts.h"
#include "alarmplayer/playback_window.h"
#include "alarmplayer/small_windows.h"
#include "common/alarm_database.h"
#include "common/preferences_record.h"
#include "platform/process.h"
#include "platform/system.h"
#include "platform/ui.h"

namespace plx {
namespace {

constexpr unsigned kMsgProgress = kMsgApp + 1;   // w: percent
constexpr unsigned kMsgPlayEnded = kMsgApp + 2;  // w: pass
constexpr unsigned kMsgOpenAlarm = kMsgApp + 3;
constexpr unsigned kMsgBringBack = kMsgApp + 4;

constexpr Color kBlue{0, 0, 255};
constexpr Color kWhite{255, 255, 255};
constexpr Color kBlack{0, 0, 0};
const Font kHeadingFont{u"Arial", 16, true};
// The heading's own size: at 16 its text is wider than the window on the host's fonts.
const Font kTitleFont{u"Arial", 14, true};

void RealSleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// ---------------------------------------------------------------------------------------
// The playback window

class PlaybackWindow : public Dialog, public PlaybackView {
 public:
  // playback_ receives this window while it is still being constructed, before its handle exists.
  // Opening the alarm therefore waits for kMsgOpenAlarm.
  PlaybackWindow(WindowPlatform& platform, const AlarmWindowHooks& hooks, WindowHandle* shown)
      : Dialog(*platform.ui, kPlaybackDialog),
        playback_(platform, *platform.shell, *platform.keyboard, hooks, *this, RealSleep),
        shown_(shown) {}
  // Cleared here as well as after DoModal, so the caller's variable does not keep a dead handle if
  // the window is left by an exception.
  ~PlaybackWindow() override {
    if (shown_) *shown_ = 0;
  }

  // PlaybackView
  WindowHandle handle() const override { return Dialog::handle(); }
  void SetText(int id, const std::u16string& text) override { SetItemText(id, text); }
  void FocusItem(int id) override { Window::FocusItem(id); }
  // x is the middle of the thumb: for a thumb 10 wide, x = 50 puts its left edge at 45. Only the
  // horizontal place changes.
  void MoveVolumeThumb(int x) override {
    const VolumeTrackGeometry& v = kVolumeTrack;
    if (Control* thumb = Item(kPlaybackVolumeThumb))
      thumb->Move(Rect::At(x - v.thumbWidth / 2, v.top, v.thumbWidth, v.thumbHeight));
  }
  void BringToFront() override { SetForeground(); }
  WindowHandle FindWindow(const std::u16string& title) override {
    return ui().FindWindow(u"", title);
  }
  void SendMessage(WindowHandle window, unsigned message, std::uintptr_t w,
                   std::intptr_t l) override {
    ui().SendMessage(window, message, w, l);
  }
  void Close() override {
    // Set before the dialog ends, and even if it was not created yet. OnOk, OnCancel and the
    // bring-to-front code test it, so a closing window neither reports a second end nor pulls
    // itself forward.
    closed_ = true;
    if (IsCreated()) EndDialog(kIdOk);
  }
  void SetProgress(int percent) override {
    // Posted, so the caller does not wait for the window and the bar changes only when the message
    // is handled.
    ui().PostMessage(handle(), kMsgProgress, static_cast<std::uintptr_t>(percent), 0);
  }
  void PlayEnded(int pass) override {
    // The pass number makes the round trip unchanged, so playback_ learns which pass the message
    // belongs to even if it is handled late.
    ui().PostMessage(handle(), kMsgPlayEnded, static_cast<std::uintptr_t>(pass), 0);
  }

 protected:
  bool OnInitDialog() override {
    const DeviceInfo& screen = ui().screen();
    // Offsets from the middle of the screen: at 240 x 320 the window's corner is at 30, 73.
    Move(Rect::At(screen.screenWidth / 2 - 90, screen.screenHeight / 2 - 87, kPlaybackWidth,
                  kPlaybackHeight));
    if (Control* c = Item(kPlaybackHeading)) c->SetFont(kTitleFont);
    if (Control* c = Item(kPlaybackState)) c->SetFont(kHeadingFont);
    for (int id : {kPlayPauseButton, kSnoozeButton, kDoneStopButton})
      if (Control* c = Item(id)) c->SetColors(kBlack, kWhite);
    if (auto* bar = ItemAs<TrackBar>(kPlaybackProgress)) {
      bar->SetRange(0, 100);
      bar->SetPageSize(10);
    }
    if (auto* track = ItemAs<Picture>(kPlaybackVolumeTrack))
      track->SetImage(ui().LoadBitmap(kVolumeTrackBitmap), true);
    if (auto* thumb = ItemAs<Picture>(kPlaybackVolumeThumb))
      thumb->SetImage(ui().LoadBitmap(kVolumeThumbBitmap), true);
    // This button is created in code. If creation fails, the cast gives null and the window goes
    // on without it.
    if (auto* tips = dynamic_cast<ImageButton*>(CreateItem(
            {ControlKind::kImageButton, kTipsButton, u"", Rect::At(154, 94, 18, 18), 0}))) {
      const Image image = ui().LoadBitmap(kTipsBitmap);
      tips->SetImages(image, image);
      tips->SetAccessibleName(u"Tips");
    }
    // The handle is published before the alarm is opened, so the main window can already pass on a
    // recorder answer that Open() may bring about.
    if (shown_) *shown_ = handle();
    // Posted, so initialisation finishes first and Open() runs from the message loop.
    Post(kMsgOpenAlarm);
    return true;
  }

  std::intptr_t OnMessage(unsigned message, std::uintptr_t w, std::intptr_t l) override {
    switch (message) {
      case kMsgOpenAlarm:
        playback_.Open();
        return 0;
      case kMsgProgress:
        if (auto* bar = ItemAs<TrackBar>(kPlaybackProgress)) bar->SetPosition(static_cast<int>(w));
        return 0;
      case kMsgPlayEnded:
        playback_.OnPlayEnded(static_cast<int>(w));
        return 0;
      case kMsgRecorderMode:
        // The mode comes in l; w is not used.
        playback_.OnRecorderMode(static_cast<int>(l));
        return 0;
      case kMsgPlayDueAlarm:
        return 0;  // a playback window plays its own alarm only
      case kMsgBringBack:
        // Everything is tested again because the message was posted earlier: the window may have
        // closed, the tips may have opened, or playback_ may no longer need the front.
        if (!closed_ && !tipsOpen_ && playback_.KeepsInFront() && !IsForeground()) SetForeground();
        return 0;
      default:
        return Dialog::OnMessage(message, w, l);
    }
  }

  // Three outlines nest to make the frame: in a client area 180 wide they are 178, 176 and 174
  // wide, each starting one pixel further in.
  void OnPaint(Painter& painter) override {
    const Rect client = ClientRect();
    painter.FillRect(client, kWhite);
    // The 3-pixel rounded frame, one pixel inside the edge.
    for (int i = 0; i < 3; ++i)
      painter.RoundRect(
          Rect::At(1 + i, 1 + i, client.Width() - 2 - 2 * i, client.Height() - 2 - 2 * i), 7,
          kBlue);
  }

  void OnCommand(int id, int code) override {
    switch (id) {
      case kPlayPauseButton:
        playback_.OnPlayPause();
        return;
      case kSnoozeButton:
        playback_.OnSnooze();
        return;
      case kDoneStopButton:
        playback_.OnDoneStop();
        return;
      case kTipsButton: {
        // The tips window takes the activation from this one. Without the flag, OnActivate would
        // ask for the front again and cover the tips.
        tipsOpen_ = true;
        TipsWindow tips(ui());
        tips.DoModal(this);
        tipsOpen_ = false;
        return;
      }
      default:
        Dialog::OnCommand(id, code);
    }
  }
  void OnNotify(int id, int code, int item) override {
    if (id == kPlaybackProgress && code == kNotifyPositionChanged) playback_.OnSeek(item);
  }
  void OnLButtonDown(Point p) override { playback_.OnVolumeTouch(p.x, p.y); }
  // The dialog is not ended here; the request goes to playback_, and the window closes through
  // Close(). OnCancel works the same way.
  void OnOk() override {
    if (!closed_) playback_.OnDone();
  }
  void OnCancel() override {
    if (!closed_) playback_.OnCancel();
  }
  void OnActivate(bool active, bool) override {
    // The return to the front is posted, not done inside the activation change, which can then
    // finish first.
    if (!active && !closed_ && !tipsOpen_ && playback_.KeepsInFront()) Post(kMsgBringBack);
  }

 private:
  AlarmPlayback playback_;
  bool closed_ = false;
  bool tipsOpen_ = false;
  WindowHandle* shown_;
};

}  // namespace

int RunPlaybackWindow(WindowPlatform& platform, const AlarmWindowHooks& hooks,
                      WindowHandle* shown) {
  PlaybackWindow window(platform, hooks, shown);
  const int result = window.DoModal();
  if (shown) *shown = 0;
  return result;
}

// Passes no shown variable: on this path there is no main window that would forward messages to
// the playback window.
int ShowPlaybackWindow(WindowPlatform& platform, const AlarmWindowHooks& hooks) {
  return RunPlaybackWindow(platform, hooks, nullptr);
}

}  // namespace plx
