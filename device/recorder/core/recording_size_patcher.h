// Keeps the size fields of a recording current while its pass runs, so that a recording
// whose program dies mid-pass is still readable up to about its last second. It writes
// through a stream of its own, never the recording's WaveFile, and only at the size fields
// where the file's layout holds them (SizeFieldsFor); the pass still patches the final
// sizes itself when it ends. Before each patch it flushes the recording's stream, so the
// sizes never claim bytes that stream still holds back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/wave_layout.h"
#include "platform/fs.h"

namespace plx {

class WaveFile;

class RecordingSizePatcher {
 public:
  // Opens its own stream on path, the file `recording` writes, whose layout at the start
  // of the pass is layout. A file that cannot be opened leaves the patcher idle.
  RecordingSizePatcher(FileSystem& fs, const std::u16string& path, WaveFile& recording,
                       const WaveLayout& layout, std::uint32_t bytesPerPatch);
  ~RecordingSizePatcher();

  // Called after each block reaches the file with the bytes written by the pass so far and
  // the data size they make; patches once every bytesPerPatch bytes. False when the flush
  // before a patch was refused: the recording's file did not take all of its held data
  // (the storage is full or gone, as a short write says).
  bool OnWritten(std::uint64_t bytesWritten, std::uint32_t dataSize);
  void Close();

 private:
  // False when the recording refused the flush; nothing is patched then.
  bool Patch(std::uint32_t dataSize);

  std::unique_ptr<FileStream> stream_;
  WaveFile& recording_;
  WaveLayout layout_;
  std::uint32_t bytesPerPatch_;
  std::uint64_t nextPatchAt_;
};

}  // namespace plx
