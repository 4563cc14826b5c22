// What the recording and the playback engine share of a pass's life: one worker thread
// per pass, never two passes at once (the TransportState, and its passFinished, belong to
// both engines), and a screen that waits for a stopped pass's worker to finish without
// polling: the worker wakes it when it marks the pass finished.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "recorder/core/transport_state.h"

namespace plx {

class PassWorker {
 public:
  PassWorker(const PassWorker&) = delete;
  PassWorker& operator=(const PassWorker&) = delete;

 protected:
  explicit PassWorker(TransportState& state) : state_(state) {}
  // Joins the worker; the engine has stopped its pass before.
  ~PassWorker();

  // User-interface thread. False while a pass of either engine runs. Otherwise joins the
  // worker of the last pass, runs arm (which sets the pass's own flags), marks the pass
  // running and runs pass on a new worker.
  bool StartPass(const std::function<void()>& arm, std::function<void()> pass);
  // Worker: the pass is over for whoever waits for it.
  void FinishPass();
  // User-interface thread: waits until the pass has finished and its worker is done. The
  // worker's FinishPass wakes it; it looks again at least every recheck all the same, so a
  // pass of the other engine that finishes is noticed too.
  void WaitForPass(std::chrono::milliseconds recheck);
  bool HasWorker() const { return worker_.joinable(); }

  TransportState& state_;

 private:
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable finished_;
};

}  // namespace plx
