#include "audio_stream.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <thread>

#include "platform/brief_wait.h"

namespace plx {
namespace {

// The buffer queue of one open device. The audio thread is the only one that touches the
// port while a transfer runs; Reset waits for it to park before it drops the port's data,
// so the port never sees two threads at once.
//
// A port that moves data at once has no audio thread: the program thread whose call lets
// buffers move (queueing one, a start, a restart, a reset's hand-back) moves them itself and
// makes their callbacks, one such thread at a time, in the same order as an audio thread.
class WaveQueue {
 public:
  enum class Kind { kCapture, kRender };

  WaveQueue(Kind kind, std::unique_ptr<AudioPort> port, WaveCallback callback,
            std::uintptr_t instance)
      : kind_(kind),
        port_(std::move(port)),
        callback_(callback),
        instance_(instance),
        atOnce_(port_->MovesAtOnce()),
        running_(kind == Kind::kRender) {
    if (atOnce_) {
      Notify(OpenMessage(), nullptr);
    } else {
      thread_ = std::thread([this] { Run(); });
    }
  }

  ~WaveQueue() {
    if (closing_) return;
    Reset();
    Close();
  }

  WaveResult Prepare(WaveHeader* header) {
    if (!header || !header->data || header->bufferLength == 0) return kMmSysErrInvalidParameter;
    if (Closed()) return kMmSysErrInvalidHandle;
    header->flags.fetch_or(kWaveHeaderPrepared);
    return kMmSysErrNoError;
  }

  WaveResult Unprepare(WaveHeader* header) {
    if (!header) return kMmSysErrInvalidParameter;
    if (header->flags.load() & kWaveHeaderInQueue) return kWaveErrStillPlaying;
    header->flags.fetch_and(~kWaveHeaderPrepared);
    return kMmSysErrNoError;
  }

  WaveResult Enqueue(WaveHeader* header) {
    if (!header || !header->data) return kMmSysErrInvalidParameter;
    auto lock = Locked();
    if (closing_) return kMmSysErrInvalidHandle;
    std::uint32_t flags = header->flags.load();
    if (!(flags & kWaveHeaderPrepared)) return kWaveErrUnprepared;
    if (flags & kWaveHeaderInQueue) return kWaveErrStillPlaying;
    if (kind_ == Kind::kCapture && header->bufferLength < port_->Granularity())
      return kMmSysErrInvalidParameter;
    if (kind_ == Kind::kCapture) header->bytesRecorded = 0;
    header->flags.store((flags & ~kWaveHeaderDone) | kWaveHeaderInQueue);
    queue_.push_back(header);
    Changed(lock);
    return kMmSysErrNoError;
  }

  WaveResult SetRunning(bool running) {
    auto lock = Locked();
    if (closing_) return kMmSysErrInvalidHandle;
    running_ = running;
    Changed(lock);
    return kMmSysErrNoError;
  }

  WaveResult Reset() {
    auto lock = Locked();
    if (closing_) return kMmSysErrInvalidHandle;
    resetPending_ = true;
    Wake();
    idle_.wait(lock, [this] { return !transferring_; });
    for (WaveHeader* header : queue_) {
      if (kind_ == Kind::kCapture) header->bytesRecorded = header == queue_.front() ? progress_ : 0;
      MarkDone(header);
    }
    queue_.clear();
    progress_ = 0;
    if (kind_ == Kind::kCapture) running_ = false;
    port_->Drop();
    resetPending_ = false;
    Changed(lock);
    idle_.wait(lock, [this] { return done_.empty() && !dispatching_; });
    return kMmSysErrNoError;
  }

  WaveResult Close() {
    {
      auto lock = Locked();
      if (closing_) return kMmSysErrInvalidHandle;
      if (!queue_.empty() || !done_.empty()) return kWaveErrStillPlaying;
      // Another thread may still be making the last callback.
      idle_.wait(lock, [this] { return !moving_; });
      closing_ = true;
      Wake();
    }
    if (!atOnce_) {
      thread_.join();
      return kMmSysErrNoError;
    }
    port_->Finish();
    Notify(CloseMessage(), nullptr);
    return kMmSysErrNoError;
  }

  WaveResult SetVolume(std::uint32_t level) {
    auto lock = Locked();
    if (closing_) return kMmSysErrInvalidHandle;
    volume_ = level;
    volumeChanged_ = true;
    return kMmSysErrNoError;
  }

  std::uint32_t Volume() {
    auto lock = Locked();
    return volume_;
  }

  // Without the lock: preparing a header, done for every buffer, need not wait for the
  // audio thread.
  bool Closed() const { return closing_.load(); }

 private:
  // The audio thread and the program's thread take the queue's mutex in turn thousands of
  // times a second, each for a moment; a few tries before blocking save a contended lock's
  // sleep and wake-up.
  static void LockSoon(std::unique_lock<std::mutex>& lock) {
    for (int i = 0; i < kLockTries; ++i) {
      if (lock.try_lock()) return;
      std::this_thread::yield();
    }
    lock.lock();
  }
  std::unique_lock<std::mutex> Locked() {
    std::unique_lock lock(mutex_, std::defer_lock);
    LockSoon(lock);
    return lock;
  }

  // With the mutex held: tells the audio thread that something changed.
  void Wake() {
    if (atOnce_) return;
    changes_.fetch_add(1);
    wake_.notify_all();
  }

  // With the mutex held, after a change that may let buffers move: the audio thread is
  // told, or this thread moves them.
  void Changed(std::unique_lock<std::mutex>& lock) {
    if (atOnce_) {
      MoveAtOnce(lock);
    } else {
      Wake();
    }
  }

  std::uint32_t OpenMessage() const { return kind_ == Kind::kCapture ? kWimOpen : kWomOpen; }
  std::uint32_t CloseMessage() const { return kind_ == Kind::kCapture ? kWimClose : kWomClose; }
  std::uint32_t DoneMessage() const { return kind_ == Kind::kCapture ? kWimData : kWomDone; }

  void Notify(std::uint32_t message, WaveHeader* header) {
    if (callback_) callback_(instance_, message, reinterpret_cast<std::uintptr_t>(header), 0);
  }

  void MarkDone(WaveHeader* header) {
    std::uint32_t flags = header->flags.load();
    header->flags.store((flags | kWaveHeaderDone) & ~kWaveHeaderInQueue);
    done_.push_back(header);
  }

  // Makes the callbacks of the buffers handed back, in order, without the mutex.
  void DispatchDone(std::unique_lock<std::mutex>& lock) {
    while (!done_.empty()) {
      WaveHeader* header = done_.front();
      done_.pop_front();
      dispatching_ = true;
      lock.unlock();
      Notify(DoneMessage(), header);
      LockSoon(lock);
      dispatching_ = false;
    }
  }

  bool CanMove() const { return !resetPending_ && !queue_.empty() && running_; }

  void ApplyVolume() {
    if (!volumeChanged_) return;
    volumeChanged_ = false;
    port_->SetVolume(volume_);
  }

  // What the audio thread does, on the calling thread, until nothing can move. A thread
  // that comes while another one is at it leaves its change to that one, which looks at
  // the queue again after every step.
  void MoveAtOnce(std::unique_lock<std::mutex>& lock) {
    if (moving_) return;
    moving_ = true;
    for (;;) {
      DispatchDone(lock);
      if (closing_ || !CanMove()) break;
      ApplyVolume();
      MoveOnePiece(lock);
    }
    moving_ = false;
    idle_.notify_all();
  }

  void Run() {
    Notify(OpenMessage(), nullptr);
    auto lock = Locked();
    for (;;) {
      DispatchDone(lock);
      idle_.notify_all();
      if (closing_) break;
      if (!CanMove()) {
        // Every change comes through Wake, with the mutex held.
        const std::uint64_t seen = changes_.load();
        const auto changed = [&] { return changes_.load() != seen; };
        lock.unlock();
        idleWait_.Wait(changed, [&] {
          std::unique_lock relock(mutex_);
          wake_.wait(relock, changed);
        });
        LockSoon(lock);
        continue;
      }
      ApplyVolume();
      MoveOnePiece(lock);
    }
    lock.unlock();
    port_->Finish();
    Notify(CloseMessage(), nullptr);
  }

  // Moves one piece of the front buffer; hands the buffer back when it is through.
  void MoveOnePiece(std::unique_lock<std::mutex>& lock) {
    WaveHeader* header = queue_.front();
    std::size_t remaining = header->bufferLength - progress_;
    std::size_t n = std::min(remaining, port_->PieceBytes());
    std::size_t unit = port_->Granularity();
    if (kind_ == Kind::kCapture) n -= n % unit;
    if (n > 0) {
      transferring_ = true;
      lock.unlock();
      port_->Transfer(header->data + progress_, n);
      LockSoon(lock);
      transferring_ = false;
      progress_ += n;
      idle_.notify_all();
    }
    // A capture buffer takes whole units only; the last part smaller than one stays empty.
    bool through = progress_ == header->bufferLength ||
                   (kind_ == Kind::kCapture && header->bufferLength - progress_ < unit);
    if (through && !resetPending_) {
      if (kind_ == Kind::kCapture) header->bytesRecorded = static_cast<std::uint32_t>(progress_);
      queue_.pop_front();
      MarkDone(header);
      progress_ = 0;
    }
  }

  static constexpr int kLockTries = 64;
  const Kind kind_;
  std::unique_ptr<AudioPort> port_;
  const WaveCallback callback_;
  const std::uintptr_t instance_;
  const bool atOnce_;  // no audio thread: program threads move the buffers

  std::mutex mutex_;
  std::condition_variable wake_;  // the audio thread waits here for work
  // Counts Wake calls, so the audio thread's brief wait needs no lock.
  std::atomic<std::uint64_t> changes_{0};
  AdaptiveWait idleWait_;
  std::condition_variable idle_;  // Reset waits here for the audio thread
  std::deque<WaveHeader*> queue_;
  std::deque<WaveHeader*> done_;  // returned, callback not yet made
  std::size_t progress_ = 0;      // bytes of the front buffer already moved
  bool running_;
  std::atomic<bool> closing_{false};  // written with the mutex held
  bool resetPending_ = false;
  bool transferring_ = false;
  bool dispatching_ = false;
  bool moving_ = false;  // a program thread moves buffers (atOnce_ only)
  std::uint32_t volume_ = 0xFFFFFFFFu;
  bool volumeChanged_ = false;
  std::thread thread_;
};

class QueuedWaveIn : public WaveIn {
 public:
  QueuedWaveIn(std::unique_ptr<AudioPort> port, WaveCallback callback, std::uintptr_t instance)
      : queue_(WaveQueue::Kind::kCapture, std::move(port), callback, instance) {}
  WaveResult PrepareHeader(WaveHeader* header) override { return queue_.Prepare(header); }
  WaveResult UnprepareHeader(WaveHeader* header) override { return queue_.Unprepare(header); }
  WaveResult AddBuffer(WaveHeader* header) override { return queue_.Enqueue(header); }
  WaveResult Start() override { return queue_.SetRunning(true); }
  WaveResult Reset() override { return queue_.Reset(); }
  WaveResult Close() override { return queue_.Close(); }

 private:
  WaveQueue queue_;
};

class QueuedWaveOut : public WaveOut {
 public:
  QueuedWaveOut(std::unique_ptr<AudioPort> port, WaveCallback callback, std::uintptr_t instance)
      : queue_(WaveQueue::Kind::kRender, std::move(port), callback, instance) {}
  WaveResult PrepareHeader(WaveHeader* header) override { return queue_.Prepare(header); }
  WaveResult UnprepareHeader(WaveHeader* header) override { return queue_.Unprepare(header); }
  WaveResult Write(WaveHeader* header) override { return queue_.Enqueue(header); }
  WaveResult Pause() override { return queue_.SetRunning(false); }
  WaveResult Restart() override { return queue_.SetRunning(true); }
  WaveResult Reset() override { return queue_.Reset(); }
  WaveResult SetVolume(std::uint32_t level) override { return queue_.SetVolume(level); }
  WaveResult GetVolume(std::uint32_t* level) override {
    if (!level) return kMmSysErrInvalidParameter;
    if (queue_.Closed()) return kMmSysErrInvalidHandle;
    *level = queue_.Volume();
    return kMmSysErrNoError;
  }
  WaveResult Close() override { return queue_.Close(); }

 private:
  WaveQueue queue_;
};

}  // namespace

std::unique_ptr<WaveIn> MakeQueuedWaveIn(std::unique_ptr<AudioPort> port, WaveCallback callback,
                                         std::uintptr_t instance) {
  return std::make_unique<QueuedWaveIn>(std::move(port), callback, instance);
}

std::unique_ptr<WaveOut> MakeQueuedWaveOut(std::unique_ptr<AudioPort> port, WaveCallback callback,
                                           std::uintptr_t instance) {
  return std::make_unique<QueuedWaveOut>(std::move(port), callback, instance);
}

}  // namespace plx
