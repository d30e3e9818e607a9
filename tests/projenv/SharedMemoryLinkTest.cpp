// The record of the shared-memory link with the input program: its block
// format, its limits, bad blocks, the named lock between processes and
// threads, and the blocks this process maps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <sstream>
#include <thread>
#include <vector>

#include "runtime/Exceptions.h"
#include "runtime/Utf.h"
#include "platform/os/Processes.h"
#include "platform/os/SharedMemory.h"
#include "project/CSJSON.h"
#include "project/IOCommunicationData.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx::shared_memory_link_test {

// Grants the lock at once, for tests whose block is reached by one thread only.
struct TFreeLock : TRecordLock {
  bool Lock() override { return true; }
  void Unlock() override {}
};

using TBlock = std::vector<std::byte>;

// A block holding the header and the text as the other side writes them.
TBlock BlockWith(TCommDataType AType, const std::string& AText, std::size_t ASize = 4096) {
  // Byte 0 is the record type, bytes 1 to 4 stay zero and the text starts at byte 5 as UTF-16, low
  // byte first: U+2013 is stored as 13 20. Text that does not fit is cut after the last whole
  // unit, which for 4096 bytes is unit 2045.
  TBlock block(ASize, std::byte{0});
  block[0] = static_cast<std::byte>(AType);
  const std::u16string units = Utf8ToUtf16(AText);
  for (std::size_t i = 0; i < units.size() && 5 + 2 * i + 1 < block.size(); ++i) {
    block[5 + 2 * i] = static_cast<std::byte>(units[i] & 0xFF);
    block[6 + 2 * i] = static_cast<std::byte>(units[i] >> 8);
  }
  return block;
}

// Puts the length in decimal and a line break before the payload: "{}" becomes "2\r\n{}". The
// length counts bytes, which equals the number of UTF-16 units only while the payload is ASCII.
std::string Framed(const std::string& APayload) { return std::to_string(APayload.size()) + "\r\n" + APayload; }

// A unique name for the named objects of one test.
std::string UniqueName(const char* ATag) { return std::string(ATag) + "_" + std::to_string(::getpid()); }

struct SharedMemoryLinkTest : ::testing::Test {
  TFreeLock free;
  TBlock block = TBlock(4096, std::byte{0});
};

TEST_F(SharedMemoryLinkTest, EveryRecordTypeReadsBackAsWritten) {
  TIOCommunicationData written;
  written.CallType = 5;
  written.SelectionMode = iosmPostCalcStructures;
  written.InputProductType = 3;
  written.Step = 42;
  // The dash takes three bytes in UTF-8 and the umlaut two, but each is one UTF-16 unit in the
  // block, so this name checks the conversion in both directions.
  written.ProjectName = "/data/Tunnel \xE2\x80\x93 ph\xC3\xA4se 2.qvx";
  written.InputName = "Input";
  written.InputCompatibilityVersion = 2023;
  written.InputCompatibilityUnitSystemVersion = 7;
  written.Code = "set x 1";
  written.ErrorPos = 4;
  written.ErrorMessage = "bad";
  written.AdditionalComments = "none";
  written.CommandResult = true;
  // View port and camera are filled for all three types, so the loop can show that a record
  // carries only the one its type calls for.
  written.ViewPort2D = {{1, 2, 3}, {4, 5, 6}};
  written.Camera3D = {{1, 2, 3}, {4, 5, 6}, {0, 0, 1}, 45.5};

  for (TCommDataType type : {cdtBare, cdtWith2DViewport, cdtWith3DView}) {
    written.CommDataType = type;
    ASSERT_EQ(written.WriteToBlock(block, free), wrOK);
    TIOCommunicationData read;
    // Taken before reading: a part that the type does not carry must keep the value the reading
    // record already had.
    const T2DViewPort untouchedPort = read.ViewPort2D;
    const T3DCamera untouchedCamera = read.Camera3D;
    ASSERT_TRUE(read.ReadFromBlock(block, free));
    EXPECT_EQ(read.CommDataType, type);
    // The process id comes from the block. It equals our own here because this process is also the
    // writer.
    EXPECT_EQ(read.InputPID(), static_cast<std::uint32_t>(::getpid()));
    EXPECT_EQ(read.RecordText(), written.RecordText());
    EXPECT_EQ(read.ProjectName, written.ProjectName);
    EXPECT_EQ(read.Has2DViewPort(), type == cdtWith2DViewport);
    EXPECT_EQ(read.Has3DCamera(), type == cdtWith3DView);
    EXPECT_EQ(read.ViewPort2D, type == cdtWith2DViewport ? written.ViewPort2D : untouchedPort);
    EXPECT_EQ(read.Camera3D, type == cdtWith3DView ? written.Camera3D : untouchedCamera);
  }
  // Port and input name go into the same block and replace the record there; the process id can
  // still be read afterwards.
  EXPECT_EQ(written.WritePortToBlock(10123, block, free), wrOK);
  EXPECT_EQ(TIOCommunicationData().ReadPortFromBlock(block, free), 10123);
  EXPECT_EQ(written.WriteInputNameToBlock("Stage 3", block, free), wrOK);
  EXPECT_EQ(TIOCommunicationData().ReadInputNameFromBlock(block, free), "Stage 3");
  EXPECT_EQ(TIOCommunicationData::ReadInputPID(std::span<const std::byte>(block)),
            static_cast<std::uint32_t>(::getpid()));
}

TEST_F(SharedMemoryLinkTest, AFourKilobyteBlockTakes2045Characters) {
  TIOCommunicationData record;
  // Lengthen the command until the framed text has 2045 characters.
  const auto framedLength = [&] { return Framed(record.RecordText()).size(); };
  // Each 'x' adds one character to the payload. The loop ends with a payload of 2039, since "2039"
  // and the line break take 6 more; the assertion below would catch a step past 2045.
  record.Code.clear();
  while (framedLength() < 2045) record.Code += 'x';
  ASSERT_EQ(framedLength(), 2045u);
  ASSERT_EQ(record.WriteToBlock(block, free), wrOK);
  // Two bytes for each of the 2045 characters, without the 5 header bytes. Together they take 4095
  // of the 4096 bytes, so another character cannot fit.
  EXPECT_EQ(record.LastWrittenSize(), 4090u);
  TIOCommunicationData read;
  ASSERT_TRUE(read.ReadFromBlock(block, free));
  EXPECT_EQ(read.Code, record.Code);

  // One character more would need 4092 + 5 = 4097 bytes. The write then changes the type byte
  // alone, to tell the other side, and leaves the earlier record in place; LastWrittenSize gives
  // the size that was needed, not one that was written.
  const TBlock before = block;
  record.Code += 'x';
  EXPECT_EQ(record.WriteToBlock(block, free), wrNotEnoughMemory);
  EXPECT_EQ(record.LastWrittenSize(), 4092u);
  EXPECT_EQ(block[0], static_cast<std::byte>(cdtMoreMemoryNeeded));
  EXPECT_TRUE(std::equal(block.begin() + 1, block.end(), before.begin() + 1));
}

TEST_F(SharedMemoryLinkTest, StaleBytesAfterTheTextAreIgnored) {
  TIOCommunicationData record;
  record.Code = std::string(500, 'y');
  record.WriteToBlock(block, free);
  // The second record is shorter and leaves the tail of the first behind it in the block. The
  // length line tells the reader where to stop.
  record.Code = "short";
  record.WriteToBlock(block, free);
  TIOCommunicationData read;
  ASSERT_TRUE(read.ReadFromBlock(block, free));
  EXPECT_EQ(read.Code, "short");
}

TEST_F(SharedMemoryLinkTest, BadBlocksAreRefusedWithAClearError) {
  // Has every key but InputCompatibilityUnitSystemVersion. Such a record is still accepted, and
  // the missing value becomes -1; the 12 set beforehand shows that an old value is not kept.
  const std::string withoutUnits =
      "{\"CallType\":1,\"SelectionMode\":0,\"InputProductType\":0,\"Step\":3,\"ProjectName\":\"p\","
      "\"InputName\":\"i\",\"CameraValues\":[],\"InputCompatibilityVersion\":9,\"Code\":\"\",\"ErrorPos\":0,"
      "\"ErrorMessage\":\"\",\"AdditionalComments\":\"\",\"CommandResult\":false}";
  TIOCommunicationData read;
  read.InputCompatibilityUnitSystemVersion = 12;
  ASSERT_TRUE(read.ReadFromBlock(BlockWith(cdtBare, Framed(withoutUnits)), free));
  EXPECT_EQ(read.InputCompatibilityUnitSystemVersion, -1);
  EXPECT_EQ(read.Step, 3);

  struct Case {
    const char* What;
    TBlock Block;
    std::string Message;
  };
  TIOCommunicationData full;
  full.CommDataType = cdtWith3DView;
  std::string shortCamera = full.RecordText();
  // A new record has a camera of ten zeros, which is 19 characters with the commas. Replacing them
  // by three zeros gives valid JSON with too few values, so the count is what gets refused.
  const std::size_t at = shortCamera.find("0,0,0,0,0,0,0,0,0,0");
  ASSERT_NE(at, std::string::npos);
  shortCamera.replace(at, 19, "0,0,0");
  const Case cases[] = {
      {"a port read from a full record", BlockWith(cdtBare, Framed(full.RecordText())),
       "Key named Port is not present in object TCDObject."},
      {"a length line that is no number", BlockWith(cdtBare, "1x\r\n{}"), "'1x' is not a valid integer value"},
      {"a camera shorter than its type needs", BlockWith(cdtWith3DView, Framed(shortCamera)),
       "The record holds 3 camera values, 10 expected"},
      {"a payload that is no object", BlockWith(cdtBare, Framed("[1]")),
       "The record of the shared block is no JSON object"},
      {"a block shorter than its header", TBlock(3, std::byte{1}), "The shared block is too small for a record"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(test::MessageOf([&] {
                TIOCommunicationData record;
                // The start of the description chooses the reader, so rewording "a port" would
                // send that case to ReadFromBlock.
                if (std::string(c.What).starts_with("a port")) record.ReadPortFromBlock(c.Block, free);
                else record.ReadFromBlock(c.Block, free);
              }),
              c.Message)
        << c.What;
  }
  // The length line is right for the cut text, so it is the JSON parser that fails. Broken JSON
  // throws, whereas an empty payload only returns false.
  EXPECT_THROW(TIOCommunicationData().ReadFromBlock(BlockWith(cdtBare, Framed("{\"CallType\":")), free), ECSJSONError);
  // An empty payload reads nothing.
  EXPECT_FALSE(TIOCommunicationData().ReadFromBlock(BlockWith(cdtBare, "0\r\n"), free));
}

TEST_F(SharedMemoryLinkTest, AddressesMustLieInABlockThisProcessMapped) {
  const std::string name = UniqueName("link_test_block");
  const int writer = TSharedMemoryBlocks::Map(name, 4096);
  const int reader = TSharedMemoryBlocks::Map(name, 100);  // the same object, mapped once more
  // Only the name goes; both mappings stay usable until they are closed. Unlinking this early
  // leaves no named object behind if an assertion ends the test.
  TSharedMemoryBlocks::Unlink(name);
  std::span<std::byte> written = TSharedMemoryBlocks::Block(writer);
  EXPECT_GE(written.size(), 4096u);
  TIOCommunicationData record;
  record.Step = 17;
  // WriteToPointer gets an address without a size, so the room available has to come from the
  // table of mapped blocks.
  ASSERT_EQ(record.WriteToPointer(written.data(), free), wrOK);
  TIOCommunicationData read;
  // The record is longer than the 100 bytes asked for by this mapping, yet it reads in full, so
  // the usable size is not held to that request.
  ASSERT_TRUE(read.ReadFromPointer(TSharedMemoryBlocks::Block(reader).data(), free));
  EXPECT_EQ(read.Step, 17);
  // An address inside a block counts too, with what remains after it: 96 bytes in, 96 fewer are
  // usable.
  EXPECT_EQ(TSharedMemoryBlocks::UsableSize(written.data() + 96), written.size() - 96);

  // Ordinary memory of the right size is still refused, for writing and for reading, because it is
  // in no mapped block.
  TBlock local(4096);
  EXPECT_EQ(test::MessageOf([&] { record.WriteToPointer(local.data(), free); }),
            "Pointer does not refer to shared memory.");
  EXPECT_EQ(test::MessageOf([&] { read.ReadFromPointer(local.data(), free); }),
            "Pointer does not refer to shared memory.");
  TSharedMemoryBlocks::Close(writer);
  // Closing the same index again does nothing, while an index past the end throws. The address
  // used below is only looked up, never read through, as its memory is no longer mapped.
  TSharedMemoryBlocks::Close(writer);
  TSharedMemoryBlocks::Close(reader);
  EXPECT_EQ(TSharedMemoryBlocks::UsableSize(written.data()), 0u);
  EXPECT_THROW(TSharedMemoryBlocks::Close(TSharedMemoryBlocks::Count()), EListError);
}

TEST(SharedObjectNameTest, LocalNamesGetTheirOwnPrefix) {
  EXPECT_EQ(SharedObjectName("Local\\ViewerLink"), "/qvx_local_ViewerLink");
  // A slash inside the name is written as %2F, because a POSIX shared object name has its only
  // slash at the front.
  EXPECT_EQ(SharedObjectName("Viewer/Link"), "/qvx_Viewer%2FLink");
}

// ---------------------------------------------------------------------------
// The named lock

struct LocalMutexTest : ::testing::Test {
  test::ScopedTempFolder folder;
  // The counter gives each test in this process its own lock, so a lock left abandoned by one test
  // is not met by the next.
  std::string name = UniqueName("link_test_lock") + "_" + std::to_string(counter()++);
  void TearDown() override { TProcessSharedMutex::Unlink("Local\\" + name); }
  static int& counter() {
    static int value = 0;
    return value;
  }

  // Starts the helper holding the lock and waits until it has it.
  TProcess StartHolder(int AHoldMilliseconds, const char* AMode) {
    const std::string ready = folder.Folder() + "/ready";
    // A file left by an earlier holder would end the wait below before the new one has the lock.
    std::filesystem::remove(ready);
    TProcess holder = TProcess::Start({QVX_TEST_LOCK_HOLDER, name, ready, std::to_string(AHoldMilliseconds), AMode});
    EXPECT_TRUE(holder.Valid());
    // Waits up to 1000 times 5 ms, about 5 seconds, and stops early if the helper has ended. The
    // checks use EXPECT because ASSERT cannot be used in a function that returns a value.
    for (int i = 0; i < 1000 && !std::filesystem::exists(ready) && holder.Running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(std::filesystem::exists(ready));
    return holder;
  }
};

TEST_F(LocalMutexTest, AnotherProcessHoldingTheLockMakesWritesFail) {
  TLocalMutex mutex(name);
  // Held for 30 seconds, so that the write gives up with wrLocked while the helper still has the
  // lock.
  TProcess holder = StartHolder(30000, "release");
  std::vector<std::byte> block(4096, std::byte{7});
  TIOCommunicationData record;
  EXPECT_EQ(record.WriteToBlock(block, mutex), wrLocked);
  // Without the lock not even the type byte may change, unlike a write that finds too little room.
  // The failed attempt also leaves the depth at 0.
  EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](std::byte b) { return b == std::byte{7}; }));
  EXPECT_EQ(mutex.Depth(), 0);
  holder.Terminate();
  // Ended without releasing: the first attempt finds the lock abandoned, the next gets it.
  EXPECT_FALSE(mutex.Lock());
  EXPECT_TRUE(mutex.Lock());
  // The write takes the lock again while this thread holds it and gives back its own hold, so the
  // single Unlock below matches the Lock above.
  EXPECT_EQ(record.WriteToBlock(block, mutex), wrOK);
  mutex.Unlock();
}

TEST_F(LocalMutexTest, ALockReleasedByTheOtherProcessIsHadAgain) {
  TLocalMutex mutex(name);
  TProcess holder = StartHolder(200, "release");
  ASSERT_TRUE(holder.WaitFor(10000));
  EXPECT_EQ(holder.ExitCode(), 0);
  // After a proper release the first attempt succeeds; an abandoned lock would make it fail once.
  EXPECT_TRUE(mutex.Lock());
  mutex.Unlock();
}

TEST_F(LocalMutexTest, TheOtherProcessWritesTheBlockAndTheReaderWaitsForIt) {
  // The helper is given one name only, so the block and the lock share it.
  const int block = TSharedMemoryBlocks::Map(name, 4096);
  TLocalMutex mutex(name);
  // The other side writes the port while it holds the lock, and keeps it a while.
  TProcess writer = StartHolder(300, "port");
  TIOCommunicationData record;
  // The clock starts after the helper has reported ready, when part of its 300 ms may be gone. The
  // limit of 200 ms leaves room for that delay.
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(record.ReadPort(TSharedMemoryBlocks::Block(block).data(), mutex), 4711);
  // Read only once the writer let go of the lock.
  EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(200));
  EXPECT_EQ(TIOCommunicationData::ReadInputPID(TSharedMemoryBlocks::Block(block).data()),
            static_cast<std::uint32_t>(writer.Pid()));
  EXPECT_EQ(record.CommDataType, cdtGetPort);
  ASSERT_TRUE(writer.WaitFor(10000));
  EXPECT_EQ(writer.ExitCode(), 0);
  TSharedMemoryBlocks::Close(block);
  // TearDown unlinks the lock only, so the block's name is removed here.
  TSharedMemoryBlocks::Unlink(name);
}

TEST_F(LocalMutexTest, OnlyTheHoldingThreadReentersOthersWait) {
  TLocalMutex mutex(name);
  ASSERT_TRUE(mutex.Lock());
  ASSERT_TRUE(mutex.Lock());
  EXPECT_EQ(mutex.Depth(), 2);
  std::atomic<bool> released{false};
  std::atomic<bool> otherGotIt{false};
  std::thread other([&] {
    otherGotIt = mutex.Lock();
    // Had only after this thread gave it up.
    EXPECT_TRUE(released.load());
    if (otherGotIt) mutex.Unlock();
  });
  // Gives the other thread time to reach Lock. Its flag must still be false, as this thread holds
  // the lock twice.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(otherGotIt.load());
  // The first Unlock only lowers the depth from 2 to 1 and lets nobody in; the second one hands
  // the lock over.
  mutex.Unlock();
  EXPECT_EQ(mutex.Depth(), 1);
  // Set before the last Unlock. Set after it, the other thread could get the lock first and find
  // the flag still false.
  released = true;
  mutex.Unlock();
  other.join();
  EXPECT_TRUE(otherGotIt.load());
  // A thread that does not hold it changes nothing by unlocking.
  mutex.Unlock();
  EXPECT_EQ(mutex.Depth(), 0);
}

// ---------------------------------------------------------------------------
// The seeds of the fuzz target, whole and damaged

// Every reader of the record over the bytes: each ends normally or with one of
// the program's exceptions.
void ReadEveryWay(const TBlock& ABlock, TRecordLock& ALock) {
  // Uses a new record for each reader, so a failed read cannot affect the next. Only the program's
  // Exception is caught; another kind, such as std::out_of_range, would leave here and fail the
  // test.
  const auto read = [](auto&& AReader) {
    try {
      TIOCommunicationData record;
      AReader(record);
    } catch (const Exception&) {}
  };
  read([&](TIOCommunicationData& r) { r.ReadFromBlock(ABlock, ALock); });
  read([&](TIOCommunicationData& r) { r.ReadPortFromBlock(ABlock, ALock); });
  read([&](TIOCommunicationData& r) { r.ReadInputNameFromBlock(ABlock, ALock); });
  read([&](TIOCommunicationData&) { TIOCommunicationData::ReadInputPID(std::span<const std::byte>(ABlock)); });
}

std::vector<std::filesystem::path> FuzzInputs(const char* AFolder) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path path = std::filesystem::path(QVX_FUZZ_DIR) / AFolder / "SharedMemoryLink";
  // A missing folder gives an empty list, which the caller has to check, or its loop would pass
  // without testing anything.
  if (std::filesystem::exists(path))
    for (const auto& entry : std::filesystem::directory_iterator(path))
      if (entry.is_regular_file()) files.push_back(entry.path());
  // Directory order is unspecified. The files share one random generator, so a fixed order is
  // needed for each to get the same damage in every run.
  std::sort(files.begin(), files.end());
  return files;
}

std::string ContentsOf(const std::filesystem::path& AFile) {
  std::ifstream stream(AFile, std::ios::binary);
  std::ostringstream contents;
  contents << stream.rdbuf();
  return contents.str();
}

TEST(SharedMemoryLinkFuzzInputsTest, SeedsReadAndDamagedCopiesFailCleanly) {
  const auto seeds = FuzzInputs("seeds");
  ASSERT_FALSE(seeds.empty());
  TFreeLock free;
  // A fixed seed makes a failing damaged copy come back in the next run.
  std::mt19937 random(38);
  // The start of the file name, "port" or "name", tells which reader the seed was made for; other
  // seeds hold a full record.
  for (const auto& seed : seeds) {
    std::string bytes = ContentsOf(seed);
    TBlock block(reinterpret_cast<const std::byte*>(bytes.data()),
                 reinterpret_cast<const std::byte*>(bytes.data()) + bytes.size());
    // A seed is a block our writer wrote: it reads without error.
    EXPECT_NO_THROW({
      TIOCommunicationData record;
      if (seed.filename().string().starts_with("port")) EXPECT_NE(record.ReadPortFromBlock(block, free), 0);
      else if (seed.filename().string().starts_with("name"))
        EXPECT_FALSE(record.ReadInputNameFromBlock(block, free).empty());
      else EXPECT_TRUE(record.ReadFromBlock(block, free));
    }) << seed;
    for (int n = 0; n < 300; ++n) {
      // Starts from the whole seed again, so damage does not build up over the 300 copies.
      std::string damaged = bytes;
      const int edits = 1 + static_cast<int>(random() % 4);
      // An earlier edit can leave nothing, and the modulo below would then divide by zero.
      for (int e = 0; e < edits && !damaged.empty(); ++e) {
        const std::size_t at = random() % damaged.size();
        switch (random() % 3) {
          case 0: damaged[at] = static_cast<char>(random()); break;
          // Removes 1 to 8 bytes, fewer near the end because erase stops there. This shifts the
          // text after it, possibly by an odd count that splits the UTF-16 units.
          case 1: damaged.erase(at, 1 + random() % 8); break;
          default: damaged.resize(at); break;
        }
      }
      // The block is exactly as long as the damaged bytes, without padding, so blocks shorter than
      // the header or empty can occur too.
      ReadEveryWay(TBlock(reinterpret_cast<const std::byte*>(damaged.data()),
                          reinterpret_cast<const std::byte*>(damaged.data()) + damaged.size()),
                   free);
    }
  }
}

}  // namespace qvx::shared_memory_link_test
