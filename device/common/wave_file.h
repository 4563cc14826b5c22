// The recording file object: a WAV file over a stream of the platform's file system. New
// recordings get the fixed 44-byte PCM or 52-byte GSM 6.10 header (common/wave_header.h);
// an existing file is read by its chunks (common/wave_layout.h), so that one from another
// program is found where its format and audio really are.
//
// Used by one thread at a time: the record screen, or the worker of its current pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/wave_header.h"
#include "common/wave_layout.h"
#include "platform/context.h"
#include "platform/fs.h"

namespace plx {

class MessageBoxes;

class WaveFile {
 public:
  explicit WaveFile(const Platform& platform);
  WaveFile(FileSystem& fs, MessageBoxes& messageBoxes);
  // Does not Close(): every owner closes the file itself, at the point its own steps say
  // (a pass that ends with the card gone must not touch the file again). A stream that an
  // owner forgot is still released with this object, so no handle outlives it.
  ~WaveFile();
  WaveFile(const WaveFile&) = delete;
  WaveFile& operator=(const WaveFile&) = delete;

  // Creates or truncates path for reading and writing and writes the 20-byte preamble;
  // the stream stays open at offset 20. False, without a message, when the file cannot
  // be created or the preamble not written. With onlyNew an existing file is never
  // touched: the creation fails (kErrorFileExists) however close another program's was.
  bool Create(const std::u16string& path, bool isGsm, bool onlyNew = false);
  // Opens an existing file for reading and writing and reads its layout: the format
  // fields of its "fmt " chunk and the size of its "data" chunk, wherever they are
  // (zero when the file has none). The stream is left at the data start. isGsm gives the
  // data start of a file without a data chunk. False, without a message, when the file
  // cannot be opened.
  bool Open(const std::u16string& path, bool isGsm);
  // Close() then Open(); a failure shows "Error" / "File I/OError ".
  bool Reopen(const std::u16string& path, bool isGsm);
  // Closes the stream if one is open. Always true.
  bool Close();

  // Up to length bytes at the current position; the bytes moved. Without a stream they
  // show "Invalid File" / "!Error" and return 0.
  std::size_t Read(void* buffer, std::size_t length);
  std::size_t Write(const void* buffer, std::size_t length);
  // Repositions the stream; false (and nothing happens) without one.
  bool Seek(std::int64_t offset, SeekOrigin origin);
  // Measures the file (recorded in length()) and reads its layout again, leaves the
  // stream at the data start and returns the length; 0 without a stream.
  std::int64_t Length(bool isGsm);
  // Data bytes before the current position: position - the data start, never below 0.
  std::int64_t DataPosition(bool isGsm) const;
  // Where the audio begins: the data chunk's, or for a file without one the fixed
  // layout's 44 (52 for GSM).
  std::int64_t DataStart(bool isGsm) const;
  // The stream's position, written bytes it holds back included; -1 without a stream.
  std::int64_t Position() const;
  // Lets the stream hand written data on in pieces of up to `bytes`; every call but Write
  // hands them on first (FileStream::HoldBackWrites). Closing the stream ends it.
  void HoldBackWrites(std::size_t bytes);
  // Hands held-back data on; false without a stream or when the storage refused some.
  bool Flush();
  // Lets the stream read up to `bytes` at a time and serve smaller reads from them
  // (FileStream::ReadAhead). Closing the stream ends it.
  void ReadAhead(std::size_t bytes);

  // Header helpers for the recording engine. Each positions the stream itself.
  //
  // Writes a new recording's header from offset 20 to the data start: PCM the 16 format
  // bytes of sampleRate/bitsPerSample, "data" and dataSize; GSM its fixed 20 format bytes,
  // 4 zero bytes, "data" and dataSize (sampleRate and bitsPerSample are not used). The
  // layout is then the fixed one. The stream is left at the data start. False on a short
  // write or without a stream.
  bool WriteHeaderTail(std::uint32_t sampleRate, std::uint16_t bitsPerSample, bool isGsm,
                       std::uint32_t dataSize);
  // Writes the sizes for a data chunk of dataSize bytes where the layout holds them
  // (SizeFieldsFor): the data size, a "fact" chunk's sample count, the RIFF size. Without
  // a data chunk, at the fixed layout's offsets 40 (48 for GSM) and 4.
  bool PatchSizes(std::uint32_t dataSize, bool isGsm);

  bool IsOpen() const { return stream_ != nullptr; }
  // The length as last measured by Length().
  std::int64_t length() const { return length_; }
  // The layout, the format fields and the data chunk's size field as the last Open() or
  // Length() read them (or WriteHeaderTail() wrote them).
  const WaveLayout& layout() const { return layout_; }
  const WaveFileFormat& format() const { return layout_.format; }
  std::uint32_t dataSize() const { return layout_.declaredDataSize; }

 private:
  bool WriteAt(std::int64_t offset, const void* bytes, std::size_t length);
  void ReportInvalidFile();

  FileSystem* fs_;
  MessageBoxes* messageBoxes_;
  std::unique_ptr<FileStream> stream_;
  std::int64_t length_ = 0;
  WaveLayout layout_;
};

}  // namespace plx
