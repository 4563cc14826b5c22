#include "common/wave_layout.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace plx {
namespace {

// No WAV file worth reading has more chunks before its audio; a longer list is damage.
constexpr int kMaxChunks = 256;
constexpr std::int64_t kChunkHeaderSize = 8;
// Samples in a GSM 06.10 block of 65 bytes, as the "fact" chunk counts them.
constexpr std::uint32_t kGsmSamplesPerBlock = 320;

std::size_t ReadAt(FileStream& stream, std::int64_t offset, std::uint8_t* out, std::size_t length) {
  if (!stream.Seek(offset, SeekOrigin::kStart)) return 0;
  std::size_t got = 0;
  while (got < length) {
    const std::size_t n = stream.Read(out + got, length - got);
    if (n == 0) break;
    got += n;
  }
  return got;
}

bool IsTag(const std::uint8_t* bytes, const char (&tag)[5]) {
  return std::equal(tag, tag + 4, bytes);
}

struct Chunk {
  std::array<std::uint8_t, 4> id;
  std::uint32_t size;
  bool Is(const char (&tag)[5]) const { return IsTag(id.data(), tag); }
};

// A chunk header at offset: eight bytes inside the file with a printable id (every chunk
// id is four printable characters). Its body may run past the end of the file.
std::optional<Chunk> HeaderAt(FileStream& stream, std::int64_t offset, std::int64_t length) {
  if (offset < 0 || offset + kChunkHeaderSize > length) return std::nullopt;
  std::array<std::uint8_t, kChunkHeaderSize> bytes{};
  if (ReadAt(stream, offset, bytes.data(), bytes.size()) != bytes.size()) return std::nullopt;
  Chunk chunk{{bytes[0], bytes[1], bytes[2], bytes[3]}, ReadLe32(bytes.data() + 4)};
  for (std::uint8_t c : chunk.id)
    if (c < 0x20 || c > 0x7E) return std::nullopt;
  return chunk;
}

// A whole chunk at offset: its header and its body lie inside the file.
bool WholeChunkAt(FileStream& stream, std::int64_t offset, std::int64_t length) {
  const std::optional<Chunk> chunk = HeaderAt(stream, offset, length);
  return chunk && offset + kChunkHeaderSize + chunk->size <= length;
}

// Where the chunk after one ending at `end` begins: after the pad byte of an odd-sized
// chunk, unless the writer left the pad out and a whole chunk starts right at the end.
std::int64_t NextChunkOffset(FileStream& stream, std::int64_t end, std::uint32_t size,
                             std::int64_t length) {
  if (size % 2 == 0) return end;
  const std::int64_t padded = end + 1;
  if (!WholeChunkAt(stream, padded, length) && WholeChunkAt(stream, end, length)) return end;
  return padded;
}

WaveFileFormat ReadFormatChunk(FileStream& stream, std::int64_t body) {
  // ParseFormatFields reads the fields where a recording's header holds them.
  std::array<std::uint8_t, kFormatFieldsOffset + 16> header{};
  ReadAt(stream, body, header.data() + kFormatFieldsOffset, 16);
  return ParseFormatFields(header.data());
}

}  // namespace

WaveLayout ReadWaveLayout(FileStream& stream) {
  WaveLayout layout;
  const std::int64_t length = std::max<std::int64_t>(stream.Size(), 0);
  layout.fileLength = length;

  std::array<std::uint8_t, kFormatFieldsOffset + 16> start{};
  const std::size_t got = ReadAt(stream, 0, start.data(), start.size());
  if (got < 12 || !IsTag(start.data(), "RIFF") || !IsTag(start.data() + 8, "WAVE")) {
    // Not a WAV file: whatever lies at the fixed offsets is all there is to show.
    layout.format = ParseFormatFields(start.data());
    return layout;
  }
  layout.isRiff = true;

  std::int64_t offset = 12;
  for (int n = 0; n < kMaxChunks; ++n) {
    const std::optional<Chunk> chunk = HeaderAt(stream, offset, length);
    if (!chunk) break;
    const std::int64_t body = offset + kChunkHeaderSize;
    const std::int64_t end = body + chunk->size;
    const bool fits = end <= length;
    if (chunk->Is("data") && !layout.hasData) {
      layout.hasData = true;
      layout.dataStart = body;
      layout.declaredDataSize = chunk->size;
      if (!fits) {
        // The size promises more than the file holds: the audio runs to its end.
        layout.dataLength = length - body;
        layout.dataIsLast = true;
        break;
      }
      layout.dataLength = chunk->size;
    } else if (!fits) {
      break;
    } else if (chunk->Is("fmt ") && !layout.hasFormat && chunk->size >= 16) {
      layout.hasFormat = true;
      layout.format = ReadFormatChunk(stream, body);
    } else if (chunk->Is("fact") && layout.factSamplesOffset < 0 && chunk->size >= 4) {
      layout.factSamplesOffset = body;
    }

    const std::int64_t next = NextChunkOffset(stream, end, chunk->size, length);
    if (layout.hasData && body == layout.dataStart) {
      if (next >= length) {
        layout.dataIsLast = true;
        break;
      }
      if (!WholeChunkAt(stream, next, length)) {
        layout.dataLength = length - body;
        layout.dataIsLast = true;
        break;
      }
    }
    offset = next;
  }
  return layout;
}

WaveLayout ReadWaveLayout(FileSystem& fs, const std::u16string& path) {
  std::unique_ptr<FileStream> stream = fs.Open(path, OpenMode::kRead);
  if (!stream) return {};
  WaveLayout layout = ReadWaveLayout(*stream);
  stream->Close();
  return layout;
}

WaveLayout RecordingLayout(bool isGsm, const WaveFileFormat& format, std::uint32_t dataSize) {
  WaveLayout layout;
  const std::int64_t header = HeaderSize(isGsm);
  layout.fileLength = header + dataSize;
  layout.isRiff = true;
  layout.hasFormat = true;
  layout.format = format;
  layout.hasData = true;
  layout.dataStart = header;
  layout.dataLength = dataSize;
  layout.declaredDataSize = dataSize;
  layout.dataIsLast = true;
  return layout;
}

std::vector<SizeField> SizeFieldsFor(const WaveLayout& layout, std::uint32_t dataSize) {
  if (!layout.hasData) return {};
  std::vector<SizeField> fields{{layout.DataSizeOffset(), dataSize}};
  if (layout.factSamplesOffset >= 0) {
    const WaveFileFormat& format = layout.format;
    if (format.formatTag == kGsmFormatTag) {
      fields.push_back({layout.factSamplesOffset, dataSize / kGsmBlockAlign * kGsmSamplesPerBlock});
    } else if (format.formatTag == kPcmFormatTag && format.blockAlign > 0) {
      fields.push_back({layout.factSamplesOffset, dataSize / format.blockAlign});
    }
  }
  const std::int64_t end = std::max(layout.dataStart + dataSize, layout.fileLength);
  const std::int64_t riff =
      std::min<std::int64_t>(end - 8, std::numeric_limits<std::uint32_t>::max());
  fields.push_back({kRiffSizeOffset, static_cast<std::uint32_t>(std::max<std::int64_t>(riff, 0))});
  return fields;
}

}  // namespace plx
