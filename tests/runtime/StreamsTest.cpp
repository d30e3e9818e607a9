#include "runtime/Streams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "runtime/Exceptions.h"
#include "tests/support/TestChecks.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;

namespace streams_test {

std::vector<std::uint8_t> content(TCustomMemoryStream& s) { return {s.Memory(), s.Memory() + s.Size()}; }

// A fresh folder per test, removed afterwards.
class FileStreams : public ::testing::Test {
protected:
  std::string path(const std::string& name) const { return (FFolder / name).string(); }
  static std::string readFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void writeFile(const std::string& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

  test::ScopedTempFolder FTemp;
  std::filesystem::path FFolder = FTemp.Folder();
};

}  // namespace streams_test

using streams_test::FileStreams;

TEST(Streams, TypedValuesAreLittleEndian) {
  TMemoryStream s;
  s.WriteInt32(0x01020304);
  s.WriteInt16(-2);
  s.WriteUInt64(0x1122334455667788ull);
  s.WriteDouble(1.0);
  EXPECT_EQ(streams_test::content(s),
            (std::vector<std::uint8_t>{4,    3,    2,    1, 0xFE, 0xFF, 0x88, 0x77, 0x66, 0x55, 0x44,
                                       0x33, 0x22, 0x11, 0, 0,    0,    0,    0,    0,    0xF0, 0x3F}));
  s.WriteDouble(-0.0);
  s.WriteDouble(std::numeric_limits<double>::quiet_NaN());
  s.SetPosition(0);
  EXPECT_EQ(s.ReadInt32(), 0x01020304);
  EXPECT_EQ(s.ReadInt16(), -2);
  EXPECT_EQ(s.ReadUInt64(), 0x1122334455667788ull);
  EXPECT_EQ(s.ReadDouble(), 1.0);
  EXPECT_TRUE(std::signbit(s.ReadDouble()));
  EXPECT_TRUE(std::isnan(s.ReadDouble()));
}

TEST(Streams, ShortReadsRaiseReadError) {
  TBytesStream s({1, 2, 3});
  char buffer[4];
  EXPECT_EQ(s.Read(buffer, 4), 3);  // Read itself reports what it got
  s.SetPosition(0);
  EXPECT_EQ(qvx::test::MessageRaisedBy<EReadError>([&] { s.ReadBuffer(buffer, 4); }), "Stream read error");
  s.SetPosition(1);
  EXPECT_THROW(s.ReadInt32(), EReadError);
  s.SetPosition(1);
  EXPECT_THROW(s.ReadExact(buffer, -1), EReadError);
  EXPECT_EQ(s.ReadUInt16(), 0x0302);
}

TEST(Streams, CorruptLengthsAreRefusedBeforeAllocating) {
  TBytesStream s({1, 2, 3, 4, 5, 6});
  s.SetPosition(2);
  EXPECT_EQ(s.ReadLengthChecked(4), 4);
  EXPECT_EQ(s.ReadLengthChecked(2, 2), 2);
  EXPECT_THROW(s.ReadLengthChecked(5), EReadError);
  EXPECT_THROW(s.ReadLengthChecked(3, 2), EReadError);
  EXPECT_THROW(s.ReadLengthChecked(-1), EReadError);
  EXPECT_THROW(s.ReadLengthChecked(std::numeric_limits<std::int64_t>::max(), 8), EReadError);
  // A terabyte would fail to allocate; the check refuses it first with the stream's own error.
  EXPECT_THROW(s.ReadBytes(std::int64_t{1} << 40), EReadError);
  EXPECT_EQ(s.Position(), 2);
  EXPECT_EQ(s.ReadBytes(4), (std::vector<std::uint8_t>{3, 4, 5, 6}));
}

TEST(Streams, MemoryStreamPositionsAndSize) {
  TMemoryStream s;
  s.SetPosition(3);
  s.WriteUInt8(9);  // writing past the end fills the gap with zeros
  EXPECT_EQ(streams_test::content(s), (std::vector<std::uint8_t>{0, 0, 0, 9}));
  EXPECT_EQ(s.Seek(-1, soEnd), 3);
  EXPECT_EQ(s.Seek(-2, soCurrent), 1);
  s.SetPosition(10);
  char c;
  EXPECT_EQ(s.Read(&c, 1), 0);
  s.SetPosition(-1);
  EXPECT_EQ(s.Read(&c, 1), 0);
  EXPECT_THROW(s.WriteUInt8(1), EWriteError);

  s.SetPosition(1);
  s.SetSize(8);  // growing keeps the position
  EXPECT_EQ(s.Position(), 1);
  s.SetSize(0);  // shrinking below it moves it to the end
  EXPECT_EQ(s.Position(), 0);
  EXPECT_THROW(s.SetSize(std::numeric_limits<std::int64_t>::max()), EStreamError);
  EXPECT_EQ(s.Size(), 0);
}

TEST(Streams, CopyFromCopiesCountOrWholeSource) {
  TBytesStream source({1, 2, 3, 4, 5});
  TMemoryStream target;
  source.SetPosition(5);
  EXPECT_EQ(target.CopyFrom(source, 0), 5);  // 0: the whole source, from its start
  source.SetPosition(1);
  EXPECT_EQ(target.CopyFrom(source, 2), 2);  // a count: from the source's position
  EXPECT_EQ(streams_test::content(target), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 2, 3}));
  source.SetPosition(3);
  EXPECT_THROW(target.CopyFrom(source, 3), EReadError);
}

TEST(Streams, BytesAndViewStreams) {
  TBytesStream bytes({7, 8, 9});
  EXPECT_EQ(bytes.Position(), 0);
  EXPECT_EQ(bytes.ReadUInt8(), 7);
  bytes.Seek(0, soEnd);
  bytes.WriteUInt8(10);
  EXPECT_EQ(bytes.Bytes(), (std::vector<std::uint8_t>{7, 8, 9, 10}));
  EXPECT_EQ(bytes.TakeBytes().size(), 4u);
  EXPECT_EQ(bytes.Size(), 0);

  const std::uint8_t data[] = {1, 0, 0, 0};
  TMemoryViewStream view(data, sizeof data);
  EXPECT_EQ(view.ReadInt32(), 1);
  view.SetPosition(0);
  EXPECT_EQ(qvx::test::MessageRaisedBy<EWriteError>([&] { view.WriteUInt8(5); }), "Stream write error");
  EXPECT_THROW(view.SetSize(0), EWriteError);
  EXPECT_EQ(data[0], 1);
}

TEST_F(FileStreams, FileStreamWritesReadsAndResizes) {
  const auto name = path("data.bin");
  {
    TFileStream f(name, fmCreate);
    f.WriteInt32(42);
    f.WriteDouble(2.5);
    f.FlushBuffers();
    EXPECT_EQ(f.Size(), 12);
    EXPECT_EQ(f.FileName(), name);
  }
  {
    TFileStream f(name, fmOpenReadWrite);
    EXPECT_EQ(f.ReadInt32(), 42);
    EXPECT_EQ(f.ReadDouble(), 2.5);
    EXPECT_THROW(f.ReadUInt8(), EReadError);
    f.SetSize(2);  // the position moves to the new end
    EXPECT_EQ(f.Position(), 2);
    EXPECT_THROW(f.Seek(-10, soBeginning), EOSError);
  }
  EXPECT_EQ(readFile(name), std::string("\x2A\0", 2));
  {
    TFileStream f(name, fmCreate);  // fmCreate empties an existing file
    EXPECT_EQ(f.Size(), 0);
  }
  TFileStream reader(name, fmOpenRead);
  EXPECT_THROW(reader.WriteUInt8(1), EWriteError);
}

TEST_F(FileStreams, FileStreamPositionFollowsEveryOperation) {
  const auto name = path("position.bin");
  TFileStream f(name, fmCreate);
  EXPECT_EQ(f.Position(), 0);
  f.WriteInt32(7);
  f.WriteInt32(8);
  EXPECT_EQ(f.Position(), 8);
  f.Seek(-6, soCurrent);
  EXPECT_EQ(f.Position(), 2);
  std::uint8_t bytes[16];
  EXPECT_EQ(f.Read(bytes, sizeof bytes), 6);  // a read past the end stops at the end
  EXPECT_EQ(f.Position(), 8);
  EXPECT_THROW(f.Seek(-100, soCurrent), EOSError);
  EXPECT_EQ(f.Position(), 8);  // a refused move leaves the position
  EXPECT_EQ(f.Seek(-4, soEnd), 4);
  EXPECT_EQ(f.ReadInt32(), 8);
  f.SetSize(3);
  EXPECT_EQ(f.Position(), 3);
}

TEST_F(FileStreams, FileStreamErrorsNameTheFileAndTheReason) {
  const auto missing = path("missing.bin");
  EXPECT_EQ(qvx::test::MessageRaisedBy<EFOpenError>([&] { TFileStream f(missing, fmOpenRead); }),
            "Cannot open file \"" + missing + "\". " + std::strerror(ENOENT));
  const auto noFolder = path("no/such/folder.bin");
  EXPECT_EQ(qvx::test::MessageRaisedBy<EFCreateError>([&] { TFileStream f(noFolder, fmCreate); }),
            "Cannot create file \"" + noFolder + "\". " + std::strerror(ENOENT));
  // A folder opens on this system but is no file.
  EXPECT_EQ(qvx::test::MessageRaisedBy<EFOpenError>([&] { TFileStream f(FFolder.string(), fmOpenRead); }),
            "Cannot open file \"" + FFolder.string() + "\". " + std::strerror(EISDIR));

  const auto existing = path("existing.bin");
  writeFile(existing, "keep");
  EXPECT_THROW(TFileStream(existing, fmCreate | fmExclusive), EFCreateError);
  EXPECT_EQ(readFile(existing), "keep");

  // A relative name is reported with its full path.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(FFolder);
  const auto message =
      qvx::test::MessageRaisedBy<EFOpenError>([] { TFileStream f("./sub/../nothing.bin", fmOpenRead); });
  std::filesystem::current_path(cwd);
  EXPECT_EQ(message.rfind("Cannot open file \"" + path("nothing.bin") + "\". ", 0), 0u) << message;
}

TEST_F(FileStreams, ShareModesExcludeOtherLockingOpeners) {
  const auto name = path("shared.txt");
  writeFile(name, "content");
  {
    TFileStream reader1(name, fmOpenRead | fmShareDenyWrite);
    TFileStream reader2(name, fmOpenRead | fmShareDenyWrite);  // readers share
    EXPECT_THROW(TFileStream(name, fmOpenWrite | fmShareDenyWrite), EFOpenError);
    EXPECT_THROW(TFileStream(name, fmOpenRead | fmShareExclusive), EFOpenError);
    // Creating over a file that is locked elsewhere fails and leaves it whole.
    EXPECT_THROW(TFileStream(name, fmCreate | fmShareExclusive), EFCreateError);
    EXPECT_EQ(readFile(name), "content");
    TFileStream unlocked(name, fmOpenRead | fmShareDenyNone);
  }
  TFileStream writer(name, fmOpenReadWrite | fmShareExclusive);  // free again once they are closed
}

TEST_F(FileStreams, MemoryStreamSavesAndLoadsFiles) {
  const auto name = path("memory.bin");
  TMemoryStream out;
  out.WriteInt32(7);
  out.WriteInt32(8);
  out.SetPosition(4);
  out.SaveToFile(name);  // the whole content, whatever the position
  EXPECT_EQ(readFile(name).size(), 8u);

  TMemoryStream in;
  in.LoadFromFile(name);
  EXPECT_EQ(in.Size(), 8);
  in.SetPosition(0);
  EXPECT_EQ(in.ReadInt32(), 7);
  EXPECT_THROW(in.LoadFromFile(path("none.bin")), EFOpenError);
}
