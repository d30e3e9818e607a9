/*
 * Joins bitmap files of one size into an AVI or MP4 film with FFmpeg, and reads and writes those
 * bitmaps itself. Write leads the way: it checks the list, removes an earlier film, has
 * CheckFrames read the bitmap headers, settles the compressor and hands over to Save, which
 * encodes frame by frame. Save reports trouble as a result code that Write turns into a message
 * box, while the checks before it throw. FFmpeg's function table can be absent, so FFmpeg() has to
 * be tested before Lib() is used.
 */
#include "ui/views/AviWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "core/MessageBoxes.h"
#include "core/Translate.h"
#include "runtime/AsciiText.h"
#include "runtime/Format.h"
#include "ui/views/FFmpegLibraries.h"

namespace qvx {

namespace avi_writer {

namespace fs = std::filesystem;

// FFmpeg's functions; only called once FFmpeg() has answered them.
const ffmpeg_libraries::TFFmpeg& Lib() { return *ffmpeg_libraries::FFmpeg(); }

// The encoders offered, in the order of the list, with their four-character codes.
struct TKnownEncoder {
  // The name FFmpeg finds the encoder by.
  const char* Encoder;
  // Written by Save as the stream's codec tag in an AVI; kUncompressedHandler only marks raw
  // frames and is not written.
  const char* Handler;
};
// An entry here is only a candidate: InstalledAviCompressors leaves out those that FFmpeg lacks or
// that fail a trial opening.
constexpr TKnownEncoder kKnownEncoders[] = {
    {"rawvideo", kUncompressedHandler}, {"mjpeg", "MJPG"}, {"mpeg4", "FMP4"}, {"ffv1", "FFV1"}};

// These deleters let Save and OpenEncoder return early at any point without leaking. FFmpeg's free
// functions want the address of the pointer so they can clear it; here that is just the
// parameter's own copy.
struct TCodecContextFree {
  void operator()(AVCodecContext* AContext) const { Lib().avcodec_free_context(&AContext); }
};
struct TFrameFree {
  void operator()(AVFrame* AFrame) const { Lib().av_frame_free(&AFrame); }
};
struct TPacketFree {
  void operator()(AVPacket* APacket) const { Lib().av_packet_free(&APacket); }
};
struct TSwsFree {
  void operator()(SwsContext* AContext) const { Lib().sws_freeContext(AContext); }
};
using TCodecContext = std::unique_ptr<AVCodecContext, TCodecContextFree>;
using TFrame = std::unique_ptr<AVFrame, TFrameFree>;
using TPacket = std::unique_ptr<AVPacket, TPacketFree>;
using TSws = std::unique_ptr<SwsContext, TSwsFree>;

// The output context with its file; closes both.
struct TOutput {
  // A raw pointer, because FFmpeg fills it in through its address.
  AVFormatContext* Context = nullptr;
  // Set only after avio_open has succeeded, so that a file never opened is not closed.
  bool Opened = false;
  ~TOutput() {
    if (!Context) return;
    // The file handle hangs on the context, so it is closed before the context is freed.
    if (Opened) Lib().avio_closep(&Context->pb);
    Lib().avformat_free_context(Context);
  }
};

void QuietLibraries() {
  // The level is global to the library; the static's initialiser sets it once, even with several
  // threads arriving together.
  static const bool quiet = [] {
    Lib().av_log_set_level(AV_LOG_ERROR);
    return true;
  }();
  (void)quiet;
}

// The pixel format the encoder gets: BGR as it comes when it takes it, else its first.
AVPixelFormat PixelFormatFor(const AVCodec& ACodec) {
  // No list means that the encoder names no formats; BGR is then tried and avcodec_open2 has the
  // last word.
  if (!ACodec.pix_fmts) return AV_PIX_FMT_BGR24;
  for (const AVPixelFormat* f = ACodec.pix_fmts; *f != AV_PIX_FMT_NONE; ++f)
    if (*f == AV_PIX_FMT_BGR24) return *f;
  // Save's converters bring the BGR frames into this format.
  return ACodec.pix_fmts[0];
}

// An encoder of the compressor opened for frames of the size, or none.
TCodecContext OpenEncoder(const TAviCompressor& ACompressor, std::int32_t AWidth, std::int32_t AHeight,
                          std::uint32_t AFrameTime, bool AGlobalHeader) {
  // Has to stand first, since QuietLibraries already calls into the table.
  if (!ffmpeg_libraries::FFmpeg()) return nullptr;
  QuietLibraries();
  const AVCodec* codec = Lib().avcodec_find_encoder_by_name(ACompressor.Encoder.c_str());
  if (!codec || AWidth <= 0 || AHeight <= 0) return nullptr;
  TCodecContext context(Lib().avcodec_alloc_context3(codec));
  if (!context) return nullptr;
  context->width = AWidth;
  context->height = AHeight;
  context->pix_fmt = PixelFormatFor(*codec);
  // One tick lasts one frame: 33 ms gives 33/1000 s, and the frame rate is its inverse, about 30.3
  // per second. The lower bound of 1 keeps that inverse from having a zero denominator.
  context->time_base = AVRational{static_cast<int>(std::max<std::uint32_t>(AFrameTime, 1)), 1000};
  context->framerate = av_inv_q(context->time_base);
  // Every frame a key frame, as the frames were added.
  context->gop_size = 0;
  context->max_b_frames = 0;
  if (ACompressor.Encoder == "mjpeg" || ACompressor.Encoder == "mpeg4") {
    // A fixed quality in place of a bit rate (the middle of the scale).
    context->flags |= AV_CODEC_FLAG_QSCALE;
    // The field counts in FFmpeg's lambda units, so quantiser 3 is scaled by FF_QP2LAMBDA.
    context->global_quality = FF_QP2LAMBDA * 3;
  }
  // Some containers, MP4 among them, keep the codec's headers once in the file header instead of
  // in the stream. The encoder must know this before it is opened.
  if (AGlobalHeader) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // Frames (or slices) compressed side by side where the encoder can.
  context->thread_count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  // With frame threads the encoder hands out packets later than it takes frames, which is why Save
  // drains repeatedly and flushes at the end.
  context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
  if (Lib().avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
  return context;
}

// Built byte by byte, so it needs neither alignment nor a little-endian machine; the casts keep
// the shift by 24 out of the sign bit of an int.
std::uint32_t LittleEndian32(const std::uint8_t* AData) {
  return static_cast<std::uint32_t>(AData[0]) | static_cast<std::uint32_t>(AData[1]) << 8 |
         static_cast<std::uint32_t>(AData[2]) << 16 | static_cast<std::uint32_t>(AData[3]) << 24;
}
std::uint16_t LittleEndian16(const std::uint8_t* AData) { return static_cast<std::uint16_t>(AData[0] | AData[1] << 8); }
void PutLittleEndian32(std::vector<std::uint8_t>& AOut, std::uint32_t AValue) {
  for (int i = 0; i < 4; ++i) AOut.push_back(static_cast<std::uint8_t>(AValue >> (8 * i)));
}
void PutLittleEndian16(std::vector<std::uint8_t>& AOut, std::uint16_t AValue) {
  AOut.push_back(static_cast<std::uint8_t>(AValue));
  AOut.push_back(static_cast<std::uint8_t>(AValue >> 8));
}

[[noreturn]] void InvalidBitmap() { throw EAviWriter(TranslateText("Invalid bitmap")); }

// Removes a file, ignoring a missing one.
void RemoveFile(const std::string& AFileName) {
  // The error_code form does not throw on a failed removal. This matters because Cleanup runs from
  // a destructor, where an escaping exception would end the program.
  std::error_code error;
  fs::remove(fs::path(AFileName), error);
}

}  // namespace avi_writer

std::vector<TAviCompressor> InstalledAviCompressors() {
  std::vector<TAviCompressor> result;
  // Without FFmpeg's libraries there is no compressor to offer.
  if (!ffmpeg_libraries::FFmpeg()) return result;
  for (const avi_writer::TKnownEncoder& known : avi_writer::kKnownEncoders) {
    const AVCodec* codec = avi_writer::Lib().avcodec_find_encoder_by_name(known.Encoder);
    if (!codec) continue;
    // The list shows FFmpeg's long name, or the short one where it has none.
    TAviCompressor compressor{codec->long_name ? codec->long_name : codec->name, known.Encoder, known.Handler};
    // Being found is not enough: an encoder that cannot be opened for a small 320 x 200 frame is
    // not offered.
    if (AviCompressorAccepts(compressor, 320, 200)) result.push_back(std::move(compressor));
  }
  return result;
}

bool AviCompressorAccepts(const TAviCompressor& ACompressor, std::int32_t AWidth, std::int32_t AHeight) {
  // Opens an encoder at one frame per second and frees it at once. The answer is also false for an
  // empty size or without FFmpeg.
  return avi_writer::OpenEncoder(ACompressor, AWidth, AHeight, 1000, false) != nullptr;
}

// The texts come back untranslated, and Write translates them. An empty text tells Write to show
// no box.
std::string AviResultMessage(std::uint32_t AResult) {
  using namespace avi_result;
  switch (AResult) {
    case kOk:
    case kMemory: return {};
    case kUnsupported: return "Error, unsupported format!";
    case kBadFormat: return "Error, bad format!";
    case kInternal: return "Error internal!";
    case kBadFlags: return "Error bad flags!";
    case kBadParam: return "Error bad params!";
    case kBadSize: return "Error bad size!";
    case kBadHandle: return "Error bad handle!";
    case kFileRead: return "Error reading files!";
    case kFileWrite: return "Error writing files!";
    case kFileOpen: return "Error opening files!";
    case kCompressor: return "Error in compressor!";
    case kNoCompressor: return "Error no compressor!";
    case kReadOnly: return "Error read-only files!";
    case kNoData: return "Error no data!";
    case kBufferTooSmall: return "Error buffer too small!";
    case kCantCompress: return "Error cannot compress!";
    case kUserAbort: return "Error user abort!";
    case kError: return "Error generic!";
    default: return "Avi error number: " + std::to_string(AResult);
  }
}

void SaveBitmapFile(const std::string& AFileName, std::int32_t AWidth, std::int32_t AHeight,
                    const std::int32_t* APixels) {
  if (AWidth <= 0 || AHeight <= 0) throw EAviWriter(TranslateText("Invalid bitmap"));
  // Bitmap rows are padded to multiples of 4 bytes: width 5 needs 15 bytes, (120 + 31) / 32 = 4
  // words, so 16 bytes and one of padding.
  const std::uint32_t rowBytes = ((static_cast<std::uint32_t>(AWidth) * 24 + 31) / 32) * 4;
  const std::uint32_t imageSize = rowBytes * static_cast<std::uint32_t>(AHeight);
  std::vector<std::uint8_t> out;
  // 54 is the 14-byte file header plus the 40-byte info header, and so also the offset of the
  // pixels written below.
  out.reserve(54 + imageSize);
  out.push_back('B');
  out.push_back('M');
  avi_writer::PutLittleEndian32(out, 54 + imageSize);
  avi_writer::PutLittleEndian32(out, 0);
  avi_writer::PutLittleEndian32(out, 54);
  // BITMAPINFOHEADER: size 40, the size, 1 plane, 24 bits, BI_RGB, the image size, 72 dpi.
  avi_writer::PutLittleEndian32(out, 40);
  avi_writer::PutLittleEndian32(out, static_cast<std::uint32_t>(AWidth));
  avi_writer::PutLittleEndian32(out, static_cast<std::uint32_t>(AHeight));
  avi_writer::PutLittleEndian16(out, 1);
  avi_writer::PutLittleEndian16(out, 24);
  avi_writer::PutLittleEndian32(out, 0);
  avi_writer::PutLittleEndian32(out, imageSize);
  // Resolution is stored in pixels per metre, first across and then down.
  avi_writer::PutLittleEndian32(out, 2835);
  avi_writer::PutLittleEndian32(out, 2835);
  avi_writer::PutLittleEndian32(out, 0);
  avi_writer::PutLittleEndian32(out, 0);
  // Rows from the bottom; each colour 0x00BBGGRR goes out as blue, green, red.
  for (std::int32_t y = AHeight - 1; y >= 0; --y) {
    // APixels holds its rows from the top without padding, AWidth values each.
    const std::int32_t* row = APixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(AWidth);
    for (std::int32_t x = 0; x < AWidth; ++x) {
      const auto c = static_cast<std::uint32_t>(row[x]);
      out.push_back(static_cast<std::uint8_t>(c >> 16));
      out.push_back(static_cast<std::uint8_t>(c >> 8));
      out.push_back(static_cast<std::uint8_t>(c));
    }
    out.resize(out.size() + (rowBytes - static_cast<std::uint32_t>(AWidth) * 3), 0);
  }
  std::ofstream file(std::filesystem::path(AFileName), std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // Closing before the test forces buffered bytes out, so one check covers opening, writing and a
  // full disk. A partly written file is removed rather than left to be taken for a frame.
  file.close();
  if (!file) {
    avi_writer::RemoveFile(AFileName);
    throw EFCreateError(Format(TranslateText("Cannot create file \"%s\"."), {AFileName}));
  }
}

// For a buffer that holds the whole file.
TBitmap24 ReadBitmap(const std::uint8_t* AData, std::size_t ASize) { return ReadBitmap(AData, ASize, ASize, true); }

// AData holds the first ASize bytes of a file of AFileSize bytes. Without APixels the headers
// suffice and Pixels stays empty; with it the whole file must be at hand. The pixels come out top
// row first, three bytes each (blue, green, red) and without row padding, which is the layout
// Save's converters expect.
TBitmap24 ReadBitmap(const std::uint8_t* AData, std::size_t ASize, std::size_t AFileSize, bool APixels) {
  // The fields read below end at byte 33, well within these 54 bytes.
  if (ASize < 54 || AData[0] != 'B' || AData[1] != 'M') avi_writer::InvalidBitmap();
  const std::uint32_t offset = avi_writer::LittleEndian32(AData + 10);
  const std::uint32_t headerSize = avi_writer::LittleEndian32(AData + 14);
  if (headerSize == 0) throw EAviWriter(TranslateText("Failed to retrieve bitmap info"));
  // Only the first 40 bytes of the header are read: a longer one need not lie in the bytes at hand.
  if (headerSize < 40 || 14u + static_cast<std::uint64_t>(headerSize) > AFileSize) avi_writer::InvalidBitmap();
  const auto width = static_cast<std::int32_t>(avi_writer::LittleEndian32(AData + 18));
  const auto height = static_cast<std::int32_t>(avi_writer::LittleEndian32(AData + 22));
  const std::uint16_t planes = avi_writer::LittleEndian16(AData + 26);
  const std::uint16_t bits = avi_writer::LittleEndian16(AData + 28);
  const std::uint32_t compression = avi_writer::LittleEndian32(AData + 30);
  // Frames are at most 100000 pixels each way (the dialog's six digits).
  constexpr std::int32_t kLargest = 100000;
  // Only uncompressed 24 or 32 bit images pass. The size limits also keep the products below small
  // and the negation of the height defined.
  if (planes != 1 || (bits != 24 && bits != 32) || compression != 0 || width <= 0 || width > kLargest || height == 0 ||
      height < -kLargest || height > kLargest)
    avi_writer::InvalidBitmap();
  // A negative height marks rows stored from the top: -200 means 200 rows, first row first.
  const bool topDown = height < 0;
  const auto rows = static_cast<std::size_t>(topDown ? -static_cast<std::int64_t>(height) : height);
  const std::size_t columns = static_cast<std::size_t>(width);
  const std::size_t bytesPerPixel = bits / 8;
  const std::size_t rowBytes = ((columns * bits + 31) / 32) * 4;
  // Dividing the remaining bytes avoids an overflowing product. Width 5 and 10 rows need 160 bytes
  // after the offset: 160 / 16 = 10 passes, 159 / 16 = 9 does not. The offset is compared with the
  // file size first, so the subtraction cannot wrap.
  if (offset < 14u + headerSize || offset > AFileSize || (AFileSize - offset) / rowBytes < rows)
    avi_writer::InvalidBitmap();
  TBitmap24 result;
  result.Width = width;
  result.Height = static_cast<std::int32_t>(rows);
  if (!APixels) return result;
  if (ASize != AFileSize) avi_writer::InvalidBitmap();
  result.Pixels.resize(columns * rows * 3);
  for (std::size_t y = 0; y < rows; ++y) {
    // In a bottom-up file of 4 rows, target row 0 is read from stored row 3.
    const std::uint8_t* source = AData + offset + (topDown ? y : rows - 1 - y) * rowBytes;
    std::uint8_t* target = result.Pixels.data() + y * columns * 3;
    if (bytesPerPixel == 3) {
      std::memcpy(target, source, columns * 3);
    } else {
      // The fourth byte of a 32-bit pixel is dropped.
      for (std::size_t x = 0; x < columns; ++x) std::memcpy(target + 3 * x, source + 4 * x, 3);
    }
  }
  return result;
}

TBitmap24 LoadBitmapFile(const std::string& AFileName, bool APixels) {
  std::ifstream file(std::filesystem::path(AFileName), std::ios::binary);
  if (!file) avi_writer::InvalidBitmap();
  if (!APixels) {
    // The headers only, checked against the file's size.
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(AFileName), error);
    if (error) avi_writer::InvalidBitmap();
    // Zeroed and longer than the 54 bytes needed; a shorter file shows in gcount and is turned
    // down by ReadBitmap.
    std::uint8_t head[256] = {};
    file.read(reinterpret_cast<char*>(head), sizeof head);
    return ReadBitmap(head, static_cast<std::size_t>(file.gcount()), static_cast<std::size_t>(size), false);
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return ReadBitmap(bytes.data(), bytes.size());
}

TAviWriter::TAviWriter() = default;

void TAviWriter::SetWavFileName(const std::string& AValue) {
  // A name that compares as the same text returns before the check and keeps the earlier spelling.
  if (SameTextAscii(AValue, FWavFileName)) return;
  if (!EndsTextAscii(".wav", AValue))
    throw EAviWriter(TranslateText("WavFileName must name a file with the .wav extension"));
  FWavFileName = AValue;
}

void TAviWriter::Write() {
  // Runs Cleanup on every way out of Write: success, a cancelled choice or an exception. With
  // FDeleteFiles set, the frames are gone afterwards in each case.
  struct TCleanup {
    TAviWriter& Writer;
    ~TCleanup() { Writer.Cleanup(); }
  } cleanup{*this};
  if (FBitmapNames.empty()) throw EAviWriter(TranslateText("No bitmaps on the Bitmaps list"));
  // The files are looked for before the earlier film is removed, so a missing frame leaves that
  // film in place.
  for (const std::string& name : FBitmapNames) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(name), error))
      throw EAviWriter(Format(TranslateText("Bitmap [%s] not found!"), {name}));
  }
  {
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::path(FFileName), error))
      std::filesystem::remove(std::filesystem::path(FFileName), error);
  }
  // Comes before the choice of compressor, so the user is not asked about a film whose frames do
  // not fit.
  CheckFrames();
  // A local copy: a compressor picked in the chooser is not kept, and the next Write asks again.
  std::optional<TAviCompressor> compressor = FCompressor;
  if (!compressor) {
    if (FChooser) compressor = FChooser();
    // A cancelled choice saves nothing and says nothing.
    if (!compressor) return;
  }
  FLastResult = Save(*compressor);
  // Covers an abort by the user as well. Save has returned and so closed its file, which lets the
  // partial film be deleted.
  if (FLastResult != avi_result::kOk) avi_writer::RemoveFile(FFileName);
  const std::string message = AviResultMessage(FLastResult);
  if (!message.empty())
    ShowErrorMessage(TranslateText(message) + "\n" + TranslateText("Please try another codec."),
                     TranslateText("Error"));
}

// Reads only the headers, so a wrong size shows up before any encoding starts.
void TAviWriter::CheckFrames() {
  const std::size_t count = FBitmapNames.size();
  for (std::size_t i = 0; i < count; ++i) {
    const TBitmap24 frame = LoadBitmapFile(FBitmapNames[i], false);
    if (frame.Width != FWidth || frame.Height != FHeight) {
      char code[16];
      std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(avi_result::kBadSize));
      throw EAviWriter(TranslateText("Failed to add frame to AVI. Err=") + code);
    }
    if (FOnCreating) {
      bool proceed = true;
      // The percentage counts finished frames: four frames report 0, 25, 50 and 75. A handler that
      // clears proceed ends Write through EAbort.
      FOnCreating(*this, static_cast<std::int32_t>(i * 100 / count), proceed);
      if (!proceed) throw EAbort("");
    }
  }
}

std::uint32_t TAviWriter::Save(const TAviCompressor& ACompressor) {
  using namespace avi_result;
  using avi_writer::Lib;
  // Without FFmpeg's libraries no compressor can make the film.
  if (!ffmpeg_libraries::FFmpeg()) return kNoCompressor;
  avi_writer::QuietLibraries();
  const bool mp4 = EndsTextAscii(".mp4", FFileName);
  // Declared before the encoder so that it is destroyed after it.
  avi_writer::TOutput output;
  // A name ending in ".mp4" selects that container; any other is written as AVI.
  if (Lib().avformat_alloc_output_context2(&output.Context, nullptr, mp4 ? "mp4" : "avi", FFileName.c_str()) < 0 ||
      !output.Context)
    return kMemory;
  const bool globalHeader = (output.Context->oformat->flags & AVFMT_GLOBALHEADER) != 0;
  avi_writer::TCodecContext encoder = avi_writer::OpenEncoder(ACompressor, FWidth, FHeight, FFrameTime, globalHeader);
  if (!encoder) return kCantCompress;
  AVStream* stream = Lib().avformat_new_stream(output.Context, nullptr);
  if (!stream) return kMemory;
  stream->time_base = encoder->time_base;
  stream->avg_frame_rate = encoder->framerate;
  stream->r_frame_rate = encoder->framerate;
  if (Lib().avcodec_parameters_from_context(stream->codecpar, encoder.get()) < 0) return kInternal;
  // MKTAG puts the first character in the lowest byte, so "MJPG" reads in that order in the file.
  // Raw frames and MP4 keep the tag that FFmpeg chooses.
  if (ACompressor.Handler.size() == 4 && ACompressor.Handler != kUncompressedHandler && !mp4)
    stream->codecpar->codec_tag =
        MKTAG(ACompressor.Handler[0], ACompressor.Handler[1], ACompressor.Handler[2], ACompressor.Handler[3]);
  if (Lib().avio_open(&output.Context->pb, FFileName.c_str(), AVIO_FLAG_WRITE) < 0) return kFileOpen;
  output.Opened = true;
  if (Lib().avformat_write_header(output.Context, nullptr) < 0) return kBadFormat;

  avi_writer::TFrame frame(Lib().av_frame_alloc());
  avi_writer::TPacket packet(Lib().av_packet_alloc());
  if (!frame || !packet) return kMemory;
  // Format and size must be set before the buffer is requested, as they determine its layout.
  frame->format = encoder->pix_fmt;
  frame->width = FWidth;
  frame->height = FHeight;
  if (Lib().av_frame_get_buffer(frame.get(), 0) < 0) return kMemory;
  // The frames are converted in bands side by side, each band with a converter of its own
  // (bands of whole chroma rows, so that each converts as the whole frame would).
  const AVPixFmtDescriptor* descriptor = Lib().av_pix_fmt_desc_get(encoder->pix_fmt);
  if (!descriptor) return kUnsupported;
  // Image rows per chroma row: 2 for 4:2:0 formats, 1 where chroma is not reduced vertically.
  const int chromaRows = 1 << descriptor->log2_chroma_h;
  // The number of processors may be reported as 0, which becomes one band.
  const int bandCount = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  int bandHeight = (FHeight + bandCount - 1) / bandCount;
  // Rounded up to whole chroma rows: 1080 rows in 8 bands give 135, raised to 136 for 4:2:0, so
  // seven bands of 136 and a last one of 128.
  bandHeight = (bandHeight + chromaRows - 1) / chromaRows * chromaRows;
  struct TBand {
    int Top = 0;
    int Height = 0;
    // One per band, because a converter must not be used by two threads at once.
    avi_writer::TSws Convert;
  };
  std::vector<TBand> bands;
  for (int top = 0; top < FHeight; top += bandHeight) {
    TBand band;
    band.Top = top;
    band.Height = std::min(bandHeight, FHeight - top);
    // Source and target have the same size, so only the pixel format changes.
    band.Convert.reset(Lib().sws_getContext(FWidth, band.Height, AV_PIX_FMT_BGR24, FWidth, band.Height,
                                            encoder->pix_fmt, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!band.Convert) return kUnsupported;
    bands.push_back(std::move(band));
  }
  const int planes = Lib().av_pix_fmt_count_planes(encoder->pix_fmt);
  const auto convertBand = [&](const TBand& ABand, const std::uint8_t* APixels, AVFrame& AFrame) {
    const std::uint8_t* source[1] = {APixels + static_cast<std::size_t>(ABand.Top) * FWidth * 3};
    const int sourceStride[1] = {FWidth * 3};
    std::uint8_t* target[4] = {};
    for (int p = 0; p < planes && p < 4; ++p) {
      // Planes 1 and 2 hold chroma and may have fewer rows: a band starting at row 136 starts at
      // row 68 there in 4:2:0. The other planes have full height.
      const int rows = (p == 1 || p == 2) ? ABand.Top >> descriptor->log2_chroma_h : ABand.Top;
      target[p] = AFrame.data[p] + static_cast<std::ptrdiff_t>(rows) * AFrame.linesize[p];
    }
    Lib().sws_scale(ABand.Convert.get(), source, sourceStride, 0, ABand.Height, target, AFrame.linesize);
  };

  // Writes out whatever packets the encoder has ready. EAGAIN means that it wants another frame
  // first and EOF that flushing is complete; neither is an error.
  const auto drain = [&]() -> std::uint32_t {
    for (;;) {
      const int received = Lib().avcodec_receive_packet(encoder.get(), packet.get());
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return kOk;
      if (received < 0) return kCompressor;
      // The container may have picked its own time base when the header was written, so the times
      // are converted from the encoder's.
      Lib().av_packet_rescale_ts(packet.get(), encoder->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // The call takes over the packet's data and leaves it blank, so the same packet serves the
      // next round.
      if (Lib().av_interleaved_write_frame(output.Context, packet.get()) < 0) return kFileWrite;
    }
  };
  const std::size_t count = FBitmapNames.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (FOnSaving) {
      bool proceed = true;
      FOnSaving(*this, static_cast<std::int32_t>(i * 100 / count), proceed);
      if (!proceed) return kUserAbort;
    }
    TBitmap24 bitmap;
    try {
      bitmap = LoadBitmapFile(FBitmapNames[i]);
    } catch (const Exception&) {
      return kFileRead;
    }
    // Checked again because the bands are laid out for FWidth x FHeight; a smaller bitmap would be
    // read past its end.
    if (bitmap.Width != FWidth || bitmap.Height != FHeight) return kBadSize;
    // The encoder may still refer to the previous frame's buffer. In that case the frame gets a
    // new one instead of overwriting it.
    if (Lib().av_frame_make_writable(frame.get()) < 0) return kMemory;
    {
      std::vector<std::thread> workers;
      // The bands cover separate rows, so no lock is needed. The calling thread converts band 0
      // itself, and b is captured by value because the loop moves on. The joins must come before
      // the frame is sent and the bitmap goes away.
      for (std::size_t b = 1; b < bands.size(); ++b)
        workers.emplace_back([&, b] { convertBand(bands[b], bitmap.Pixels.data(), *frame); });
      convertBand(bands[0], bitmap.Pixels.data(), *frame);
      for (std::thread& worker : workers) worker.join();
    }
    // In ticks of one frame: frame 30 at 33 ms stands at 990 ms.
    frame->pts = static_cast<std::int64_t>(i);
    frame->key_frame = 1;
    frame->pict_type = AV_PICTURE_TYPE_I;
    if (Lib().avcodec_send_frame(encoder.get(), frame.get()) < 0) return kCompressor;
    // Emptied after each frame: an encoder with a full output would refuse the next one, which
    // counts as a failure above.
    if (const std::uint32_t result = drain(); result != kOk) return result;
  }
  // A null frame starts the flush, and the frames still held inside the encoder come out in the
  // drain that follows. Without it the film would lose its end.
  if (Lib().avcodec_send_frame(encoder.get(), nullptr) < 0) return kCompressor;
  if (const std::uint32_t result = drain(); result != kOk) return result;
  // Completes the container, such as its index and frame count.
  if (Lib().av_write_trailer(output.Context) < 0) return kFileWrite;
  if (FOnSaving) {
    bool proceed = true;
    // The film is finished at this point, so the handler's answer is not used.
    FOnSaving(*this, 100, proceed);
  }
  return kOk;
}

// The names stay on the list. Once their files are deleted, another Write with the same list
// throws at the first missing bitmap.
void TAviWriter::Cleanup() {
  if (!FDeleteFiles) return;
  for (const std::string& name : FBitmapNames) avi_writer::RemoveFile(name);
}

}  // namespace qvx
