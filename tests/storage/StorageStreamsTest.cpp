/*
 * Exercises windows over a shared stream, file-backed mapped memory and a memory stream with
 * stepped capacity. The wrapper tests write through a window and then inspect the bytes of the
 * stream beneath it. The mapped-file tests compare the stream with the file system, often after an
 * inner block has destroyed the stream. Where the temporary folder matters, its guard has to be
 * built before the stream that is to use it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "runtime/Streams.h"
#include "storage/StorageStreams.h"
#include "tests/storage/StorageTestSupport.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace storage_streams_test {

using storage_test::RaisedMessage;

// Copies by length, not up to a terminator, so the zero bytes inside counted strings take part in
// comparisons.
std::string Bytes(TMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

// Points $TMPDIR at a fresh folder for the life of the guard.
class ScopedTemporaryFolder {
public:
  ScopedTemporaryFolder() {
    // Copied into a string at once, because the pointer from getenv may not survive the setenv
    // that follows. An unset variable leaves FOld without a value, which differs from one set to
    // an empty text.
    if (const char* old = std::getenv("TMPDIR")) FOld = old;
    ::setenv("TMPDIR", FFolder.Folder().c_str(), 1);
  }
  ~ScopedTemporaryFolder() {
    // Members are destroyed after this body, so the variable is restored before its temporary
    // folder goes away.
    if (FOld) ::setenv("TMPDIR", FOld->c_str(), 1);
    else ::unsetenv("TMPDIR");
  }
  const test::ScopedTempFolder& Folder() const { return FFolder; }

private:
  test::ScopedTempFolder FFolder;
  std::optional<std::string> FOld;
};

// --- TStreamWrapper --------------------------------------------------------------

TEST(StreamWrapperTest, AFixedWindowRefusesToGrow) {
  TMemoryStream shared;
  shared.SetSize(200);
  TStreamWrapper32 window;
  // The flags mean writable and owned; the window covers bytes 100 to 109 of the shared stream.
  window.SetStream(&shared, true, false, 100, 10);
  // 8 + 4 = 12 passes the limit of 10 and is refused, while the next write ends exactly at 8 + 2 =
  // 10.
  EXPECT_EQ(RaisedMessage([&] { window.Write(8, "abcd", 4); }),
            "Cannot write 4 bytes from 8 because stream would grow above the allowed size (10)");
  window.Write(8, "ab", 2);
  // Window offset 8 lands at 100 + 8 = 108 in the shared stream.
  EXPECT_EQ(shared.Memory()[108], 'a');
  EXPECT_EQ(shared.Memory()[109], 'b');
  EXPECT_EQ(window.Position(), 10);
  EXPECT_EQ(window.Size(), 10);
  char buffer[20];
  EXPECT_EQ(window.Read(5, buffer, 20), 5);  // reads stop at the window's end
  // A start beyond the end reads nothing without an error. ReadExact raises instead of returning a
  // short count: from 8 only two of the four bytes exist.
  EXPECT_EQ(window.Read(30, buffer, 4), 0);
  EXPECT_THROW(window.ReadExact(8, buffer, 4), EReadError);
}

TEST(StreamWrapperTest, WindowsOverOneStreamKeepTheirOwnPositions) {
  TMemoryStream shared;
  shared.WriteBuffer("0123456789ABCDEFGHIJ", 20);
  TStreamWrapper64 first;
  TStreamWrapper64 second;
  first.SetStream(&shared, false, false, 0, 10);
  // Takes over the stream of the first wrapper but not its limit of 10. A size of -1 runs to the
  // end of the stream, here 20 - 10 = 10 bytes.
  second.SetStreamFrom(first, false, false, 10, -1);
  char a[3] = {}, b[3] = {};
  first.Read(0, a, 2);
  second.Read(0, b, 2);
  // Reads without an offset go on from the wrapper's own position, although the other wrapper has
  // used the shared stream in between.
  first.Read(a, 2);
  second.Read(b, 2);
  EXPECT_EQ(std::string(a, 2), "23");
  EXPECT_EQ(std::string(b, 2), "CD");
  EXPECT_EQ(second.Size(), 10);
  EXPECT_EQ(RaisedMessage([&] { first.Write(0, "x", 1); }), "Cannot write to a read-only stream!");
  EXPECT_EQ(shared.Memory()[0], '0');
}

TEST(StreamWrapperTest, CountedStringsHaveTheWidthOfTheWrapper) {
  TMemoryStream narrow;
  TStreamWrapper32 w32;
  w32.SetStream(&narrow, true, false);
  w32.Write(std::string("abc"));
  w32.Write(std::string());
  // A count of four bytes, low byte first, precedes the text: 4 + 3 = 7 bytes, then 4 more for the
  // empty string, which therefore starts at offset 7.
  EXPECT_EQ(Bytes(narrow), std::string("\x03\0\0\0abc\0\0\0\0", 11));
  EXPECT_EQ(w32.ReadString(0), "abc");
  EXPECT_EQ(w32.ReadString(7), "");

  TMemoryStream wide;
  TStreamWrapper64 w64;
  w64.SetStream(&wide, true, false);
  w64.Write(std::string("abc"));
  // The 64-bit wrapper writes a count of eight bytes, so 8 + 3 = 11.
  EXPECT_EQ(Bytes(wide), std::string("\x03\0\0\0\0\0\0\0abc", 11));
  EXPECT_EQ(w64.ReadString(0), "abc");

  // A count larger than the window is refused before anything is allocated.
  TMemoryStream bad;
  // The count reads as 0x7FFFFFFF = 2147483647 with three bytes behind it. The literal is split
  // because a hex escape would otherwise swallow the letters "abc" as further digits.
  bad.WriteBuffer(
      "\xff\xff\xff\x7f"
      "abc",
      7);
  TStreamWrapper32 reader;
  reader.SetStream(&bad, false, false);
  EXPECT_THROW(reader.ReadString(0), EReadError);
}

TEST(StreamWrapperTest, CopiesWholeContents) {
  TMemoryStream source;
  const auto pattern = storage_test::PatternBytes(3 << 20);
  source.WriteBuffer(pattern.data(), static_cast<std::int64_t>(pattern.size()));
  TStreamWrapper64 from;
  from.SetStream(&source, false, false);
  TMemoryStream target;
  TStreamWrapper64 to;
  to.SetStream(&target, true, false);
  // Puts 8 + 4 = 12 bytes in front, which shows that the copy starts at the current position and
  // keeps what is already there.
  to.Write(std::string("head"));
  to.CopyEntireContentsFrom(from);
  ASSERT_EQ(target.Size(), 12 + static_cast<std::int64_t>(pattern.size()));
  EXPECT_TRUE(std::equal(pattern.begin(), pattern.end(), target.Memory() + 12));
}

TEST(StreamWrapperTest, TheWrapperFreesAStreamItOwns) {
  bool freed = false;
  // Reports its own destruction through a flag that is declared outside the wrapper's block and so
  // outlives it.
  struct TWatched : TMemoryStream {
    bool* Flag;
    explicit TWatched(bool* flag) : Flag(flag) {}
    ~TWatched() override { *Flag = true; }
  };
  {
    TStreamWrapper32 wrapper;
    wrapper.SetStream(new TWatched(&freed), true, true);
    EXPECT_FALSE(freed);
  }
  EXPECT_TRUE(freed);
}

// --- TMemoryMappedFileStream --------------------------------------------------------

TEST(MemoryMappedFileStreamTest, ATemporaryBackingFileGrowsByDoubling) {
  // Declared first and so destroyed last: the stream has removed its file before the folder around
  // it goes.
  ScopedTemporaryFolder temp;
  std::string file;
  std::string folder;
  {
    TMemoryMappedFileStream stream;
    file = stream.FileName();
    folder = stream.SaveFolder();
    EXPECT_TRUE(file.starts_with(temp.Folder().Folder() + "qvx_mmf_cache/")) << file;
    EXPECT_EQ(std::filesystem::path(file).filename().string().size(), 32u);
    EXPECT_EQ(stream.BackingFileSize(), 100000);
    EXPECT_EQ(stream.Size(), 0);
    const auto bytes = storage_test::PatternBytes(250000);
    stream.WriteBuffer(bytes.data(), 250000);
    // The capacity doubles from 100000 through 200000 to 400000, the first step that holds 250000
    // bytes. Size counts only what was written, while the file on disk has the full capacity.
    EXPECT_EQ(stream.BackingFileSize(), 400000);
    EXPECT_EQ(stream.Size(), 250000);
    EXPECT_EQ(std::filesystem::file_size(file), 400000u);
    std::vector<std::uint8_t> back(250000);
    stream.SetPosition(0);
    stream.ReadBuffer(back.data(), 250000);
    EXPECT_EQ(back, bytes);
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The mask 077 picks the permission bits of group and others, all of which must be clear.
    EXPECT_EQ(info.st_mode & 077, 0u);  // private to the user
  }
  // The stream's destructor deletes both the file and its folder, so their names were copied out
  // beforehand.
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(MemoryMappedFileStreamTest, ACacheFolderTakenBySomethingElseIsNotUsed) {
  ScopedTemporaryFolder temp;
  // The link leads to a real directory, yet the stream must not follow it and picks a folder name
  // with a suffix instead.
  std::filesystem::create_directory_symlink(temp.Folder().Folder(), temp.Folder().Path("qvx_mmf_cache"));
  TMemoryMappedFileStream stream;
  EXPECT_TRUE(stream.FileName().starts_with(temp.Folder().Folder() + "qvx_mmf_cache-")) << stream.FileName();
}

TEST(MemoryMappedFileStreamTest, ExistingFilesAreMappedWithoutGrowing) {
  test::ScopedTempFolder folder;
  const std::string file = folder.WriteFile("ten.bin", "0123456789");
  {
    TMemoryMappedFileStream stream(file, mmfmReadWrite);
    EXPECT_EQ(stream.Size(), 10);
    stream.SetPosition(5);
    // A mapped existing file keeps its length: from position 5 only 10 - 5 = 5 of the 20 bytes are
    // taken, and the count says so.
    EXPECT_EQ(stream.Write("abcdefghijklmnopqrst", 20), 5);
    char buffer[4];
    stream.SetPosition(12);
    EXPECT_EQ(stream.Read(buffer, 4), 0);
  }
  EXPECT_EQ(folder.ReadFile("ten.bin"), "01234abcde");
  TMemoryMappedFileStream readOnly(file, mmfmReadOnly);
  char buffer[10];
  EXPECT_EQ(readOnly.Read(buffer, 10), 10);
  EXPECT_EQ(RaisedMessage([&] { readOnly.Write("x", 1); }), "Cannot write a read-only stream.");
  // A negative position is accepted, but reading there yields nothing instead of touching memory
  // before the mapping.
  readOnly.SetPosition(-5);
  EXPECT_EQ(readOnly.Read(buffer, 3), 0);

  // A mapping of length zero is not possible, so an empty file gives a stream with a null Memory
  // that still answers Size and Read.
  const std::string empty = folder.WriteFile("empty.bin", "");
  TMemoryMappedFileStream emptyStream(empty, mmfmReadOnly);
  EXPECT_EQ(emptyStream.Size(), 0);
  EXPECT_EQ(emptyStream.Memory(), nullptr);
  EXPECT_EQ(emptyStream.Read(buffer, 1), 0);

  const std::string missing = folder.Path("missing.bin");
  // Written out by hand because both the exception type and its message are checked.
  try {
    TMemoryMappedFileStream none(missing, mmfmReadOnly);
    FAIL() << "a missing file was mapped";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "File \"" + missing + "\" does not exist");
  }
}

// --- TFrugalMemoryStream --------------------------------------------------------------

TEST(FrugalMemoryStreamTest, CapacityGrowsInStepsOfEight) {
  TFrugalMemoryStream stream;
  EXPECT_EQ(stream.Capacity(), 0);
  stream.WriteBuffer("abc", 3);
  // Capacities round up to a multiple of eight: 3 gives 8, 3 + 6 = 9 gives 16, and an explicit 13
  // gives 16 as well.
  EXPECT_EQ(stream.Capacity(), 8);
  stream.WriteBuffer("defghi", 6);
  EXPECT_EQ(stream.Capacity(), 16);
  EXPECT_EQ(stream.Size(), 9);
  stream.SetPosition(0);
  char buffer[9];
  stream.ReadBuffer(buffer, 9);
  EXPECT_EQ(std::string(buffer, 9), "abcdefghi");
  // Emptying the stream also gives up its buffer.
  stream.SetSize(0);
  EXPECT_EQ(stream.Capacity(), 0);
  stream.SetCapacity(13);
  EXPECT_EQ(stream.Capacity(), 16);
}

}  // namespace storage_streams_test
}  // namespace qvx
