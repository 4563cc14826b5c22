// A real full volume for tests: a file size limit on the process makes the host store what
// fits below it and refuse the rest (EFBIG), as a full volume does. The limit holds for
// the whole process, so the checks that need it run in a death test's child:
//
//   EXPECT_EXIT(RunChecksInChild([] { LimitFileSize(1000); ... }),
//               ::testing::ExitedWithCode(0), "");
#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace plx::testing {

// Lowers the soft limit to `bytes`; SIGXFSZ is ignored, so a write past it fails instead
// of ending the process.
inline void LimitFileSize(std::uint64_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

// Runs gtest checks in a death test's child and exits 0 only when every one passed. The
// child's stderr is what the parent shows when the exit code is wrong, so the failures go
// there (the child's own result printer is silent).
template <typename Checks>
[[noreturn]] void RunChecksInChild(Checks&& checks) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
    checks();
  }
  int failures = 0;
  for (int i = 0; i < results.size(); ++i) {
    const ::testing::TestPartResult& result = results.GetTestPartResult(i);
    if (!result.failed()) continue;
    ++failures;
    std::fprintf(stderr, "%s:%d: %s\n", result.file_name() ? result.file_name() : "?",
                 result.line_number(), result.message());
  }
  std::fflush(stderr);
  std::exit(failures == 0 ? 0 : 1);
}

}  // namespace plx::testing
