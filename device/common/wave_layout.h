// Where the parts of a WAV file lie: the format and the audio, found by walking the file's
// chunk list. A recording the recorder writes has its fixed layout (wave_header.h), but a
// file from elsewhere may hold a longer format chunk, a "fact" or "LIST" chunk before its
// audio, a pad byte after an odd-sized chunk, or sizes that do not fit the file.
//
// The walk is bounded by the file: a chunk whose size runs past the end of the file ends
// it (a data chunk then holds the bytes up to the end), and it looks at a limited number
// of chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/wave_header.h"
#include "platform/fs.h"

namespace plx {

struct WaveLayout {
  std::int64_t fileLength = 0;  // as measured when the layout was read
  bool isRiff = false;          // "RIFF" at 0 and "WAVE" at 8
  // A whole "fmt " chunk of at least 16 bytes. In a file that is not a RIFF WAVE file the
  // format holds the bytes at the fixed offsets 20 to 35 instead, and hasFormat is false.
  bool hasFormat = false;
  WaveFileFormat format;
  bool hasData = false;
  std::int64_t dataStart = 0;          // the first audio byte
  std::int64_t dataLength = 0;         // the audio bytes the file holds from dataStart
  std::uint32_t declaredDataSize = 0;  // the data chunk's size field as stored
  // No chunk follows the audio: only its pad byte, or nothing. Bytes after the data
  // chunk's size that do not start a chunk are audio the size field does not count yet (a
  // recording whose program died before the sizes were patched, or a stream): they are
  // part of dataLength and the data is last.
  bool dataIsLast = false;
  std::int64_t factSamplesOffset = -1;  // the "fact" chunk's sample count, when there is one

  std::int64_t DataSizeOffset() const { return dataStart - 4; }
};

// Reads the layout of the file open in stream. The stream's position is left anywhere.
WaveLayout ReadWaveLayout(FileStream& stream);
// The layout of the file at path, opened for reading only; an empty layout when it cannot
// be opened.
WaveLayout ReadWaveLayout(FileSystem& fs, const std::u16string& path);

// The fixed layout of a recording the recorder writes, holding dataSize bytes of audio in
// the format its header tail gives.
WaveLayout RecordingLayout(bool isGsm, const WaveFileFormat& format, std::uint32_t dataSize);

// A field that says how much audio the file holds, and its value.
struct SizeField {
  std::int64_t offset;
  std::uint32_t value;
};

// The fields to write when the data chunk of layout (which is last) holds dataSize bytes:
// the data chunk's size, the "fact" chunk's sample count when there is one, and the RIFF
// size, which counts every byte up to the end of the data or of the file as it was when
// the layout was read, whichever lies further. Empty without a data chunk.
std::vector<SizeField> SizeFieldsFor(const WaveLayout& layout, std::uint32_t dataSize);

}  // namespace plx
