// The two text lines of the File Information screen: the size with the playing time, and
// the format in words, computed from the file size and the fields of the WAV header.
#pragma once

#include <cstdint>
#include <string>

#include "common/wave_header.h"
#include "platform/fs.h"

namespace plx {

// What the format line shows for a format tag that is neither PCM nor GSM 6.10.
inline constexpr char16_t kUnknownFormatLine[] = u"Mono,PCM 8Khz";

struct FileInformationLines {
  std::u16string sizeLine;    // "70 KB, 00:00:09"
  std::u16string formatLine;  // "Mono, 8 Bits, PCM 8kHz"
};

// The lines for a file of size bytes (the low 32 bits count) whose header holds format,
// with its playing time taken from timedSize bytes: the size the recording has in the
// fixed layout (header and audio). The playing time counts the header as sound; a PCM
// file's time is shared out among its channels. A sample rate of 0 (a damaged header)
// gives a PCM or unknown file the playing time 00:00:00.
FileInformationLines FileInformationFor(std::uint32_t size, std::uint32_t timedSize,
                                        const WaveFileFormat& format);
// A recording in the fixed layout: its whole size is timed.
inline FileInformationLines FileInformationFor(std::uint32_t size, const WaveFileFormat& format) {
  return FileInformationFor(size, size, format);
}

// The lines for the file at path, read without opening it for writing: its size as the
// file system reports it (0 when it is not found), the format of its "fmt " chunk and the
// playing time of the audio in its "data" chunk, wherever the file holds them. A file
// without a data chunk is timed by its whole size; one that is not a RIFF WAVE file shows
// the bytes at the fixed offsets 20 to 35; one that cannot be opened shows zero fields.
FileInformationLines FileInformationTexts(FileSystem& fs, const std::u16string& path);

}  // namespace plx
