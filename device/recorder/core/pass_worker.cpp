#include "recorder/core/pass_worker.h"

#include <algorithm>
#include <utility>

namespace plx {

PassWorker::~PassWorker() {
  if (worker_.joinable()) worker_.join();
}

bool PassWorker::StartPass(const std::function<void()>& arm, std::function<void()> pass) {
  if (!state_.passFinished) return false;
  if (worker_.joinable()) worker_.join();
  arm();
  state_.passFinished = false;
  worker_ = std::thread(std::move(pass));
  return true;
}

void PassWorker::FinishPass() {
  {
    // Set under the lock, so that a waiter between its look and its sleep cannot miss it.
    std::lock_guard<std::mutex> lock(mutex_);
    state_.passFinished = true;
  }
  finished_.notify_all();
}

void PassWorker::WaitForPass(std::chrono::milliseconds recheck) {
  const auto step = std::max(recheck, std::chrono::milliseconds(1));
  {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!finished_.wait_for(lock, step, [this] { return state_.passFinished.load(); })) {
    }
  }
  if (worker_.joinable()) worker_.join();
}

}  // namespace plx
