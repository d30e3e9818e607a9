// Films written from bitmap files, read back through FFmpeg's libraries (frame
// count, size, rate, the first frame's pixels) and, where it is installed, by
// ffprobe as another program.
#include "ui/views/AviWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace avi_writer_test {

namespace fs = std::filesystem;

// What a film holds, as the demuxer and the decoder see it.
struct TFilmFacts {
  // The demuxer's own name. For AVI it is a single word, while the MP4 demuxer gives a
  // comma-separated list of names, so that test searches the text instead of comparing it.
  std::string Format;
  std::string Codec;
  int Width = 0;
  int Height = 0;
  AVRational TimeBase{0, 1};
  // Counts the packets read from the file, decoded or not. The films here are taken to hold one
  // frame per packet.
  int Frames = 0;
  // Blue, green, red of the first frame's pixel (1, 2) when the film is raw BGR.
  std::vector<int> Pixel;
  // Luma and chroma near the bottom right of the first frame of a planar film.
  std::vector<int> Yuv;
};

// Opens the film without knowing how it was written and gathers its facts. A file that cannot be
// opened, or that holds no stream or more than one, comes back with the default facts (empty
// names, zero sizes, no frames), so the caller's expectations fail instead of the helper.
TFilmFacts ReadFilm(const std::string& AFileName) {
  TFilmFacts facts;
  AVFormatContext* input = nullptr;
  // On failure FFmpeg has already freed the context, so there is nothing to close on this early
  // return.
  if (avformat_open_input(&input, AFileName.c_str(), nullptr, nullptr) < 0) return facts;
  if (avformat_find_stream_info(input, nullptr) >= 0 && input->nb_streams == 1) {
    const AVStream* stream = input->streams[0];
    facts.Format = input->iformat->name;
    facts.Codec = avcodec_get_name(stream->codecpar->codec_id);
    facts.Width = stream->codecpar->width;
    facts.Height = stream->codecpar->height;
    facts.TimeBase = stream->time_base;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    // Without a decoder the pointer stays null: the packets are still counted and Pixel and Yuv
    // stay empty.
    AVCodecContext* decoding = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    const bool raw = stream->codecpar->codec_id == AV_CODEC_ID_RAWVIDEO;
    // A decoder that cannot be set up is freed, which also sets the pointer to null, so the checks
    // of decoding in the loop skip the pixels and leave the counting intact.
    if (decoding && (avcodec_parameters_to_context(decoding, stream->codecpar) < 0 ||
                     avcodec_open2(decoding, decoder, nullptr) < 0))
      avcodec_free_context(&decoding);
    // Ends at the first negative result, which FFmpeg gives at the end of the file and on a read
    // error alike; a damaged film therefore shows up as too few frames.
    while (av_read_frame(input, packet) >= 0) {
      // The first frame of a raw film decoded: pixel (1, 2) as blue, green, red.
      if (facts.Frames == 0 && raw && decoding && avcodec_send_packet(decoding, packet) >= 0 &&
          avcodec_receive_frame(decoding, frame) >= 0 && frame->format == AV_PIX_FMT_BGR24) {
        // Rows are stepped by linesize and not by 3 * Width, because a row may be padded and the
        // step may be negative for rows stored bottom up. Row 2 is two steps down, column 1 is
        // three bytes in.
        const std::uint8_t* p = frame->data[0] + 2 * frame->linesize[0] + 1 * 3;
        facts.Pixel = {p[0], p[1], p[2]};
      } else if (facts.Frames == 0 && !raw && decoding && avcodec_send_packet(decoding, packet) >= 0 &&
                 avcodec_receive_frame(decoding, frame) >= 0 && frame->data[1] && frame->data[2]) {
        // Planar luma and chroma: a pixel near the bottom right (the last band of the conversion).
        const int x = facts.Width - 2, y = facts.Height - 2;
        // Chroma planes have half the width. Their height is halved too, except in 4:2:2 where it
        // is full. For 64 × 48 the luma is read at (62, 46) and the chroma at (31, 23), or at (31,
        // 46) for 4:2:2.
        const int cx = x >> 1, cy = y >> (frame->format == AV_PIX_FMT_YUVJ422P ? 0 : 1);
        facts.Yuv = {frame->data[0][y * frame->linesize[0] + x], frame->data[1][cy * frame->linesize[1] + cx],
                     frame->data[2][cy * frame->linesize[2] + cx]};
      }
      ++facts.Frames;
      // The same packet is used for the next read, so its data must be released first or it would
      // leak.
      av_packet_unref(packet);
    }
    avcodec_free_context(&decoding);
    av_frame_free(&frame);
    av_packet_free(&packet);
  }
  avformat_close_input(&input);
  return facts;
}

class AviWriterTest : public ::testing::Test {
protected:
  // AFrames bitmaps of AWidth × AHeight; pixel (1, 2) of the first is 0x00302010 (red 0x10), the rest grey steps.
  void MakeFrames(int AFrames, int AWidth = 64, int AHeight = 48) {
    for (int i = 0; i < AFrames; ++i) {
      // Frame 0 is filled with 0x808080, frame 1 with 0x818181 and so on, so neighbouring frames
      // differ by one grey step.
      std::vector<std::int32_t> pixels(static_cast<std::size_t>(AWidth * AHeight), 0x00808080 + i * 0x00010101);
      // Index 2 * AWidth + 1 is 129 for a width of 64: the third row from the top, second pixel.
      // Sizes below 2 × 3 have no such pixel.
      if (i == 0) pixels[static_cast<std::size_t>(2 * AWidth + 1)] = 0x00302010;
      char name[32];
      // The number is hexadecimal with four digits, so frame 10 is frame0000_000A.bmp.
      std::snprintf(name, sizeof name, "/frame0000_%04X.bmp", i);
      // The names are appended. A test that calls MakeFrames again must clear Frames first, or the
      // same files are listed twice and the film gets too many frames.
      Frames.push_back(Folder.Folder() + name);
      SaveBitmapFile(Frames.back(), AWidth, AHeight, pixels.data());
    }
    Writer.BitmapNames() = Frames;
    Writer.SetWidth(AWidth);
    Writer.SetHeight(AHeight);
  }
  std::string Film(const char* AName = "film.avi") const { return Folder.Folder() + "/" + AName; }

public:
  // These members are public because the Prepare functions of the bad-list cases reach them
  // through an AviWriterTest&, which a derived test class may not do with protected ones. The
  // writer is declared after the prompts and the folder, so it is destroyed before them.
  test::ScopedPrompts Prompts;
  test::ScopedTempFolder Folder;
  TAviWriter Writer;
  std::vector<std::string> Frames;
};

TEST_F(AviWriterTest, EveryInstalledCompressorWritesAFilmOfTheFramesSizeAndRate) {
  const std::vector<TAviCompressor> compressors = InstalledAviCompressors();
  // Stops here on an empty list, since front() below needs an element.
  ASSERT_FALSE(compressors.empty());
  EXPECT_EQ(compressors.front().Handler, kUncompressedHandler) << "raw video comes first";
  // Where ffprobe does not start, the command gives a non-zero status and the checks by the second
  // program are left out without failing the test.
  const bool ffprobe = std::system("ffprobe -version > /dev/null 2>&1") == 0;
  for (const TAviCompressor& compressor : compressors) {
    SCOPED_TRACE(compressor.Description);
    // A new writer for each compressor, so no compressor or handler is carried over from the round
    // before. MakeFrames also fills the fixture's Writer, which is not used to write here.
    TAviWriter writer;
    MakeFrames(5);
    writer.BitmapNames() = Frames;
    writer.SetWidth(64);
    writer.SetHeight(48);
    writer.SetFrameTime(33);
    writer.SetCompressor(compressor);
    std::vector<int> creating;
    writer.SetOnCreating([&](TAviWriter&, std::int32_t APercent, bool&) { creating.push_back(APercent); });
    bool chooserAsked = false;
    // With a compressor already set the chooser must not be asked. If it were, its empty answer
    // would count as a cancel and no film would be written.
    writer.SetCompressorChooser([&] {
      chooserAsked = true;
      return std::optional<TAviCompressor>();
    });
    const std::string film = Film(("film_" + compressor.Encoder + ".avi").c_str());
    writer.SetFileName(film);
    writer.Write();
    EXPECT_EQ(writer.LastResult(), avi_result::kOk);
    EXPECT_FALSE(chooserAsked);
    // One call per frame with the share done before it: frame i of 5 reports i * 100 / 5, so 100
    // is not reported.
    EXPECT_EQ(creating, (std::vector<int>{0, 20, 40, 60, 80}));
    const TFilmFacts facts = ReadFilm(film);
    EXPECT_EQ(facts.Format, "avi");
    // Compares the codec's name with the encoder's, so a compressor in the installed list must use
    // an encoder that bears its codec's name.
    EXPECT_EQ(facts.Codec, compressor.Encoder);
    EXPECT_EQ(facts.Width, 64);
    EXPECT_EQ(facts.Height, 48);
    EXPECT_EQ(facts.TimeBase.num, 33);
    EXPECT_EQ(facts.TimeBase.den, 1000);
    EXPECT_EQ(facts.Frames, 5);
    // For these two the planar pixels must have been read. Other encoders may decode to a format
    // without three planes, and then the colour check below is skipped.
    if (compressor.Encoder == "mjpeg" || compressor.Encoder == "mpeg4") {
      EXPECT_EQ(facts.Yuv.size(), 3u);
    }
    // Grey 0x80 has a luma of 16 + 128 * 219 / 255, about 126, in limited range and 128 in full
    // range. The tolerance of 8 takes in both, and the small losses of compression.
    if (!facts.Yuv.empty()) {
      // Grey: middle luma, no colour (the bottom band converted like the top).
      EXPECT_NEAR(facts.Yuv[0], 126, 8);
      EXPECT_NEAR(facts.Yuv[1], 128, 4);
      EXPECT_NEAR(facts.Yuv[2], 128, 4);
    }
    // Exact bytes can be asked of uncompressed video alone; the other encoders may change them.
    if (compressor.Handler == kUncompressedHandler) {
      EXPECT_EQ(facts.Pixel, (std::vector<int>{0x30, 0x20, 0x10})) << "blue, green, red of the first frame";
    }
    if (ffprobe) {
      const std::string out = Folder.Folder() + "/probe.txt";
      // ffprobe prints the fields in its own order, not in the order asked for, which is why the
      // frame rate comes before the time base in the expected line. The p=0 drops the section name
      // from the front of the line.
      const std::string command =
          "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
          "stream=width,height,time_base,avg_frame_rate,nb_read_frames -of csv=p=0 '" +
          film + "' > '" + out + "'";
      ASSERT_EQ(std::system(command.c_str()), 0);
      std::ifstream in(out);
      std::string line;
      std::getline(in, line);
      // Width, height, frame rate (rate 1000 over scale 33), time base, frames.
      EXPECT_EQ(line, "64,48,1000/33,33/1000,5");
    }
    // The next round's MakeFrames appends to this list and writes the same bitmap files again.
    Frames.clear();
  }
  EXPECT_TRUE(Prompts.Service().Requests().empty());
}

TEST_F(AviWriterTest, ANameEndingInMp4WritesAnMp4Film) {
  MakeFrames(3);
  Writer.SetFrameTime(40);
  // Built by hand and not taken from the installed list, so this test needs FFmpeg's mpeg4 encoder
  // to be present.
  Writer.SetCompressor(TAviCompressor{"MPEG-4 part 2", "mpeg4", "FMP4"});
  Writer.SetFileName(Film("film.mp4"));
  Writer.Write();
  const TFilmFacts facts = ReadFilm(Film("film.mp4"));
  EXPECT_NE(facts.Format.find("mp4"), std::string::npos) << facts.Format;
  EXPECT_EQ(facts.Codec, "mpeg4");
  EXPECT_EQ(facts.Frames, 3);
}

TEST_F(AviWriterTest, ACancelledChooserWritesNothingAndTheBitmapsStayUnlessDeleted) {
  MakeFrames(2);
  Writer.SetFileName(Film());
  bool asked = false;
  // No compressor was set, so Write has to ask. The empty answer stands for Cancel and ends the
  // writing without a message.
  Writer.SetCompressorChooser([&] {
    asked = true;
    return std::optional<TAviCompressor>();
  });
  Writer.Write();
  EXPECT_TRUE(asked);
  EXPECT_FALSE(fs::exists(Film()));
  EXPECT_TRUE(Prompts.Service().Requests().empty());
  for (const std::string& frame : Frames) EXPECT_TRUE(fs::exists(frame));

  // The same writer is used again after the cancel, now with an answer. The bitmaps go once the
  // film is written, because deletion is switched on.
  Writer.SetCompressorChooser([] { return std::optional<TAviCompressor>(InstalledAviCompressors().front()); });
  Writer.SetDeleteFiles(true);
  Writer.Write();
  EXPECT_TRUE(fs::exists(Film()));
  for (const std::string& frame : Frames) EXPECT_FALSE(fs::exists(frame));
}

TEST_F(AviWriterTest, CancellingStopsWithoutAFilmAndSavingFailuresAreShownWithTheCodecAdvice) {
  MakeFrames(4);
  Writer.SetCompressor(InstalledAviCompressors().front());
  Writer.SetFileName(Film());
  // A film of that name before: replaced or gone.
  std::ofstream(Film()) << "old";
  // Four frames report 0, 25, 50 and 75, so the third call is the one that stops. Stopping in this
  // phase leaves Write by EAbort and shows no message.
  Writer.SetOnCreating([](TAviWriter&, std::int32_t APercent, bool& AContinue) { AContinue = APercent < 50; });
  EXPECT_THROW(Writer.Write(), EAbort);
  EXPECT_FALSE(fs::exists(Film()));
  EXPECT_TRUE(Prompts.Service().Requests().empty());

  Writer.SetOnCreating({});
  // Stopping while saving takes another way than stopping while creating: Write returns normally,
  // LastResult holds the user abort and the message is shown.
  Writer.SetOnSaving([](TAviWriter&, std::int32_t APercent, bool& AContinue) { AContinue = APercent < 50; });
  Writer.Write();
  EXPECT_EQ(Writer.LastResult(), avi_result::kUserAbort);
  EXPECT_FALSE(fs::exists(Film())) << "no partial film stays";
  ASSERT_EQ(Prompts.Service().Requests().size(), 1u);
  EXPECT_EQ(Prompts.Service().Requests()[0].Text, "Error user abort!\nPlease try another codec.");

  // A folder that does not exist.
  Writer.SetOnSaving({});
  Writer.SetFileName(Folder.Folder() + "/missing/film.avi");
  Writer.Write();
  EXPECT_EQ(Writer.LastResult(), avi_result::kFileOpen);
  EXPECT_EQ(Prompts.Service().Requests().back().Text, "Error opening files!\nPlease try another codec.");
}

TEST_F(AviWriterTest, BadFrameListsRaiseTheirMessages) {
  struct Case {
    const char* Name;
    // Runs after a complete valid setup and spoils one thing in it, so the message can come from
    // that change alone.
    std::function<void(AviWriterTest&)> Prepare;
    std::string Message;
  };
  const std::vector<Case> cases{
      {"no bitmaps", [](AviWriterTest& t) { t.Writer.BitmapNames().clear(); }, "No bitmaps on the Bitmaps list"},
      {"a missing bitmap", [](AviWriterTest& t) { t.Writer.BitmapNames().push_back(t.Folder.Folder() + "/gone.bmp"); },
       "Bitmap [" + Folder.Folder() + "/gone.bmp] not found!"},
      {"no bitmap",
       [](AviWriterTest& t) {
         // The text begins with BM, so a look at the signature alone would accept it; the rest of
         // the header has to be checked too.
         std::ofstream(t.Folder.Folder() + "/text.bmp") << "BM but not really a bitmap at all";
         t.Writer.BitmapNames().push_back(t.Folder.Folder() + "/text.bmp");
       },
       "Invalid bitmap"},
      {"another size", [](AviWriterTest& t) { t.Writer.SetWidth(32); }, "Failed to add frame to AVI. Err=8004406B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Frames.clear();
    // Sets the bitmap list, the width and the height anew, which undoes what the case before
    // changed.
    MakeFrames(2);
    Writer.SetCompressor(InstalledAviCompressors().front());
    Writer.SetFileName(Film());
    c.Prepare(*this);
    try {
      Writer.Write();
      ADD_FAILURE() << "no error";
    } catch (const EAviWriter& e) {
      EXPECT_EQ(std::string(e.what()), c.Message);
    }
    EXPECT_FALSE(fs::exists(Film()));
  }
  EXPECT_THROW(Writer.SetWavFileName("sound.mp3"), EAviWriter);
  // The ending is compared without regard to case, and the name is kept as it was given.
  Writer.SetWavFileName("Sound.WAV");
  EXPECT_EQ(Writer.WavFileName(), "Sound.WAV");
}

TEST(AviResultTest, EachResultHasItsMessage) {
  EXPECT_EQ(AviResultMessage(avi_result::kOk), "");
  // An empty text does not mean success: the memory result has none either, so callers must look
  // at the result itself.
  EXPECT_EQ(AviResultMessage(avi_result::kMemory), "");
  EXPECT_EQ(AviResultMessage(avi_result::kCantCompress), "Error cannot compress!");
  EXPECT_EQ(AviResultMessage(avi_result::kError), "Error generic!");
  // An unknown result is printed as an unsigned decimal number; read as signed, 0x80044001 would
  // come out negative.
  EXPECT_EQ(AviResultMessage(0x80044001u), "Avi error number: 2147762177");
}

TEST(BitmapFileTest, FramesReadBackWithTheirPixelsWhateverTheRowOrder) {
  test::ScopedTempFolder folder;
  // Red is in the lowest byte, so 0x000000FF reads back as the bytes 0, 0, 0xFF in blue, green,
  // red order.
  const std::vector<std::int32_t> pixels{0x000000FF, 0x0000FF00, 0x00FF0000, 0x00123456, 0x00ABCDEF, 0};
  SaveBitmapFile(folder.Folder() + "/a.bmp", 3, 2, pixels.data());
  const TBitmap24 read = LoadBitmapFile(folder.Folder() + "/a.bmp");
  ASSERT_EQ(read.Width, 3);
  ASSERT_EQ(read.Height, 2);
  // Blue, green, red per pixel, from the top.
  EXPECT_EQ(read.Pixels, (std::vector<std::uint8_t>{0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0x12, 0x34, 0x56, 0xAB, 0xCD,
                                                    0xEF, 0, 0, 0}));
  // Headers of 14 + 40 bytes, then two rows of 3 * 3 = 9 bytes, each padded to a multiple of four,
  // 12.
  EXPECT_EQ(fs::file_size(folder.Folder() + "/a.bmp"), 54u + 2 * 12);
  // A 32-bit top-down bitmap of one pixel.
  std::ifstream in(folder.Folder() + "/a.bmp", std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Keeps the two headers and drops the pixels; the fields below are then patched in place.
  bytes.resize(54);
  const auto put32 = [&](std::size_t AAt, std::uint32_t AValue) {
    for (int i = 0; i < 4; ++i) bytes[AAt + i] = static_cast<std::uint8_t>(AValue >> (8 * i));
  };
  put32(18, 1);
  // The height field as a signed number is -1: one row, stored from the top.
  put32(22, 0xFFFFFFFFu);
  bytes[28] = 32;
  bytes.insert(bytes.end(), {1, 2, 3, 4});
  const TBitmap24 one = ReadBitmap(bytes.data(), bytes.size());
  EXPECT_EQ(one.Pixels, (std::vector<std::uint8_t>{1, 2, 3}));
  // A header longer than the bytes the frame check reads (255 bytes): both readings agree.
  {
    std::vector<std::uint8_t> longHeader(bytes.begin(), bytes.begin() + 54);
    longHeader[14] = 255;
    // The pixels start at 14 + 255 = 269, or 0x010D, stored low byte first as 0x0D and 0x01.
    longHeader[10] = static_cast<std::uint8_t>((14 + 255) & 0xFF);
    longHeader[11] = static_cast<std::uint8_t>((14 + 255) >> 8);
    longHeader.resize(14 + 255, 0);
    longHeader.insert(longHeader.end(), {7, 8, 9, 0});
    EXPECT_EQ(ReadBitmap(longHeader.data(), longHeader.size()).Pixels, (std::vector<std::uint8_t>{7, 8, 9}));
    // Hands over the first 256 bytes with the full size of 273 beside them. The header runs to
    // byte 269, past what is given, and the width must still be read.
    EXPECT_EQ(ReadBitmap(longHeader.data(), 256, longHeader.size(), false).Width, 1);
  }
  // Damaged: too short, compressed, a header of size 0.
  EXPECT_THROW(ReadBitmap(bytes.data(), 57), EAviWriter);
  auto compressed = bytes;
  compressed[30] = 1;
  EXPECT_THROW(ReadBitmap(compressed.data(), compressed.size()), EAviWriter);
  // Changes bytes itself, so it has to come after the checks that need its valid header.
  put32(14, 0);
  try {
    ReadBitmap(bytes.data(), bytes.size());
    ADD_FAILURE();
  } catch (const EAviWriter& e) {
    EXPECT_EQ(std::string(e.what()), "Failed to retrieve bitmap info");
  }
}

}  // namespace avi_writer_test
}  // namespace qvx
