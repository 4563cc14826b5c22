/*
 * Wraps one file stream and remembers where the audio in it begins. Create writes the first 20
 * header bytes and WriteHeaderTail the rest, after which audio can follow; PatchSizes corrects the
 * size fields once the data length is known. Open and Length read the layout from the file
 * instead, and positions are then counted from the data start found there. The methods share the
 * stream's one position, so a call that seeks decides where the next Read or Write lands.
 */
#include "common/wave_file.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/msgbox.h"

namespace plx {

// Only pointers to the file system and message boxes are kept, so both must outlive this object.
WaveFile::WaveFile(const Platform& platform) : WaveFile(*platform.fs, *platform.messageBoxes) {}

WaveFile::WaveFile(FileSystem& fs, MessageBoxes& messageBoxes)
    : fs_(&fs), messageBoxes_(&messageBoxes) {}

WaveFile::~WaveFile() = default;

bool WaveFile::Create(const std::u16string& path, bool isGsm, bool onlyNew) {
  layout_ = {};
  // An earlier stream goes first, so the file is never open twice (the handheld refuses
  // a second open of a file in use).
  Close();
  stream_ = fs_->Open(path, onlyNew ? OpenMode::kCreateNew : OpenMode::kCreateAlways);
  if (!stream_) return false;
  const HeaderPreamble preamble = MakeHeaderPreamble(isGsm);
  if (stream_->Write(preamble.data(), preamble.size()) != preamble.size()) {
    // A file that does not even hold its preamble is no recording; one made just now is
    // removed again.
    Close();
    if (onlyNew) fs_->DeleteFile(path);
    return false;
  }
  return true;
}

bool WaveFile::Open(const std::u16string& path, bool isGsm) {
  Close();
  layout_ = {};
  stream_ = fs_->Open(path, OpenMode::kReadWrite);
  if (!stream_) return false;
  layout_ = ReadWaveLayout(*stream_);
  // Reading the layout has moved the stream through the chunk headers, so it is put back where the
  // audio begins.
  stream_->Seek(DataStart(isGsm), SeekOrigin::kStart);
  return true;
}

bool WaveFile::Reopen(const std::u16string& path, bool isGsm) {
  Close();
  if (Open(path, isGsm)) return true;
  messageBoxes_->Show(0, u"Error", u"File I/OError ", kMbOk);
  return false;
}

bool WaveFile::Close() {
  if (stream_) {
    stream_->Close();
    stream_.reset();
  }
  return true;
}

void WaveFile::ReportInvalidFile() { messageBoxes_->Show(0, u"Invalid File", u"!Error", kMbOk); }

std::size_t WaveFile::Read(void* buffer, std::size_t length) {
  if (!stream_) {
    ReportInvalidFile();
    return 0;
  }
  return stream_->Read(buffer, length);
}

std::size_t WaveFile::Write(const void* buffer, std::size_t length) {
  if (!stream_) {
    ReportInvalidFile();
    return 0;
  }
  return stream_->Write(buffer, length);
}

bool WaveFile::Seek(std::int64_t offset, SeekOrigin origin) {
  return stream_ && stream_->Seek(offset, origin);
}

std::int64_t WaveFile::Length(bool isGsm) {
  if (!stream_) return 0;
  stream_->Seek(0, SeekOrigin::kEnd);
  length_ = stream_->Position();
  layout_ = ReadWaveLayout(*stream_);
  stream_->Seek(DataStart(isGsm), SeekOrigin::kStart);
  return length_;
}

std::int64_t WaveFile::Position() const { return stream_ ? stream_->Position() : -1; }

void WaveFile::HoldBackWrites(std::size_t bytes) {
  if (stream_) stream_->HoldBackWrites(bytes);
}

bool WaveFile::Flush() { return stream_ && stream_->Flush(); }

void WaveFile::ReadAhead(std::size_t bytes) {
  if (stream_) stream_->ReadAhead(bytes);
}

std::int64_t WaveFile::DataPosition(bool isGsm) const {
  if (!stream_) return 0;
  // At position 1044 with the data start at 44 this gives 1000; a position inside the header gives
  // 0.
  return std::max<std::int64_t>(stream_->Position() - DataStart(isGsm), 0);
}

std::int64_t WaveFile::DataStart(bool isGsm) const {
  return layout_.hasData ? layout_.dataStart : HeaderSize(isGsm);
}

bool WaveFile::WriteAt(std::int64_t offset, const void* bytes, std::size_t length) {
  return stream_ && stream_->Seek(offset, SeekOrigin::kStart) &&
         stream_->Write(bytes, length) == length;
}

bool WaveFile::WriteHeaderTail(std::uint32_t sampleRate, std::uint16_t bitsPerSample, bool isGsm,
                               std::uint32_t dataSize) {
  const std::vector<std::uint8_t> tail =
      isGsm ? MakeGsmHeaderTail(dataSize) : MakePcmHeaderTail(sampleRate, bitsPerSample, dataSize);
  if (!WriteAt(kFormatFieldsOffset, tail.data(), tail.size())) return false;
  // Set only after the bytes are written, so a failed write leaves the previous layout in force.
  layout_ = RecordingLayout(isGsm, HeaderTailFormat(sampleRate, bitsPerSample, isGsm), dataSize);
  return true;
}

// For a new PCM recording with 1000 data bytes this writes 1000 at offset 40 and 1036 at offset 4.
// The RIFF size goes last, which leaves the stream at offset 8, so seek before writing more audio.
// layout_ is not changed: dataSize() keeps its earlier value until the layout is read again.
bool WaveFile::PatchSizes(std::uint32_t dataSize, bool isGsm) {
  const WaveLayout fixed = RecordingLayout(isGsm, {}, 0);
  for (const SizeField& field : SizeFieldsFor(layout_.hasData ? layout_ : fixed, dataSize)) {
    std::vector<std::uint8_t> bytes;
    AppendLe32(bytes, field.value);
    if (!WriteAt(field.offset, bytes.data(), bytes.size())) return false;
  }
  return true;
}

}  // namespace plx
