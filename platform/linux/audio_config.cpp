// The audio back end a device's device.ini names in its [audio] section.
#include "audio_config.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/audio_backends.h"
#include "platform/ini_file.h"

namespace plx {
namespace {

constexpr char kSection[] = "audio";

// Text of blanks alone returns early; after that the search from the end must find something. For
// " a b " it takes 3 characters from index 1.
std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Empty items vanish, so "a,, b ," gives "a" and "b", and text of commas alone gives an empty
// list. Callers decide what an empty list means.
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    item = Trim(item);
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

// Absolute paths stay as they are; others are taken from baseDir, unless that is empty.
std::string Resolve(const std::string& baseDir, const std::string& path) {
  if (path.empty() || path[0] == '/' || baseDir.empty()) return path;
  return baseDir + "/" + path;
}

// "any", "pcm8", "pcm16" or a rate such as "8000".
bool ParseDevice(const std::string& text, VirtualDevice* device) {
  *device = {};
  if (text == "any") return true;
  if (text == "pcm8") device->bits = 8;
  if (text == "pcm16") device->bits = 16;
  // A nonzero bits means one of the two words matched. Otherwise the text has to be a rate.
  if (device->bits) return true;
  char* end = nullptr;
  long rate = std::strtol(text.c_str(), &end, 10);
  // Refuses text without leading digits, text with something after the number such as "8000x", and
  // rates of zero or below.
  if (end == text.c_str() || *end != '\0' || rate <= 0) return false;
  device->rate = static_cast<std::uint32_t>(rate);
  return true;
}

// A missing key and a list with no items both come out as a single "any" device. Parsing stops at
// the first bad item, with the earlier ones already in devices.
bool ParseDevices(const IniFile& config, const char* key, std::vector<VirtualDevice>* devices,
                  std::string* error) {
  std::vector<std::string> items = SplitList(config.GetOr(kSection, key, "any"));
  if (items.empty()) items.push_back("any");
  devices->clear();
  for (const std::string& item : items) {
    VirtualDevice device;
    if (!ParseDevice(item, &device)) {
      *error =
          std::string("device.ini: [audio] ") + key + ": not any, pcm8, pcm16 or a rate: " + item;
      return false;
    }
    devices->push_back(device);
  }
  return true;
}

// Reads the settings in order and returns null with *error set at the first one it cannot use.
// Sources and sinks are put in options, which go to MakeVirtualAudio only once everything has been
// parsed.
std::unique_ptr<AudioSystem> MakeVirtualFromConfig(const IniFile& config,
                                                   const std::string& baseDir, std::string* error) {
  VirtualAudioOptions options;
  std::string pace = config.GetOr(kSection, "pace", "realtime");
  if (pace != "realtime" && pace != "fast") {
    *error = "device.ini: [audio] pace is realtime or fast: " + pace;
    return nullptr;
  }
  options.realTime = pace == "realtime";

  std::string input = config.GetOr(kSection, "input", "silence");
  if (input == "silence") {
    options.source = SilenceSource();
  } else if (input == "tone") {
    // The ranges of the frequency and the level are not tested here; CheckAudioSettings does that.
    double hz = std::atof(config.GetOr(kSection, "tone_hz", "440").c_str());
    double level = std::atof(config.GetOr(kSection, "tone_level", "0.5").c_str());
    options.source = ToneSource(hz, level);
  } else if (input == "wav") {
    std::string file = config.GetOr(kSection, "input_file", "");
    if (file.empty()) {
      *error = "device.ini: [audio] input = wav needs input_file";
      return nullptr;
    }
    // A relative input_file is looked up from baseDir, and the recording loops unless input_loop
    // turns that off.
    options.source =
        WavFileSource(Resolve(baseDir, file), config.GetBool(kSection, "input_loop", true));
  } else {
    *error = "device.ini: [audio] input is silence, tone or wav: " + input;
    return nullptr;
  }

  std::string output = config.GetOr(kSection, "output", "discard");
  if (output == "wav") {
    std::string file = config.GetOr(kSection, "output_file", "speaker.wav");
    options.sink = WavFileSink(Resolve(baseDir, file));
  } else if (output != "discard") {
    *error = "device.ini: [audio] output is discard or wav: " + output;
    return nullptr;
  }

  if (!ParseDevices(config, "capture_devices", &options.captureDevices, error) ||
      !ParseDevices(config, "render_devices", &options.renderDevices, error))
    return nullptr;
  return MakeVirtualAudio(std::move(options));
}

// A number, all of the text.
bool ParseNumber(const std::string& text, double* value) {
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  // Empty text needs its own test, since strtod then leaves end on the terminator just as after a
  // full parse. isfinite turns away "inf", "nan" and overflows such as "1e999".
  return !text.empty() && end && *end == '\0' && std::isfinite(*value);
}

// Gives messages the form the header promises, such as "[audio] pace = slow: not realtime or
// fast".
std::string Problem(const std::string& key, const std::string& value, const std::string& why) {
  return std::string("[") + kSection + "] " + key + " = " + value + ": " + why;
}

// The value of key, when given, is one of the words.
bool OneOf(const IniFile& config, const char* key, std::initializer_list<const char*> words,
           std::string* problem) {
  auto value = config.Get(kSection, key);
  // An absent key passes, because the code that builds the back end has a default for it.
  if (!value) return true;
  std::string list;
  for (const char* word : words) {
    if (*value == word) return true;
    list += (list.empty() ? "" : " or ") + std::string(word);
  }
  *problem = Problem(key, *value, "not " + list);
  return false;
}

// The bounds of a numeric setting. high is always allowed, low only with lowIncluded; whole
// demands plain digits, and what completes the sentence "not ...".
struct Range {
  double low, high;
  bool lowIncluded;
  bool whole;
  const char* what;
};

// The value of key, when given, is a number in the range.
bool InRange(const IniFile& config, const char* key, const Range& range, std::string* problem) {
  auto value = config.Get(kSection, key);
  if (!value) return true;
  double number = 0;
  // Looks at the text rather than the number, so "5.0", "+5" and "1e3" do not count as whole.
  // Empty text gets through this test but is stopped by ParseNumber.
  const bool whole = value->find_first_not_of("0123456789") == std::string::npos;
  // For tone_hz, with low excluded, "0" fails while "0.1" and "20000" pass.
  if (!ParseNumber(*value, &number) || (range.whole && !whole) || number > range.high ||
      number < range.low || (!range.lowIncluded && number == range.low)) {
    *problem = Problem(key, *value, std::string("not ") + range.what);
    return false;
  }
  return true;
}

}  // namespace

// The checks run left to right and stop at the first failure, so *problem describes the first bad
// value in this order. Keys of the back end that is not chosen are checked too.
bool CheckAudioSettings(const IniFile& config, std::string* problem) {
  if (!OneOf(config, "backend", {"virtual", "alsa"}, problem) ||
      !OneOf(config, "pace", {"realtime", "fast"}, problem) ||
      !OneOf(config, "input", {"silence", "tone", "wav"}, problem) ||
      !OneOf(config, "output", {"discard", "wav"}, problem) ||
      !InRange(config, "tone_hz", {0, 20000, false, false, "a frequency above 0 up to 20000 Hz"},
               problem) ||
      !InRange(config, "tone_level", {0, 1, true, false, "a level from 0 to 1"}, problem) ||
      !InRange(config, "latency_ms",
               {1, 10000, true, true, "a whole number of milliseconds from 1 to 10000"}, problem))
    return false;
  if (auto loop = config.Get(kSection, "input_loop"); loop && !IniFile::ParseBool(*loop)) {
    *problem = Problem("input_loop", *loop, "not yes or no");
    return false;
  }
  for (const char* key : {"alsa_capture", "alsa_playback"}) {
    auto value = config.Get(kSection, key);
    if (value && SplitList(*value).empty()) {
      *problem = Problem(key, *value, "names no ALSA device");
      return false;
    }
  }
  // A key that is present but holds no items passes, as ParseDevices reads it as "any".
  for (const char* key : {"capture_devices", "render_devices"}) {
    auto value = config.Get(kSection, key);
    if (!value) continue;
    for (const std::string& item : SplitList(*value)) {
      VirtualDevice device;
      if (!ParseDevice(item, &device)) {
        *problem = Problem(key, *value, "'" + item + "' is not any, pcm8, pcm16 or a rate");
        return false;
      }
    }
  }
  // This rule spans several keys, so it comes after the single checks. It uses the same defaults
  // as MakeAudioSystem, and input matters only to the virtual back end.
  if (config.GetOr(kSection, "backend", "virtual") == "virtual" &&
      config.GetOr(kSection, "input", "silence") == "wav" &&
      config.GetOr(kSection, "input_file", "").empty()) {
    *problem = Problem("input", "wav", "needs input_file");
    return false;
  }
  return true;
}

std::unique_ptr<AudioSystem> MakeAudioSystem(const IniFile& config, const std::string& baseDir,
                                             std::string* error) {
  std::string ignored;
  // Callers may pass a null error; pointing it at a local spares the code below a test before each
  // write.
  if (!error) error = &ignored;
  std::string backend = config.GetOr(kSection, "backend", "virtual");
  if (backend == "virtual") return MakeVirtualFromConfig(config, baseDir, error);
  if (backend == "alsa") {
    AlsaAudioOptions options;
    // The capture name is taken whole, so a comma as in "hw:1,0" stays part of it. The playback
    // setting is a list, and its commas separate devices.
    options.capture = config.GetOr(kSection, "alsa_capture", "default");
    options.render = SplitList(config.GetOr(kSection, "alsa_playback", "default"));
    if (options.render.empty()) options.render.push_back("default");
    int latency = config.GetInt(kSection, "latency_ms", 200);
    // Tested before the cast, since a negative number would turn into a huge unsigned latency;
    // zero and below fall back to 200 ms.
    options.latencyMs = latency > 0 ? static_cast<unsigned>(latency) : 200;
    return MakeAlsaAudio(std::move(options));
  }
  *error = "device.ini: [audio] backend is virtual or alsa: " + backend;
  return nullptr;
}

}  // namespace plx
