// Access to block files: lazy indexing and caching, lookups by name and kind,
// editing, named values, in-place stores, conversion to single precision, and the
// lock that keeps readers and writers of one file apart across processes.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "loaders/BlockFile.h"
#include "platform/os/Processes.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::test;

namespace block_file_access_test {

// Ten integer blocks "BLOCK_0".."BLOCK_9" of one value each (its number), a text
// block and a double block of three values.
std::string WriteSample(const ScopedTempFolder& ADir, const std::string& AName = "sample.bin") {
  TBinaryFile file;
  for (int i = 0; i < 10; ++i) file.AddIntegerBlock("BLOCK_" + std::to_string(i))->Add(i);
  auto* text = file.AddTextBlock("TEXT___");
  for (const char* s : {"one", "two", "three"}) text->Add(s);
  auto* reals = file.AddFloatBlock("REALS__");
  for (double v : {0.1, 2.5, -1e300}) reals->Add(v);
  file.SaveAsBinary(ADir.Path(AName), false);
  return ADir.Path(AName);
}

}  // namespace block_file_access_test

using namespace block_file_access_test;

TEST(BlockFileAccess, NormalizesTheRequestedModes) {
  const struct {
    TCacheMode cache;
    TIndexMode index;
    TCacheMode storedCache;
    TIndexMode storedIndex;
  } cases[] = {{cmInMemory, imIndexOnDemand, cmInMemory, imFullIndex},
               {cmCacheOnDemand, imIndexOnDemand, cmCacheOnDemand, imIndexOnDemand},
               {cmIndexOnDemand, imFullIndex, cmNoCache, imIndexOnDemand},
               {cmFullIndex, imIndexOnDemand, cmNoCache, imFullIndex}};
  for (const auto& c : cases) {
    TCacheMode cache = c.cache;
    TIndexMode index = c.index;
    NormalizeCacheMode(cache, index);
    EXPECT_EQ(cache, c.storedCache);
    EXPECT_EQ(index, c.storedIndex);
  }
}

TEST(BlockFileAccess, IndexesOnDemandOnlyAsFarAsAsked) {
  ScopedTempFolder dir;
  TBinaryFile file(WriteSample(dir), cmCacheOnDemand, imIndexOnDemand);
  EXPECT_EQ(file.Blocks().IndexedCount(), 0);
  EXPECT_EQ(file.Get(5)->Name(), "BLOCK_5");
  EXPECT_EQ(file.Blocks().IndexedCount(), 6);
  EXPECT_EQ(file.GetIntValue("BLOCK_7", 0), 7);
  EXPECT_EQ(file.Blocks().IndexedCount(), 8);
  EXPECT_EQ(file.GetByName("MISSING", btInteger), nullptr);
  EXPECT_EQ(file.Count(), 13);  // with the application block
  EXPECT_EQ(MessageOf([&] { file.Get(13); }).empty(), false);
}

TEST(BlockFileAccess, ReadsTextLazilyAndCachesOnFirstUse) {
  ScopedTempFolder dir;
  const std::string path = WriteSample(dir);
  {
    TBinaryFile noCache(path, cmNoCache, imFullIndex);
    auto* text = dynamic_cast<TTextBlock*>(noCache.GetByName("TEXT___", btText));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetStringValue(2), "three");
    EXPECT_FALSE(text->Cached());
  }
  TBinaryFile onDemand(path, cmCacheOnDemand, imIndexOnDemand);
  auto* text = dynamic_cast<TTextBlock*>(onDemand.GetByName("TEXT___", btText));
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(text->Cached());
  EXPECT_EQ(text->GetStringValue(1), "two");
  EXPECT_TRUE(text->Cached());
  auto* reals = dynamic_cast<TFloatBlock*>(onDemand.GetByName("REALS__", btFloat));
  EXPECT_EQ(reals->ToArray(), (std::vector<double>{0.1, 2.5, -1e300}));
}

TEST(BlockFileAccess, FloatLookupsFindDoubleBlocksFirstThenSingleBlocks) {
  TBinaryFile file;
  auto* single = file.Blocks().AddSingleBlock("VALUES_");
  EXPECT_EQ(file.GetByName("values_", btFloat), single);
  auto* real = file.AddFloatBlock("VALUES_");
  EXPECT_EQ(real->FullName(), "VALUES_R");
  EXPECT_EQ(file.GetByName("VALUES_", btFloat), real);
  file.Move(1, 0);
  file.Move(0, 1);
  EXPECT_EQ(file.IndexOf("VALUES_", btFloat), 1);
  file.Delete("VALUES_", btFloat);
  EXPECT_EQ(file.GetByName("VALUES_", btFloat), single);
  single->SetName("renamed");
  EXPECT_EQ(file.GetByName("RENAMED", btFloat), single);
  file.BeginUpdate();
  file.EndUpdate();
  EXPECT_EQ(MessageOf([&] { file.EndUpdate(); }), "Lock level must not go < 0");
}

TEST(BlockFileAccess, NamedValuesGrowTheirBlockWithZeros) {
  TBinaryFile file;
  file.AddIntegerBlock("FIVE___")->Add(5);
  file.SetIntValue("FIVE___", 3, 7);
  EXPECT_EQ(dynamic_cast<TIntegerBlock*>(file.GetByName("FIVE___", btInteger))->ToArray(),
            (std::vector<std::int32_t>{5, 0, 0, 7}));
  file.SetFloatValue("NEW____", 1, 2.5);
  EXPECT_NE(dynamic_cast<TDoubleBlock*>(file.GetByName("NEW____", btFloat)), nullptr);
  EXPECT_EQ(file.GetFloatValue("NEW____", 0), 0.0);
  EXPECT_EQ(MessageOf([&] { file.GetIntValue("NONE___", 0); }), "Block \"NONE___\" not present in file");
  EXPECT_EQ(MessageOf([&] { file.GetIntValue("FIVE___", 4); }), "Block \"FIVE___\": index out of bounds: 4");

  TIntegerBlock block("EMPTY__");
  const std::int32_t nine = 9;
  block.CopyValuesFromBuffer(&nine, 1, 5);
  EXPECT_EQ(block.ToArray(), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 9}));
  EXPECT_EQ(MessageOf([&] { block.SetStringValue(6, "1"); }),
            "TNumericalBlock.SetStringValue: can not set at position 6 for a block containing 6 values");
}

TEST(BlockFileAccess, DeletingShrinksLargeStorage) {
  TIntegerBlock block("BLOCK__");
  block.SetCapacity(100);
  for (int i = 0; i < 10; ++i) block.Add(i);
  block.Delete(9);
  EXPECT_EQ(block.GetCapacity(), 10);
  EXPECT_EQ(block.Count(), 9);
}

TEST(BlockFileAccess, NoCacheStoresSingleValuesInPlaceAndOnlyInsideTheBlock) {
  ScopedTempFolder dir;
  const std::string path = WriteSample(dir);
  const std::string before = ScopedTempFolder::ReadPath(path);
  {
    TBinaryFile file(path, cmNoCache, imFullIndex);
    auto* block = dynamic_cast<TIntegerBlock*>(file.GetByName("BLOCK_3", btInteger));
    block->SetValue(0, 33);
    EXPECT_EQ(MessageOf([&] { block->SetValue(1, 44); }), "Block \"BLOCK_3I\": index out of bounds: 1");
    EXPECT_EQ(MessageOf([&] { block->Insert(0, 1); }), "Block \"BLOCK_3I\" can not be written to!");
    EXPECT_EQ(MessageOf([&] { file.AddIntegerBlock("MORE___"); }), "File can not be written to!");
  }
  const std::string after = ScopedTempFolder::ReadPath(path);
  ASSERT_EQ(after.size(), before.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < after.size(); ++i) differing += after[i] != before[i];
  EXPECT_EQ(differing, 1u);  // 3 -> 33 changes one byte, nothing else is touched
  TBinaryFile read(path, cmInMemory, imFullIndex);
  EXPECT_EQ(read.GetIntValue("BLOCK_3", 0), 33);
  EXPECT_EQ(read.GetIntValue("BLOCK_4", 0), 4);
}

TEST(BlockFileAccess, InPlaceStoresIntoACompressedFileAreRefused) {
  ScopedTempFolder dir;
  TBinaryFile source;
  source.AddIntegerBlock("COUNTER")->Add(1);
  source.SaveAsBinary(dir.Path("z.bin"), true);
  TBinaryFile file(dir.Path("z.bin"), cmNoCache, imFullIndex);
  auto* block = dynamic_cast<TIntegerBlock*>(file.GetByName("COUNTER", btInteger));
  EXPECT_EQ(MessageOf([&] { block->SetValue(0, 2); }), "Block \"COUNTERI\" can not be written to!");
}

TEST(BlockFileAccess, SavingALazilyReadFileOntoItselfKeepsItsData) {
  ScopedTempFolder dir;
  const std::string path = WriteSample(dir);
  {
    TBinaryFile file(path, cmNoCache, imIndexOnDemand);
    file.Save();
  }
  TBinaryFile read(path, cmInMemory, imFullIndex);
  EXPECT_EQ(read.GetIntValue("BLOCK_9", 0), 9);
  EXPECT_EQ(MessageOf([] { TBinaryFile().Save(); }), "TBinaryFile doesn't have a file name to save to.");
}

TEST(BlockFileAccess, ConvertsDoubleBlocksToSinglePrecisionInPlace) {
  ScopedTempFolder dir;
  const std::string path = WriteSample(dir);
  TBinaryFile file(path, cmCacheOnDemand, imIndexOnDemand);
  file.ConvertDoubleToSinglePrecision();
  EXPECT_EQ(file.CacheMode(), cmInMemory);
  const std::int32_t at = file.IndexOf("REALS__", btFloat);
  EXPECT_EQ(at, 11);
  auto* single = dynamic_cast<TSingleBlock*>(file.Get(at));
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->GetSingleValue(0), 0.1f);
  EXPECT_TRUE(std::isinf(single->GetSingleValue(2)));
  single->SetName("RENAMED");  // the replacement tells its container about a new name
  EXPECT_EQ(file.GetByName("RENAMED", btFloat), single);

  TDoubleBlock stranger("REALS__");  // not in the container: nothing happens
  std::unique_ptr<TVirtualBlock> replaced;
  EXPECT_EQ(ReplaceBySingleBlock(file.Blocks(), stranger, replaced), nullptr);
  EXPECT_EQ(replaced, nullptr);
  EXPECT_EQ(file.Count(), 13);
}

TEST(BlockFileAccess, LockNamesComeFromTheCanonicalPath) {
  ScopedTempFolder dir;
  dir.MakeFolder("sub");
  const std::string direct = TBinaryFile::LockNameOfFile(dir.Path("sub/f.inp"));
  EXPECT_EQ(TBinaryFile::LockNameOfFile(dir.Path("sub/../sub/./f.inp")), direct);
  EXPECT_EQ(direct.find('/'), std::string::npos);
  // The name a file is saved under before it exists is the one it is read under
  // afterwards, and a link to its folder leads to the same lock.
  dir.WriteFile("sub/f.inp", "x");
  EXPECT_EQ(TBinaryFile::LockNameOfFile(dir.Path("sub/f.inp")), direct);
  std::filesystem::create_directory_symlink(dir.Path("sub"), dir.Path("link"));
  EXPECT_EQ(TBinaryFile::LockNameOfFile(dir.Path("link/f.inp")), direct);
}

TEST(BlockFileLock, AReaderAndAWriterNeverBothProceed) {
  ScopedTempFolder dir;
  const std::string path = WriteSample(dir);
  const auto hold = [&](const char* AMode, const std::string& AReady) {
    TProcess holder = TProcess::Start({QVX_TEST_BLOCK_FILE_HOLDER, AMode, path, AReady, "6000"});
    EXPECT_TRUE(holder.Valid());
    for (int i = 0; i < 2000 && !std::filesystem::exists(AReady) && holder.Running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ScopedTempFolder::ReadPath(AReady), "held");
    return holder;
  };
  {
    TProcess writer = hold("write", dir.Path("writer"));
    // Both forms are tried, each with its retries, and both are refused.
    EXPECT_EQ(MessageOf([&] { TBinaryFile reader(path, cmCacheOnDemand, imIndexOnDemand); }),
              "File \"" + path + "\" is not a valid Quelto file.");
    writer.Terminate();
  }
  {
    TProcess reader = hold("read", dir.Path("reader"));
    TBinaryFile alsoReading(path, cmInMemory, imFullIndex);  // readers share the file
    EXPECT_EQ(MessageOf([&] { alsoReading.SaveAsBinary(path, false); }),
              "The process cannot write to file " + path + " because it is being used by another process.");
    reader.Terminate();
    alsoReading.SaveAsBinary(path, false);  // with the reader gone, the write proceeds
  }
}

TEST(BlockFileAccess, AFileReadWholeGivesBlocksThatSpanItsReadChunks) {
  // Blocks smaller than, straddling and larger than the chunks a whole file is read in
  // (a quarter MiB), between blocks of a few bytes.
  ScopedTempFolder dir;
  const std::vector<std::int32_t> counts = {1, 70000, 3, 30000, 50000, 2, 120000, 5};
  {
    TBinaryFile file;
    for (std::size_t b = 0; b < counts.size(); ++b) {
      auto* ints = file.AddIntegerBlock("INTS__" + std::to_string(b));
      for (std::int32_t i = 0; i < counts[b]; ++i) ints->Add(i * 7 + static_cast<std::int32_t>(b));
    }
    auto* reals = file.AddFloatBlock("REALS__");
    for (std::int32_t i = 0; i < 40000; ++i) reals->Add(0.5 * i);
    file.AddTextBlock("TEXT___")->Add("last");
    file.SaveAsBinary(dir.Path("chunks.bin"), false);
  }
  TBinaryFile read(dir.Path("chunks.bin"), cmInMemory, imFullIndex);
  for (std::size_t b = 0; b < counts.size(); ++b) {
    auto* ints = dynamic_cast<TIntegerBlock*>(read.GetByName("INTS__" + std::to_string(b), btInteger));
    ASSERT_NE(ints, nullptr) << b;
    ASSERT_EQ(ints->GetCount(), counts[b]) << b;
    for (std::int32_t i = 0; i < counts[b]; ++i)
      ASSERT_EQ(ints->GetValue(i), i * 7 + static_cast<std::int32_t>(b)) << b << " " << i;
  }
  auto* reals = dynamic_cast<TFloatBlock*>(read.GetByName("REALS__", btFloat));
  ASSERT_NE(reals, nullptr);
  ASSERT_EQ(reals->GetCount(), 40000);
  EXPECT_EQ(reals->GetDoubleValue(39999), 0.5 * 39999);
  EXPECT_EQ(dynamic_cast<TDataBlock*>(read.GetByName("TEXT___", btText))->GetStringValue(0), "last");
}

namespace block_file_access_test {

// Floats and doubles as their bits.
float SingleOf(std::uint32_t ABits) { return std::bit_cast<float>(ABits); }
double DoubleOf(std::uint64_t ABits) { return std::bit_cast<double>(ABits); }

constexpr std::int32_t kValues = 3000;
constexpr std::int32_t kDamaged = 2000;

// A file of calculated results: a single and a double block of kValues values, the same in a container block, and
// an integer block whose values have the bits of infinities; AValue at kDamaged of each float block.
std::string WriteResults(const ScopedTempFolder& ADir, const std::string& AName, std::uint32_t ASingle,
                         std::uint64_t ADouble) {
  TBinaryFile file;
  const auto fill = [&](TBlocksContainer& ABlocks) {
    TSingleBlock* singles = ABlocks.AddSingleBlock("SINGLES");
    TDoubleBlock* doubles = ABlocks.AddFloatBlock("DOUBLES");
    for (std::int32_t i = 0; i < kValues; ++i) {
      singles->AddSingle(i == kDamaged ? SingleOf(ASingle) : 0.5f * static_cast<float>(i));
      doubles->Add(i == kDamaged ? DoubleOf(ADouble) : -0.25 * i);
    }
  };
  fill(file.Blocks());
  fill(file.AddContainerBlock("S000001")->Blocks());
  file.AddIntegerBlock("BITS___")->Add(
      std::vector<std::int32_t>{static_cast<std::int32_t>(0x7F800000), static_cast<std::int32_t>(0xFF800001)});
  file.SaveAsBinary(ADir.Path(AName), false);
  return ADir.Path(AName);
}

}  // namespace block_file_access_test

// The values no calculation writes (infinities, NaNs with a payload, signalling or not, numbers beyond 1e35) are
// refused by every read of a file that asks it, whatever the file's cache mode and wherever the block stands: the
// message names the block and the value. A block held in memory is judged whole on its first read; one read from the
// file, by the values read.
TEST(BlockFileAccess, AFileOfCalculatedResultsRefusesValuesNoCalculationWritesOnEveryRead) {
  ScopedTempFolder dir;
  const std::string notFinite = "is neither a finite number nor the NaN of a value that is absent";
  const struct {
    const char* Name;
    std::uint32_t Single;
    std::uint64_t Double;
    std::string SingleWhy, DoubleWhy;
  } damages[] = {{"+infinity", 0x7F800000u, 0x7FF0000000000000ull, notFinite, notFinite},
                 {"-infinity", 0xFF800000u, 0xFFF0000000000000ull, notFinite, notFinite},
                 {"quiet NaN with a payload", 0x7FC00001u, 0x7FF8000000000001ull, notFinite, notFinite},
                 {"signalling NaN", 0xFF800001u, 0xFFF0000000000001ull, notFinite, notFinite},
                 // Random bytes read so in some 1 in 20 floats and 4 in 9 doubles.
                 {"a number beyond 1e35", std::bit_cast<std::uint32_t>(-3.4028235e38f),
                  std::bit_cast<std::uint64_t>(1.1e35), "is -3.403E38, beyond the 1E35 that no calculation exceeds",
                  "is 1.100E35, beyond the 1E35 that no calculation exceeds"}};
  using TRead = void (*)(TFloatBlock&);
  const struct {
    const char* Name;
    TRead Read;
    bool OnlyTheDamagedValue;  // reads only values at and around the damaged one
  } reads[] = {
      {"ToArray", [](TFloatBlock& B) { B.ToArray(); }, false},
      {"Values",
       [](TFloatBlock& B) {
         std::vector<double> storage;
         B.Values(storage);
       },
       false},
      {"CheckValues", [](TFloatBlock& B) { B.CheckValues(); }, false},
      {"GetDoubleValue", [](TFloatBlock& B) { B.GetDoubleValue(kDamaged); }, true},
      {"CopyValuesToBuffer",
       [](TFloatBlock& B) {
         double buffer[10];
         B.CopyValuesToBuffer(buffer, kDamaged - 5, 10);
       },
       true},
      {"ReadValuesToBuffer",
       [](TFloatBlock& B) {
         double buffer[10];
         B.ReadValuesToBuffer(buffer, kDamaged - 5, 10);
       },
       true},
  };
  for (const auto& damage : damages) {
    const std::string path = WriteResults(dir, "results.bin", damage.Single, damage.Double);
    for (const TCacheMode mode : {cmInMemory, cmCacheOnDemand, cmNoCache})
      for (const auto& read : reads)
        for (const char* name : {"SINGLES", "DOUBLES"})
          for (const bool nested : {false, true}) {
            SCOPED_TRACE(testing::Message() << damage.Name << ", " << EnumName(mode) << ", " << read.Name << ", "
                                            << name << (nested ? " in a container" : ""));
            TBinaryFile file(path, mode, imIndexOnDemand);
            file.RefuseValuesNoWriterMakes();
            TBlocksContainer& blocks =
                nested ? dynamic_cast<TContainerBlock*>(file.GetByName("S000001", btContainer))->Blocks()
                       : file.Blocks();
            auto* block = dynamic_cast<TFloatBlock*>(blocks.GetByName(name, btFloat));
            ASSERT_NE(block, nullptr);
            const bool singles = std::string(name) == "SINGLES";
            EXPECT_EQ(MessageOf([&] { read.Read(*block); }),
                      "Block \"" + std::string(name) + (singles ? "S" : "R") + "\": value " +
                          std::to_string(kDamaged + 1) + " of " + std::to_string(kValues) + " " +
                          (singles ? damage.SingleWhy : damage.DoubleWhy) + ": the block's values are damaged");
            // Values away from the damaged one read from a file that keeps none in memory; a block in memory is
            // damaged whole.
            if (read.OnlyTheDamagedValue && mode == cmNoCache) {
              EXPECT_EQ(block->GetDoubleValue(7), name[0] == 'S' ? 3.5 : -1.75);
            }
          }
    // A file that does not ask hands the values out as they are, and integer blocks are never judged.
    TBinaryFile plain(path, cmCacheOnDemand, imFullIndex);
    const double stored = dynamic_cast<TFloatBlock*>(plain.GetByName("DOUBLES", btFloat))->ToArray()[kDamaged];
    EXPECT_EQ(std::bit_cast<std::uint64_t>(stored), damage.Double);
    TBinaryFile judged(path, cmInMemory, imFullIndex);
    judged.RefuseValuesNoWriterMakes();
    EXPECT_EQ(dynamic_cast<TIntegerBlock*>(judged.GetByName("BITS___", btInteger))->ToArray().size(), 2u);
    EXPECT_NE(MessageOf([&] { judged.CheckFloatValues(); }).find("SINGLES"), std::string::npos);
  }
}

// What a writer stores is a value of the file: the NaN of a value that is absent (quiet, without payload, of either
// sign), the marks of no prescribed displacement (1e20) and of no water level (1e30), numbers up to 1e35, numbers
// below the normal range and a negative zero.
TEST(BlockFileAccess, WhatAWriterStoresIsReadAsStored) {
  ScopedTempFolder dir;
  const struct {
    const char* Name;
    std::uint32_t Single;
    std::uint64_t Double;
  } values[] = {
      {"the NaN of an absent value", 0x7FC00000u, 0x7FF8000000000000ull},
      {"the negative NaN of an absent value", 0xFFC00000u, 0xFFF8000000000000ull},
      {"no prescribed displacement", std::bit_cast<std::uint32_t>(1e20f), std::bit_cast<std::uint64_t>(1e20)},
      {"no water level", std::bit_cast<std::uint32_t>(-1e30f), std::bit_cast<std::uint64_t>(1e30)},
      {"the largest magnitude", std::bit_cast<std::uint32_t>(static_cast<float>(-1e35)),
       std::bit_cast<std::uint64_t>(1e35)},
      {"the least number", 0x00000001u, 0x8000000000000001ull},
      {"a negative zero", 0x80000000u, 0x8000000000000000ull},
  };
  for (const auto& value : values) {
    SCOPED_TRACE(value.Name);
    const std::string path = WriteResults(dir, "stored.bin", value.Single, value.Double);
    for (const TCacheMode mode : {cmInMemory, cmCacheOnDemand, cmNoCache}) {
      TBinaryFile file(path, mode, imFullIndex);
      file.RefuseValuesNoWriterMakes();
      EXPECT_EQ(MessageOf([&] { file.CheckFloatValues(); }), "");
      for (const char* name : {"SINGLES", "DOUBLES"}) {
        auto* block = dynamic_cast<TFloatBlock*>(file.GetByName(name, btFloat));
        const double read = block->ToArray()[kDamaged];
        const double stored = name[0] == 'S' ? SingleOf(value.Single) : DoubleOf(value.Double);
        EXPECT_TRUE(std::bit_cast<std::uint64_t>(read) == std::bit_cast<std::uint64_t>(stored) ||
                    (std::isnan(read) && std::isnan(stored)))
            << name << " " << read;
        EXPECT_EQ(block->GetDoubleValue(kDamaged + 1), name[0] == 'S' ? 1000.5 : -500.25) << name;
      }
    }
  }
}
