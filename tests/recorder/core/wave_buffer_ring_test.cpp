// The device wrappers' buffer ring: one block, refused beyond its cap instead of asking
// the machine for whatever a caller names.
#include "common/wave_buffer_ring.h"

#include <gtest/gtest.h>

namespace plx {
namespace {

TEST(WaveBufferRing, HoldsUpToItsCapAndRefusesMore) {
  constexpr std::uint64_t kHeader = sizeof(WaveHeader);
  struct Case {
    const char* what;
    std::uint64_t bufferLength;
    std::uint32_t count;
    bool created;
  } cases[] = {
      {"one buffer filling the cap", WaveBufferRing::kMaxBytes - kHeader, 1, true},
      {"one byte over the cap", WaveBufferRing::kMaxBytes - kHeader + 1, 1, false},
      {"two buffers, one byte over", WaveBufferRing::kMaxBytes / 2 - kHeader + 1, 2, false},
      {"the largest request there is", 0xFFFFFFFFu, 0xFFFFFFFFu, false},
      {"no bytes", 0, 2, false},
      {"no buffers", 4096, 0, false},
  };
  for (const Case& c : cases) {
    WaveBufferRing ring;
    ASSERT_TRUE(ring.Create(512, 2));
    EXPECT_EQ(ring.Create(static_cast<std::uint32_t>(c.bufferLength), c.count), c.created)
        << c.what;
    // A refused ring holds nothing, not the one it replaced.
    EXPECT_EQ(ring.empty(), !c.created) << c.what;
    EXPECT_EQ(ring.count(), c.created ? c.count : 0u) << c.what;
    if (c.created) {
      EXPECT_EQ(ring.header(c.count - 1).bufferLength, c.bufferLength) << c.what;
      EXPECT_EQ(ring.header(c.count - 1).data[c.bufferLength - 1], 0) << c.what;
    }
  }
}

}  // namespace
}  // namespace plx
