/*
 * Compares the bytes a pass has written with a threshold and, once that is reached, flushes the
 * recording and rewrites its size fields through a second stream. A refused flush is the one
 * failure reported; a stream that did not open, or a failed seek or write, lets the pass go on.
 */
#include "recorder/core/recording_size_patcher.h"

#include <vector>

#include "common/wave_file.h"
#include "common/wave_header.h"

namespace plx {

// A step of 0 becomes 1, since OnWritten divides by it.
RecordingSizePatcher::RecordingSizePatcher(FileSystem& fs, const std::u16string& path,
                                           WaveFile& recording, const WaveLayout& layout,
                                           std::uint32_t bytesPerPatch)
    : stream_(fs.Open(path, OpenMode::kReadWrite)),
      recording_(recording),
      layout_(layout),
      bytesPerPatch_(bytesPerPatch == 0 ? 1 : bytesPerPatch),
      nextPatchAt_(bytesPerPatch_) {}

RecordingSizePatcher::~RecordingSizePatcher() { Close(); }

bool RecordingSizePatcher::OnWritten(std::uint64_t bytesWritten, std::uint32_t dataSize) {
  if (!stream_ || bytesWritten < nextPatchAt_) return true;
  if (!Patch(dataSize)) return false;
  // The next multiple above bytesWritten: with a step of 8000 and 1024-byte blocks, the first
  // patch comes at 8192 and the next threshold is 16000.
  nextPatchAt_ = (bytesWritten / bytesPerPatch_ + 1) * bytesPerPatch_;
  return true;
}

void RecordingSizePatcher::Close() {
  if (!stream_) return;
  stream_->Close();
  stream_.reset();
}

bool RecordingSizePatcher::Patch(std::uint32_t dataSize) {
  // Sizes for data that never reached the file would make a crash look like lost audio.
  if (!recording_.Flush()) return false;
  for (const SizeField& field : SizeFieldsFor(layout_, dataSize)) {
    std::vector<std::uint8_t> bytes;
    AppendLe32(bytes, field.value);
    if (stream_->Seek(field.offset, SeekOrigin::kStart)) stream_->Write(bytes.data(), bytes.size());
  }
  return true;
}

}  // namespace plx
