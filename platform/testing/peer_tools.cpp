/*
 * Runs shell commands through popen and turns what they print into text, seconds or samples, which
 * BestCorrelation can then compare. RunCommand serves the tool check and both duration calls;
 * SoxDecode opens its own pipe, because merged error text and trimmed ends would spoil binary
 * samples. Failures come back as values, such as -1 or an empty vector, not as exceptions.
 */
#include "peer_tools.h"

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace plx::testing {
namespace {

std::string ReadAll(FILE* pipe) {
  std::string out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  return out;
}

double Seconds(const CommandResult& result) {
  if (result.exitCode != 0 || result.output.empty()) return -1;
  char* end = nullptr;
  const double seconds = std::strtod(result.output.c_str(), &end);
  // strtod leaves end at the start when it finds no number. Text after a number is ignored.
  return end == result.output.c_str() ? -1 : seconds;
}

}  // namespace

CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  // Read to the end before pclose, which waits for the program: one with much output would
  // otherwise be cut off or block on a full pipe.
  result.output = ReadAll(pipe);
  const int status = pclose(pipe);
  // A program ended by a signal has no exit status and counts as -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  while (!result.output.empty() && (result.output.back() == '\n' || result.output.back() == ' ')) {
    result.output.pop_back();
  }
  return result;
}

bool HaveTool(const std::string& name) { return RunCommand("command -v " + name).exitCode == 0; }

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

std::vector<std::int16_t> SoxDecode(const std::string& wav) {
  FILE* pipe = popen(
      ("sox " + Quoted(wav) + " -t raw -e signed-integer -b 16 -c 1 - 2>/dev/null").c_str(), "r");
  if (!pipe) return {};
  const std::string raw = ReadAll(pipe);
  // Samples decoded before a failure are dropped, so a partial result is not taken for the whole.
  if (pclose(pipe) != 0) return {};
  std::vector<std::int16_t> samples(raw.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Low byte first: 0x34 0x12 gives 0x1234. The cast to unsigned matters, as a negative char
    // would set all the high bits.
    samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[2 * i]) |
                                           static_cast<std::uint8_t>(raw[2 * i + 1]) << 8);
  }
  return samples;
}

double SoxSeconds(const std::string& wav) { return Seconds(RunCommand("soxi -D " + Quoted(wav))); }

double FfprobeSeconds(const std::string& wav) {
  return Seconds(
      RunCommand("ffprobe -v error -show_entries format=duration -of csv=p=0 " + Quoted(wav)));
}

std::vector<std::int16_t> PcmToSamples(const std::vector<std::uint8_t>& bytes, int bits) {
  std::vector<std::int16_t> samples;
  if (bits == 8) {
    samples.reserve(bytes.size());
    // Silence is 128 in 8-bit audio: 0 gives -32768, 128 gives 0 and 255 gives 32512.
    for (std::uint8_t b : bytes) samples.push_back(static_cast<std::int16_t>((b - 128) * 256));
    return samples;
  }
  samples.reserve(bytes.size() / 2);
  // An odd last byte is left out.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    samples.push_back(static_cast<std::int16_t>(bytes[i] | bytes[i + 1] << 8));
  return samples;
}

Correlation BestCorrelation(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b,
                            long maxLag) {
  Correlation best;
  const long sizeA = static_cast<long>(a.size());
  const long sizeB = static_cast<long>(b.size());
  for (long lag = -maxLag; lag <= maxLag; ++lag) {
    double ab = 0, aa = 0, bb = 0;
    // Starts where i + lag is 0 or more: at lag -3, a[3] meets b[0]. A click at 10 in a and 13 in
    // b gives lag 3.
    for (long i = std::max(0L, -lag); i < sizeA && i + lag < sizeB; ++i) {
      const double x = a[static_cast<std::size_t>(i)];
      const double y = b[static_cast<std::size_t>(i + lag)];
      ab += x * y;
      aa += x * x;
      bb += y * y;
    }
    // A silent span would divide by zero and is skipped; if all are, value stays -1. On a tie the
    // lowest lag stays.
    if (aa > 0 && bb > 0 && ab / std::sqrt(aa * bb) > best.value) {
      best.value = ab / std::sqrt(aa * bb);
      best.lag = lag;
    }
  }
  return best;
}

}  // namespace plx::testing
