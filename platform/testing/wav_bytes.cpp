/*
 * Builds WAV files in memory from the bottom up: tags and numbers make chunks, chunks make a RIFF
 * file, and OddWavFiles makes a list of unusual ones. Size fields can be set apart from the real
 * sizes, so a file can contradict itself. Each entry carries the offset and length of the audio a
 * reader should find, 0 and 0 where it should find none.
 */
#include "wav_bytes.h"

namespace plx::testing {
namespace {

constexpr std::size_t kAudioBytes = 16000;  // 2 s at 8000 Hz, 8 bit

// Low byte first, as RIFF has it: 8000 (0x1F40) becomes 40 1F 00 00.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Reads four characters, so a shorter name needs its blanks, as in "fmt ".
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::vector<std::uint8_t> Concat(const WavBytesList& parts) {
  std::vector<std::uint8_t> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

}  // namespace

std::vector<std::uint8_t> WavChunk(const char* id, const std::vector<std::uint8_t>& body,
                                   std::optional<std::uint32_t> sizeField, bool pad) {
  std::vector<std::uint8_t> out;
  PutTag(out, id);
  // A given sizeField changes just the number written; the body still goes in whole.
  Put32(out, sizeField.value_or(static_cast<std::uint32_t>(body.size())));
  out.insert(out.end(), body.begin(), body.end());
  // The pad byte keeps the next chunk on an even offset and is not counted in the size: a body of
  // 25 says 25 but takes 8 + 25 + 1 = 34 bytes.
  if (pad && body.size() % 2 == 1) out.push_back(0);
  return out;
}

std::vector<std::uint8_t> RiffWave(const WavBytesList& chunks,
                                   std::optional<std::uint32_t> riffSize) {
  const std::vector<std::uint8_t> body = Concat(chunks);
  std::vector<std::uint8_t> out;
  PutTag(out, "RIFF");
  // The 4 is for the "WAVE" tag; the RIFF tag and this field do not count. A 24-byte format chunk
  // and a 16008-byte data chunk give 16036 in a file of 16044 bytes.
  Put32(out, riffSize.value_or(static_cast<std::uint32_t>(body.size() + 4)));
  PutTag(out, "WAVE");
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<std::uint8_t> PcmFormatBody(std::uint32_t rate, std::uint16_t bits,
                                        std::uint16_t channels) {
  // Bytes per sample frame: 1 for 8-bit mono, 4 for 16-bit stereo. The high bytes of channels,
  // align and bits are written as 0, so each must stay below 256.
  const std::uint32_t align = channels * bits / 8;
  std::vector<std::uint8_t> out = {1, 0, static_cast<std::uint8_t>(channels), 0};
  Put32(out, rate);
  Put32(out, rate * align);
  out.push_back(static_cast<std::uint8_t>(align));
  out.push_back(0);
  out.push_back(static_cast<std::uint8_t>(bits));
  out.push_back(0);
  return out;
}

// The high bit is set in each byte, so no stretch of this audio can pass for a chunk name in
// ASCII. The values run 0x80, 0xA5, 0xCA and repeat after 128 bytes, which makes shifted audio
// show.
std::vector<std::uint8_t> NonChunkAudio(std::size_t count) {
  std::vector<std::uint8_t> out(count);
  for (std::size_t i = 0; i < count; ++i)
    out[i] = static_cast<std::uint8_t>(0x80 | ((i * 37) & 0x7F));
  return out;
}

std::vector<OddWav> OddWavFiles() {
  const auto fmt = WavChunk("fmt ", PcmFormatBody(8000, 8));
  const auto audio = NonChunkAudio(kAudioBytes);
  const auto data = WavChunk("data", audio);
  const auto list = WavChunk("LIST", std::vector<std::uint8_t>(26, 'i'));
  // RIFF header 12, format chunk 8 + 16, data header 8: the audio starts at 44.
  const std::int64_t afterFmt = 12 + 24 + 8;  // the audio of "fmt " then "data"
  const auto with = [](std::vector<std::uint8_t> bytes, const std::vector<std::uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
  };
  std::vector<OddWav> files;
  // mayGrow is true where the expected audio runs to the end of the file, apart from a pad byte,
  // and false where another chunk follows or no audio is expected.
  const auto add = [&](const char* name, std::vector<std::uint8_t> bytes, std::int64_t start,
                       std::int64_t length, bool mayGrow) {
    files.push_back({name, std::move(bytes), start, length, mayGrow});
  };
  const auto sized = [&](std::uint32_t size) {
    return RiffWave({fmt, WavChunk("data", audio, size)});
  };
  add("DataSizePastTheEnd", sized(1000000), afterFmt, kAudioBytes, true);
  add("DataSizeAllOnes", sized(0xFFFFFFFFu), afterFmt, kAudioBytes, true);
  add("DataSizeZero", sized(0), afterFmt, kAudioBytes, true);
  // The 12000 bytes past the stated size form no chunk, so they still count as audio.
  add("DataSizeShort", sized(4000), afterFmt, kAudioBytes, true);
  add("OddDataWithPad", RiffWave({fmt, WavChunk("data", NonChunkAudio(kAudioBytes + 1))}), afterFmt,
      kAudioBytes + 1, true);
  // The list takes 33 bytes, so the audio starts at the odd offset 77. A reader that skips a pad
  // byte regardless would miss the data chunk.
  add("OddListWithoutPad",
      RiffWave(
          {fmt, WavChunk("LIST", std::vector<std::uint8_t>(25, 'i'), std::nullopt, false), data}),
      afterFmt + 8 + 25, kAudioBytes, true);
  // The 34 is the whole list chunk, 8 + 26.
  add("RiffSizeAllOnes", RiffWave({fmt, list, data}, 0xFFFFFFFFu), afterFmt + 34, kAudioBytes,
      true);
  // The list claims the data chunk as part of itself, so no audio is expected.
  add("ListSizePastTheEnd",
      RiffWave({fmt, WavChunk("LIST", {'I', 'N', 'F', 'O'}, 0x7FFFFFF0u), data}), 0, 0, false);
  add("ZeroSizeFormat", RiffWave({WavChunk("fmt ", {}), data}), 0, 0, false);
  add("ZeroSizeChunkBeforeData", RiffWave({fmt, WavChunk("JUNK", {}), data}), afterFmt + 8,
      kAudioBytes, true);
  // Here the audio follows the 12-byte RIFF header and its own 8-byte header, hence 20.
  add("FormatAfterData", RiffWave({data, fmt}), 20, kAudioBytes, false);
  add("TwoDataChunks", RiffWave({fmt, data, WavChunk("data", NonChunkAudio(4000))}), afterFmt,
      kAudioBytes, false);
  add("ListAfterData", RiffWave({fmt, data, list}), afterFmt, kAudioBytes, false);
  add("NoDataChunk", RiffWave({fmt, WavChunk("LIST", std::vector<std::uint8_t>(kAudioBytes, 'i'))}),
      0, 0, false);
  // A chunk after the audio whose size runs past the end is no chunk: its bytes are taken
  // for audio the data size does not count, as a stream's would be.
  add("BrokenChunkAfterData",
      with(RiffWave({fmt, WavChunk("data", audio, kAudioBytes)}),
           WavChunk("LIST", {'I', 'N', 'F', 'O'}, 0x10000)),
      afterFmt, kAudioBytes + 12, true);
  add("OnlyRiff", {'R', 'I', 'F', 'F'}, 0, 0, false);
  return files;
}

}  // namespace plx::testing
