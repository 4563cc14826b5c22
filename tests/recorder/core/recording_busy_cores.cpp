// Keeps every core busy for the given number of seconds (default 120), or until killed.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

// Starts one thread per core, and each does plain arithmetic until a shared deadline.
int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 120;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // The library may report 0 when it can't tell the number of cores.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::atomic<unsigned long> sink{0};
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < cores; ++i) {
    threads.emplace_back([&] {
      unsigned long n = 0;
      while (std::chrono::steady_clock::now() < until) {
        for (int k = 0; k < 100000; ++k) n = n * 6364136223846793005ul + 1442695040888963407ul;
        // Using the result keeps the compiler from dropping the loop above.
        sink.fetch_add(n & 1, std::memory_order_relaxed);
      }
    });
  }
  for (auto& t : threads) t.join();
  // Masked to 0, so the exit code is success.
  return static_cast<int>(sink.load() & 0);
}
