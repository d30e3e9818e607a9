// TAviWriter: makes a film from a list of bitmap files (24-bit BMP, one per
// frame, in order) through FFmpeg's libraries: an AVI file, or an MP4 file when
// the name ends in ".mp4".
//
// Writing first reads every frame, reporting OnCreating with i × 100 / count
// before frame i's successor (a handler clearing the continue flag stops with
// a silent EAbort), then saves the film, reporting OnSaving per frame; there a
// cleared flag ends with "Error user abort!". The stream's time base is
// FrameTime / 1000 s (scale FrameTime, rate 1000).
//
// The compressors are the encoders of FFmpeg among raw video (handler "IYUV",
// frames stored uncompressed as BGR), Motion JPEG, MPEG-4 part 2 and FFV1 that
// take a 320 × 200 frame. Without a compressor the chooser is asked (a
// cancelled chooser saves nothing and shows nothing).
//
// Failures before saving raise EAviWriter with their message; failures of the
// save itself are shown in an error box with "Please try another codec." and
// leave no partial film behind. With DeleteFiles the bitmap files are deleted
// afterwards in every case.
//
//   TAviWriter writer;
//   writer.SetFrameTime(33);
//   writer.BitmapNames() = {"frame0000.bmp", "frame0001.bmp"};
//   writer.SetFileName("film.avi");
//   writer.SetCompressor(InstalledAviCompressors().front());
//   writer.Write();
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(EAviWriter, Exception);

// An installed video compressor.
struct TAviCompressor {
  std::string Description;  // shown to the user
  std::string Encoder;      // FFmpeg's encoder name
  std::string Handler;      // the four-character code; "IYUV" stores frames uncompressed
  bool operator==(const TAviCompressor&) const = default;
};

inline constexpr const char* kUncompressedHandler = "IYUV";

// The compressors that take a 320 × 200 frame of 24 bits, in the order raw
// video, Motion JPEG, MPEG-4 part 2, FFV1 (those FFmpeg has).
std::vector<TAviCompressor> InstalledAviCompressors();
// Whether the compressor can compress a frame of that size.
bool AviCompressorAccepts(const TAviCompressor& ACompressor, std::int32_t AWidth, std::int32_t AHeight);

// The results of saving a film, with the codes of the system's video services.
namespace avi_result {
inline constexpr std::uint32_t kOk = 0;
inline constexpr std::uint32_t kBase = 0x80044000u;
inline constexpr std::uint32_t kUnsupported = kBase + 101;
inline constexpr std::uint32_t kBadFormat = kBase + 102;
inline constexpr std::uint32_t kMemory = kBase + 103;
inline constexpr std::uint32_t kInternal = kBase + 104;
inline constexpr std::uint32_t kBadFlags = kBase + 105;
inline constexpr std::uint32_t kBadParam = kBase + 106;
inline constexpr std::uint32_t kBadSize = kBase + 107;
inline constexpr std::uint32_t kBadHandle = kBase + 108;
inline constexpr std::uint32_t kFileRead = kBase + 109;
inline constexpr std::uint32_t kFileWrite = kBase + 110;
inline constexpr std::uint32_t kFileOpen = kBase + 111;
inline constexpr std::uint32_t kCompressor = kBase + 112;
inline constexpr std::uint32_t kNoCompressor = kBase + 113;
inline constexpr std::uint32_t kReadOnly = kBase + 114;
inline constexpr std::uint32_t kNoData = kBase + 115;
inline constexpr std::uint32_t kBufferTooSmall = kBase + 116;
inline constexpr std::uint32_t kCantCompress = kBase + 117;
inline constexpr std::uint32_t kUserAbort = kBase + 198;
inline constexpr std::uint32_t kError = kBase + 199;
}  // namespace avi_result

// The (untranslated) text shown for a save result; empty for success and lack of memory.
std::string AviResultMessage(std::uint32_t AResult);

// A 24-bit picture: rows from the top, 3 bytes per pixel in the order blue, green, red.
struct TBitmap24 {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::vector<std::uint8_t> Pixels;  // Width × Height × 3
};

// Writes APixels (Width × Height colours 0x00BBGGRR, rows from the top) as a
// 24-bit BMP file; EFCreateError when it cannot be written.
void SaveBitmapFile(const std::string& AFileName, std::int32_t AWidth, std::int32_t AHeight,
                    const std::int32_t* APixels);
// Reads a BMP of 24 or 32 bits per pixel without compression (rows bottom-up
// or top-down); EAviWriter "Invalid bitmap" for anything else or a damaged file.
TBitmap24 ReadBitmap(const std::uint8_t* AData, std::size_t ASize);
// The same over the first ASize of a file's AFileSize bytes; without APixels
// only the headers are read and checked (the result has no pixels).
TBitmap24 ReadBitmap(const std::uint8_t* AData, std::size_t ASize, std::size_t AFileSize, bool APixels);
TBitmap24 LoadBitmapFile(const std::string& AFileName, bool APixels = true);

class TAviWriter {
public:
  // Progress: the writer, a percentage and the continue flag a handler may clear.
  using TProgressEvent = std::function<void(TAviWriter& ASender, std::int32_t APercent, bool& AContinue)>;
  // Asked for a compressor when none is set; none: cancelled.
  using TCompressorChooser = std::function<std::optional<TAviCompressor>()>;

  TAviWriter();

  std::int32_t Width() const { return FWidth; }
  void SetWidth(std::int32_t AValue) { FWidth = AValue; }
  std::int32_t Height() const { return FHeight; }
  void SetHeight(std::int32_t AValue) { FHeight = AValue; }
  // Milliseconds per frame (1000 at first).
  std::uint32_t FrameTime() const { return FFrameTime; }
  void SetFrameTime(std::uint32_t AValue) { FFrameTime = AValue; }
  const std::string& FileName() const { return FFileName; }
  void SetFileName(std::string AValue) { FFileName = std::move(AValue); }
  const std::string& WavFileName() const { return FWavFileName; }
  // A name that differs (ignoring case) must end in ".wav": EAviWriter otherwise. Sound is not written.
  void SetWavFileName(const std::string& AValue);
  bool DeleteFiles() const { return FDeleteFiles; }
  void SetDeleteFiles(bool AValue) { FDeleteFiles = AValue; }
  const std::optional<TAviCompressor>& Compressor() const { return FCompressor; }
  void SetCompressor(std::optional<TAviCompressor> AValue) { FCompressor = std::move(AValue); }
  void SetCompressorChooser(TCompressorChooser AChooser) { FChooser = std::move(AChooser); }
  void SetOnCreating(TProgressEvent AEvent) { FOnCreating = std::move(AEvent); }
  void SetOnSaving(TProgressEvent AEvent) { FOnSaving = std::move(AEvent); }
  std::vector<std::string>& BitmapNames() { return FBitmapNames; }
  const std::vector<std::string>& BitmapNames() const { return FBitmapNames; }

  // Writes the film (see the head of the file).
  void Write();
  // The result of the last save (avi_result), kError before any.
  std::uint32_t LastResult() const { return FLastResult; }

private:
  void CheckFrames();
  std::uint32_t Save(const TAviCompressor& ACompressor);
  void Cleanup();

  std::int32_t FWidth = 0;
  std::int32_t FHeight = 0;
  std::uint32_t FFrameTime = 1000;
  std::string FFileName;
  std::string FWavFileName;
  bool FDeleteFiles = false;
  std::optional<TAviCompressor> FCompressor;
  TCompressorChooser FChooser;
  TProgressEvent FOnCreating;
  TProgressEvent FOnSaving;
  std::vector<std::string> FBitmapNames;
  std::uint32_t FLastResult = avi_result::kError;
};

}  // namespace qvx
