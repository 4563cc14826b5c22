// WAV files built byte by byte for tests of the code that reads them: chunks with any size
// field, pad bytes left in or out, and a table of files whose chunk lists are damaged or
// unusual, with what a reader should find in each.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace plx::testing {

using WavBytesList = std::vector<std::vector<std::uint8_t>>;

// A chunk: its id, its size field (the body's length unless given), the body, and a pad
// byte after an odd body unless `pad` is false.
std::vector<std::uint8_t> WavChunk(const char* id, const std::vector<std::uint8_t>& body,
                                   std::optional<std::uint32_t> sizeField = std::nullopt,
                                   bool pad = true);
// "RIFF", the size of what follows (unless given), "WAVE", then the chunks.
std::vector<std::uint8_t> RiffWave(const WavBytesList& chunks,
                                   std::optional<std::uint32_t> riffSize = std::nullopt);
// The 16 bytes of a PCM format chunk.
std::vector<std::uint8_t> PcmFormatBody(std::uint32_t rate, std::uint16_t bits,
                                        std::uint16_t channels = 1);
// Audio bytes that never look like a chunk header (every byte is above 0x7F), in 8-bit
// PCM a quiet buzz.
std::vector<std::uint8_t> NonChunkAudio(std::size_t count);

// A file whose chunk list is damaged or unusual, around 2 s of 8000 Hz 8-bit mono audio.
struct OddWav {
  std::string name;
  std::vector<std::uint8_t> bytes;
  std::int64_t audioStart;   // file offset of its first audio byte; 0 when it holds none
  std::int64_t audioLength;  // its audio bytes
  bool mayGrow;              // a recording pass may append to it
};
std::vector<OddWav> OddWavFiles();
inline void PrintTo(const OddWav& file, std::ostream* out) { *out << file.name; }

}  // namespace plx::testing
