// The recording file object: a WAV file with the fixed 44-byte PCM or 52-byte GSM 6.10
// header (common/wave_header.h), over a stream of the platform's file system.
//
// Used by one thread at a time: the record screen, or the worker of its current pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "common/wave_header.h"
#include "platform/context.h"
#include "platform/fs.h"

namespace plx {

class MessageBoxes;

class WaveFile {
 public:
  explicit WaveFile(const Platform& platform);
  WaveFile(FileSystem* fs, MessageBoxes* messageBoxes);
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
  // Opens an existing file for reading and writing and reads its first 44 bytes (52 for
  // GSM): the format fields from offsets 20 to 35 and the data size from offset 40,
  // whatever the layout. Fields beyond a shorter file stay zero. The stream stays after
  // the bytes read. False, without a message, when the file cannot be opened.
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
  // Measures the file (recorded in length()), leaves the stream at the data start and
  // returns the length; 0 without a stream.
  std::int64_t Length(bool isGsm);
  // Data bytes before the current position: position - 44 (52 for GSM), never below 0.
  std::int64_t DataPosition(bool isGsm) const;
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
  // Writes the header from offset 20 to the data start: PCM the 16 format bytes of
  // sampleRate/bitsPerSample, "data" and dataSize; GSM its fixed 20 format bytes, 4 zero
  // bytes, "data" and dataSize (sampleRate and bitsPerSample are not used). The stream
  // is left at the data start. False on a short write or without a stream.
  bool WriteHeaderTail(std::uint32_t sampleRate, std::uint16_t bitsPerSample, bool isGsm,
                       std::uint32_t dataSize);
  // Reads the data size field of the layout (offset 40, or 48 for GSM) into *dataSize;
  // false, leaving it alone, when the file is too short or has no stream.
  bool ReadDataSizeField(bool isGsm, std::uint32_t* dataSize);
  // Writes dataSize at offset 40 (48 for GSM), then the RIFF size at offset 4.
  bool PatchSizes(std::uint32_t dataSize, bool isGsm);

  bool IsOpen() const { return stream_ != nullptr; }
  // The length as last measured by Length().
  std::int64_t length() const { return length_; }
  // The format fields and the data size as the last Open() read them.
  const WaveFileFormat& format() const { return format_; }
  std::uint32_t dataSize() const { return dataSize_; }

 private:
  bool WriteAt(std::int64_t offset, const void* bytes, std::size_t length);
  void ReportInvalidFile();

  FileSystem* fs_;
  MessageBoxes* messageBoxes_;
  std::unique_ptr<FileStream> stream_;
  std::int64_t length_ = 0;
  WaveFileFormat format_;
  std::uint32_t dataSize_ = 0;
};

}  // namespace plx
