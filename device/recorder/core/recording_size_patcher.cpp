#include "recorder/core/recording_size_patcher.h"

#include "recorder/core/recording_header.h"

namespace plx {

RecordingSizePatcher::RecordingSizePatcher(FileSystem& fs, const std::u16string& path,
                                           bool isGsm, std::uint32_t bytesPerPatch)
    : stream_(fs.Open(path, OpenMode::kReadWrite)),
      isGsm_(isGsm),
      bytesPerPatch_(bytesPerPatch == 0 ? 1 : bytesPerPatch),
      nextPatchAt_(bytesPerPatch_) {}

RecordingSizePatcher::~RecordingSizePatcher() { Close(); }

void RecordingSizePatcher::OnWritten(std::uint64_t bytesWritten, std::uint32_t dataSize) {
  if (!stream_ || bytesWritten < nextPatchAt_) return;
  Patch(dataSize);
  nextPatchAt_ = (bytesWritten / bytesPerPatch_ + 1) * bytesPerPatch_;
}

void RecordingSizePatcher::Close() {
  if (!stream_) return;
  stream_->Close();
  stream_.reset();
}

void RecordingSizePatcher::Patch(std::uint32_t dataSize) {
  std::uint8_t bytes[4];
  PutLe32(bytes, dataSize);
  if (stream_->Seek(DataSizeOffset(isGsm_), SeekOrigin::kStart)) stream_->Write(bytes, 4);
  PutLe32(bytes, RiffSizeFor(dataSize, isGsm_));
  if (stream_->Seek(kRiffSizeOffset, SeekOrigin::kStart)) stream_->Write(bytes, 4);
}

}  // namespace plx
