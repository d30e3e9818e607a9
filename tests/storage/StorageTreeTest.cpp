// The contract every back end fulfils: tree operations, named values, every
// value kind through a file and back, BLOBs around the compression threshold,
// comparison, and clear errors for damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <fstream>
#include <limits>

#include "runtime/Streams.h"
#include "storage/HierarchicStorage.h"
#include "tests/storage/StorageTestSupport.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedFileSizeLimit.h"

namespace qvx {
namespace storage_tree_test {

using storage_test::PatternBytes;
using storage_test::RaisedMessage;
using storage_test::TBackEnd;

// Builds trees through the class object of the back end under test, so the same expectations hold
// for XML, JSON and both binary layouts. Tests mostly fill a root, pass it through RoundTrip and
// question the loaded copy; others alter marks or file bytes to see how reading fails. Each test
// has its own folder, and the layout guard stays in force from saving to the last lazy read. The
// conversion tests at the end use no fixture: they name their classes directly, or let file
// extensions choose them.
class StorageTreeTest : public testing::TestWithParam<TBackEnd> {
protected:
  std::unique_ptr<THierarchicStorage> NewRoot(const std::string& name = "root") {
    return GetParam().Class->Create(name);
  }
  std::string FileName(const std::string& base = "tree") { return FFolder.Path(base + GetParam().Extension()); }
  // Saves the tree and reads it back into a new root of the same name.
  std::unique_ptr<THierarchicStorage> RoundTrip(THierarchicStorage& root) {
    const std::string file = FileName();
    root.SaveToFile(file);
    auto loaded = NewRoot(root.GetName());
    loaded->LoadFromFile(file);
    return loaded;
  }
  bool IsBinary() const { return GetParam().BinaryVersion != 0; }

  test::ScopedTempFolder FFolder;
  storage_test::ScopedLayout FLayout{GetParam()};
};

// Lookup by name returns the first of several equal names and null when there is none, whereas a
// wrong index raises.
TEST_P(StorageTreeTest, ChildrenKeepTheirOrderAndAreFoundByNameIgnoringCase) {
  auto root = NewRoot();
  // A node without children has a message of its own; the range error appears only once there are
  // some.
  EXPECT_EQ(RaisedMessage([&] { root->GetChildByIndex(0); }), "Children do not exist for root");
  root->AddChild("alpha");
  THierarchicStorage* second = root->AddChild("beta");
  root->AddChild("beta");
  EXPECT_EQ(root->GetChildCount(), 3);
  EXPECT_EQ(root->GetChildByIndex(1), second);
  EXPECT_EQ(root->GetChildByName("BETA"), second);
  EXPECT_EQ(root->GetChildByName("gamma"), nullptr);
  EXPECT_EQ(second->Parent(), root.get());
  // HierarchyRoot climbs past the direct parent: the leaf hangs below "beta" but reports the top
  // node.
  EXPECT_EQ(second->AddChild("leaf")->HierarchyRoot(), root.get());
  EXPECT_THROW(root->GetChildByIndex(3), EArgumentOutOfRangeException);
  EXPECT_THROW(root->GetChildByIndex(-1), EArgumentOutOfRangeException);
  // AddChild creates nodes of the same class as their parent, so a tree never mixes back ends
  // here.
  EXPECT_EQ(&root->GetChildByIndex(0)->ClassType(), GetParam().Class);
}

TEST_P(StorageTreeTest, NamesWithNulAreRefused) {
  auto root = NewRoot();
  // The length is passed explicitly, as a plain literal would end at the NUL and give the valid
  // name "a".
  EXPECT_EQ(RaisedMessage([&] { root->AddChild(std::string("a\0b", 3)); }), "Cannot specify a name with a #0 in it!");
  EXPECT_THROW(GetParam().Class->Create(std::string("\0", 1)), EInvalidName);
  // The refused child must not stay behind half added.
  EXPECT_EQ(root->GetChildCount(), 0);
}

TEST_P(StorageTreeTest, NamedValuesAreKeyedByTheirNormalisedName) {
  auto root = NewRoot();
  // Names are trimmed and put in lower case, so " Colour " is kept as "colour", and the later
  // "COLOUR" overwrites it instead of adding a second entry.
  root->SetNamedValue(" Colour ", "red");
  EXPECT_EQ(root->GetNamedValue("colour", "none"), "red");
  EXPECT_EQ(root->GetNamedValue("COLOUR"), "red");
  root->SetNamedValue("COLOUR", "blue");
  EXPECT_EQ(root->GetNamedValueCount(), 1);
  EXPECT_EQ(root->GetNamedValueName(0), "colour");
  EXPECT_EQ(root->GetNamedValue("colour"), "blue");
  EXPECT_EQ(root->GetNamedValue("missing", "default"), "default");
  root->SetNamedValue("empty", "");
  EXPECT_EQ(root->GetNamedValue("empty", "default"), "default");  // empty reads as missing
  // Blanks are trimmed before the check for emptiness, so a name of two spaces fails just like "".
  EXPECT_THROW(root->SetNamedValue("  ", "x"), EEmptyName);
  EXPECT_THROW(root->SetNamedValue("", "x"), EEmptyName);
}

TEST_P(StorageTreeTest, ManyNamedValuesKeepTheirOrderAroundTheBlobMarker) {
  // Enough named values for the back ends to index them, in no sorted order,
  // with a compressed BLOB set halfway (the XML and JSON back ends keep its
  // marker among the named values, where no reader sees it).
  constexpr int kCount = 2000;
  // 7919 shares no factor with 2000, so each number from 0 to 1999 appears exactly once, in
  // scattered order: i = 0, 1, 2 give 0, 1919, 1838.
  auto nameOf = [](int i) { return "value" + std::to_string((i * 7919) % kCount); };
  auto root = NewRoot();
  THierarchicStorage* node = root->AddChild("node");
  for (int i = 0; i < kCount; ++i) {
    node->SetNamedValue(nameOf(i), std::to_string(i));
    // At i = 1000 a BLOB of 300 bytes, long enough to be compressed, adds its two marks amid the
    // ordinary names.
    if (i == kCount / 2) node->SetValueAsBlobBuffer(PatternBytes(300).data(), 300);
  }
  node->SetNamedValue("VALUE7", "seven");  // an existing name keeps its place
  // Runs the same checks on the tree in memory and on its reloaded copy. The list holds raw
  // pointers, so the copy is released here and must be taken over at once.
  for (THierarchicStorage* tree : {root.get(), RoundTrip(*root).release()}) {
    // Owns only the reloaded copy; for the first pass it stays null, because the outer pointer
    // already owns that tree.
    std::unique_ptr<THierarchicStorage> owned(tree == root.get() ? nullptr : tree);
    THierarchicStorage* n = tree->GetChildByName("node");
    ASSERT_EQ(n->GetNamedValueCount(), kCount + 2);  // with the BLOB's two compression marks
    int seen = 0;
    for (int i = 0; i < n->GetNamedValueCount(); ++i) {
      const std::string name = n->GetNamedValueName(i);
      // The marks are skipped so that only the relative order of the other names counts. That is
      // why a separate counter, not i, feeds nameOf.
      if (name == "node_compression_type" || name == "node_uncompressed_size_bytes") continue;
      ASSERT_EQ(name, nameOf(seen)) << i;
      ++seen;
    }
    // 1234 * 7919 = 9772046, which leaves 46, so "Value46" must find the text written in round
    // 1234.
    EXPECT_EQ(n->GetNamedValue("Value" + std::to_string((1234 * 7919) % kCount)), "1234");
    EXPECT_EQ(n->GetNamedValue("value7"), "seven");
    // The names end at value1999, so value2000 is the nearest one that must be missed.
    EXPECT_EQ(n->GetNamedValue("value" + std::to_string(kCount), "none"), "none");
    EXPECT_EQ(n->GetValueAsBlobBytes(), PatternBytes(300));
  }
}

// The values sit at the edges where a text form or a narrower type would lose something. Getters
// are mostly given a default that differs from the expected value, so a value lost in the file
// cannot pass unnoticed.
TEST_P(StorageTreeTest, EveryValueKindSurvivesAFile) {
  const std::vector<std::uint8_t> large = PatternBytes(10000);
  auto root = NewRoot("model");
  root->SetNamedValue("Unicode", "Ærø ✓ 日本");
  root->AddChild("flag")->SetValueAsBoolean(true);
  root->AddChild("off")->SetValueAsBoolean(false);
  // The smallest 32-bit integer, written as a subtraction because 2147483648 alone does not fit an
  // int.
  root->AddChild("int32")->SetValueAsInt32(-2147483647 - 1);
  // This is 2^53 + 1, which a double cannot hold; a detour through floating point would change it
  // to a neighbour.
  root->AddChild("int64")->SetValueAsInt64(9007199254740993LL);
  root->AddChild("tenth")->SetValueAsDouble(0.1);
  // The smallest positive double, which a writer with too few digits or a reader that flushes tiny
  // numbers would turn into something else.
  root->AddChild("tiny")->SetValueAsDouble(std::numeric_limits<double>::denorm_min());
  root->AddChild("negzero")->SetValueAsDouble(-0.0);
  root->AddChild("huge")->SetValueAsDouble(-1.7976931348623157e308);
  // Markup characters and both kinds of quote need escaping. The carriage return matters too,
  // since an XML parser turns a bare CR LF into LF.
  root->AddChild("text")->SetValueAsString("a <b> & \"c\" 'd'\r\n\ttab ✓");
  // A null buffer is valid when the size is 0, and the node still counts as a BLOB.
  root->AddChild("blob0")->SetValueAsBlobBuffer(nullptr, 0);
  // 100 and 101 bytes lie on either side of the compression threshold, so both ways of storing
  // pass through the file.
  root->AddChild("blob100")->SetValueAsBlobBuffer(large.data(), 100);
  root->AddChild("blob101")->SetValueAsBlobBuffer(large.data(), 101);
  root->AddChild("blobLarge")->SetValueAsBlobBuffer(large.data(), static_cast<std::int64_t>(large.size()));
  THierarchicStorage* nested = root->AddChild("nested");
  nested->AddChild("deeper")->AddChild("deepest")->SetValueAsString("bottom");

  auto loaded = RoundTrip(*root);
  EXPECT_EQ(loaded->GetNamedValue("unicode"), "Ærø ✓ 日本");
  EXPECT_TRUE(loaded->GetChildByName("flag")->GetValueAsBoolean(false));
  EXPECT_FALSE(loaded->GetChildByName("off")->GetValueAsBoolean(true));
  EXPECT_EQ(loaded->GetChildByName("int32")->GetValueAsInt32(0), -2147483647 - 1);
  EXPECT_EQ(loaded->GetChildByName("int64")->GetValueAsInt64(0), 9007199254740993LL);
  EXPECT_EQ(loaded->GetChildByName("tenth")->GetValueAsDouble(0), 0.1);
  EXPECT_EQ(loaded->GetChildByName("tiny")->GetValueAsDouble(0), std::numeric_limits<double>::denorm_min());
  // Negative zero compares equal to zero, so only the sign bit can show that it survived.
  EXPECT_TRUE(std::signbit(loaded->GetChildByName("negzero")->GetValueAsDouble(1)));
  EXPECT_EQ(loaded->GetChildByName("huge")->GetValueAsDouble(0), -1.7976931348623157e308);
  EXPECT_EQ(loaded->GetChildByName("text")->GetValueAsString(""), "a <b> & \"c\" 'd'\r\n\ttab ✓");
  for (const auto& [name, size] : {std::pair{"blob0", 0}, {"blob100", 100}, {"blob101", 101}, {"blobLarge", 10000}}) {
    THierarchicStorage* blob = loaded->GetChildByName(name);
    ASSERT_NE(blob, nullptr) << name;
    EXPECT_EQ(blob->GetValueType(), svtBlob) << name;
    EXPECT_EQ(blob->GetValueAsBlobSize(), size) << name;
    // All the BLOBs were cut from the front of the same pattern, so a prefix of the given size is
    // the expected content.
    EXPECT_EQ(blob->GetValueAsBlobBytes(), std::vector<std::uint8_t>(large.begin(), large.begin() + size)) << name;
  }
  EXPECT_EQ(loaded->GetChildByName("nested")->GetChildByName("deeper")->GetChildByName("deepest")->GetValueAsString(""),
            "bottom");
  // A tree read back compares equal to itself read once more.
  auto again = RoundTrip(*loaded);
  // The original tree is left out of this comparison because text formats bring typed values back
  // as strings.
  EXPECT_TRUE(loaded->SameAs(*again));
}

TEST_P(StorageTreeTest, NaNAndInfinitiesReadBackAsThemselves) {
  auto root = NewRoot();
  root->AddChild("nan")->SetValueAsDouble(std::numeric_limits<double>::quiet_NaN());
  root->AddChild("inf")->SetValueAsDouble(-std::numeric_limits<double>::infinity());
  root->AddChild("pinf")->SetValueAsDouble(std::numeric_limits<double>::infinity());
  auto loaded = RoundTrip(*root);
  // NaN is unequal even to itself, so an equality check would fail on a correct result.
  EXPECT_TRUE(std::isnan(loaded->GetChildByName("nan")->GetValueAsDouble(7)));
  EXPECT_EQ(loaded->GetChildByName("inf")->GetValueAsDouble(7), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(loaded->GetChildByName("pinf")->GetValueAsDouble(7), std::numeric_limits<double>::infinity());
  // The text forms are those written before.
  EXPECT_EQ(loaded->GetChildByName("nan")->GetValueAsString(""), "NAN");
  EXPECT_EQ(loaded->GetChildByName("inf")->GetValueAsString(""), "-INF");
}

TEST_P(StorageTreeTest, NumbersAndTextsConvertOnReading) {
  auto root = NewRoot();
  root->AddChild("d")->SetValueAsDouble(2.0);
  root->AddChild("half")->SetValueAsDouble(2.5);
  root->AddChild("big")->SetValueAsInt64(3000000000LL);
  root->AddChild("yes")->SetValueAsString("Yes");
  root->AddChild("num")->SetValueAsString("12");
  auto loaded = RoundTrip(*root);
  EXPECT_EQ(loaded->GetChildByName("d")->GetValueAsInt64(-1), 2);
  // 2.5 has no exact integer form, so the getter answers with its default of -1 instead of
  // rounding, whereas 2.0 above becomes 2.
  EXPECT_EQ(loaded->GetChildByName("half")->GetValueAsInt64(-1), -1);
  EXPECT_EQ(loaded->GetChildByName("half")->GetValueAsString(""), "2.5");
  // 3000000000 is a whole number but exceeds 2147483647. That raises an error, unlike the fraction
  // above, which falls back to the default.
  EXPECT_THROW(loaded->GetChildByName("big")->GetValueAsInt32(0), ERangeError);
  EXPECT_EQ(loaded->GetChildByName("big")->GetValueAsDouble(0), 3e9);
  EXPECT_TRUE(loaded->GetChildByName("yes")->GetValueAsBoolean(false));
  EXPECT_EQ(loaded->GetChildByName("num")->GetValueAsInt32(0), 12);
  EXPECT_EQ(loaded->GetChildByName("num")->GetValueAsDouble(0), 12.0);
  EXPECT_EQ(loaded->GetValueAsString("none"), "none");  // no value
}

TEST_P(StorageTreeTest, BlobsAboveOneHundredBytesAreCompressed) {
  const std::vector<std::uint8_t> bytes(500, 0x55);
  auto root = NewRoot();
  THierarchicStorage* raw = root->AddChild("raw");
  raw->SetValueAsBlobBuffer(bytes.data(), 100);
  // The threshold is exclusive: exactly 100 bytes stay raw and carry no marks, so a BLOB without
  // marks means raw data.
  EXPECT_EQ(raw->GetNamedValueCount(), 0);
  EXPECT_EQ(raw->GetStoredBlobSize(), 100);
  THierarchicStorage* packed = root->AddChild("packed");
  packed->SetValueAsBlobBuffer(bytes.data(), 101);
  EXPECT_EQ(packed->GetNamedValue("Node_Compression_Type"), "zlib");
  EXPECT_EQ(packed->GetNamedValue("Node_Uncompressed_Size_Bytes"), "101");
  // The repeated byte 0x55 packs well, so even 101 bytes end up smaller than before.
  EXPECT_LT(packed->GetStoredBlobSize(), 101);
  // The reported size comes from the uncompressed length, not from the stored bytes.
  EXPECT_EQ(packed->GetValueAsBlobSize(), 101);
  EXPECT_EQ(packed->GetValueAsBlobBytes(), std::vector<std::uint8_t>(101, 0x55));

  // The same BLOB stored raw over the compressed one stays readable.
  THierarchicStorage::SetBlobCompressionDisabled(true);
  THierarchicStorage* again = root->AddChild("again");
  // Above the threshold, yet stored raw while compression is switched off, hence 101 stored bytes
  // and no mode.
  again->SetValueAsBlobBuffer(bytes.data(), 101);
  // This node still has the zlib marks of its earlier content. Setting raw bytes has to do away
  // with them, or reading would try to decompress 300 plain bytes or expect 101.
  packed->SetValueAsBlobBuffer(bytes.data(), 300);
  // The switch is static and thus shared by all storages, so leaving it on would change every
  // later test in the process. No fatal assertion stands between the two calls.
  THierarchicStorage::SetBlobCompressionDisabled(false);
  EXPECT_EQ(again->GetNamedValue("Node_Compression_Type"), "");
  EXPECT_EQ(again->GetStoredBlobSize(), 101);
  auto loaded = RoundTrip(*root);
  EXPECT_EQ(loaded->GetChildByName("packed")->GetValueAsBlobBytes(), std::vector<std::uint8_t>(300, 0x55));
  EXPECT_EQ(loaded->GetChildByName("raw")->GetValueAsBlobBytes(), std::vector<std::uint8_t>(100, 0x55));
}

TEST_P(StorageTreeTest, BlobsReadThroughStreams) {
  auto root = NewRoot();
  TBytesStream source(PatternBytes(3000, 7));
  source.SetPosition(1234);  // the whole stream is stored, whatever its position
  root->SetValueAsBlob(&source);
  TMemoryStream target;
  // The old text must be replaced, not appended to: the size ends at 3000, not 3011, and the
  // position is back at the start, ready for reading.
  target.WriteBuffer("old content", 11);
  root->GetValueAsBlob(target);
  EXPECT_EQ(target.Position(), 0);
  ASSERT_EQ(target.Size(), 3000);
  EXPECT_EQ(std::vector<std::uint8_t>(target.Memory(), target.Memory() + 3000), PatternBytes(3000, 7));
  auto empty = root->AddChild("empty");
  // A null stream stores an empty BLOB, which differs from a node without a value.
  empty->SetValueAsBlob(nullptr);
  EXPECT_EQ(empty->GetValueType(), svtBlob);
  EXPECT_EQ(empty->GetValueAsBlobSize(), 0);
}

TEST_P(StorageTreeTest, DamagedBlobsRaiseClearErrors) {
  auto root = NewRoot();
  const std::vector<std::uint8_t> bytes = PatternBytes(400);
  THierarchicStorage* node = root->AddChild("node");
  node->SetValueAsBlobBuffer(bytes.data(), 400);

  // The marks are ordinary named values, so a test can falsify them while the compressed bytes
  // stay as they are.
  node->SetNamedValue("Node_Compression_Type", "lzma");
  EXPECT_EQ(RaisedMessage([&] { node->GetValueAsBlobBytes(); }), "Unsupported compression mode: \"lzma\"");

  node->SetNamedValue("Node_Compression_Type", "ZLIB");  // any letter case
  // One byte less than the true 400: output that does not match the claimed size is an error, not
  // a shortened result.
  node->SetNamedValue("Node_Uncompressed_Size_Bytes", "399");
  EXPECT_THROW(node->GetValueAsBlobBytes(), EZDecompressionError);
  node->SetNamedValue("Node_Uncompressed_Size_Bytes", "2000000000");  // refused before allocating
  EXPECT_THROW(node->GetValueAsBlobBytes(), EZDecompressionError);
  // With the true size back the BLOB reads correctly, so the failed attempts did no harm to the
  // stored data.
  node->SetNamedValue("Node_Uncompressed_Size_Bytes", "400");
  EXPECT_EQ(node->GetValueAsBlobBytes(), bytes);

  THierarchicStorage* garbage = root->AddChild("garbage");
  const std::vector<std::uint8_t> noise = PatternBytes(50, 3);
  // 50 bytes are kept raw, so calling them zlib afterwards presents noise to the decompressor. The
  // claimed size is plausible, which leaves the content itself to raise the error.
  garbage->SetValueAsBlobBuffer(noise.data(), 50);
  garbage->SetNamedValue("Node_Compression_Type", "zlib");
  garbage->SetNamedValue("Node_Uncompressed_Size_Bytes", "50");
  EXPECT_THROW(garbage->GetValueAsBlobBytes(), EZDecompressionError);
}

TEST_P(StorageTreeTest, SameAsComparesDeeply) {
  // Makes independent trees that are equal except for the last BLOB byte, so each comparison below
  // isolates one difference.
  auto build = [&](std::uint8_t lastByte) {
    auto root = NewRoot("same");
    root->SetNamedValue("a", "1");
    THierarchicStorage* child = root->AddChild("child");
    child->SetValueAsString("text");
    std::vector<std::uint8_t> bytes = PatternBytes(200);
    bytes.back() = lastByte;
    root->AddChild("blob")->SetValueAsBlobBuffer(bytes.data(), 200);
    return root;
  };
  auto a = build(1);
  auto b = build(1);
  auto c = build(2);
  EXPECT_TRUE(a->SameAs(*b));
  EXPECT_FALSE(a->SameAs(*c));  // one BLOB byte differs
  // A change one level down must show. The tree b is spent after this, hence the new tree d for
  // the next case.
  b->GetChildByName("child")->SetValueAsString("other");
  EXPECT_FALSE(a->SameAs(*b));
  auto d = build(1);
  // One side has an extra named value, while all the values they share still agree.
  d->SetNamedValue("b", "2");
  EXPECT_FALSE(a->SameAs(*d));
}

TEST_P(StorageTreeTest, OnlyARootLoadsAndReadingErrorsNameTheFile) {
  auto root = NewRoot();
  THierarchicStorage* child = root->AddChild("child");
  // No such file has been written, yet the message is about the root: the check comes before the
  // file is opened.
  EXPECT_EQ(RaisedMessage([&] { child->LoadFromFile(FileName()); }), "Can only load root storage from file!");
  // The binary case is a header of exactly 52 bytes, ending at \x1A with nothing after it. The
  // other text is malformed as XML and as JSON alike.
  const std::string file =
      FFolder.WriteFile("broken" + GetParam().Extension(),
                        IsBinary() ? std::string("*** QUELTO BINARY XML ***\r\nMinimumReaderVersion=1\r\n\x1A", 52)
                                   : std::string("{<broken"));
  const auto message = RaisedMessage([&] { root->LoadFromFile(file); });
  // RaisedMessage returns an optional, so the test has to stop here if nothing was raised, before
  // the next line reads it.
  ASSERT_TRUE(message);
  EXPECT_TRUE(message->starts_with("Error reading \"" + file + "\": ")) << *message;
  // A file that cannot be opened has its own exception type, apart from the errors in its content.
  EXPECT_THROW(root->LoadFromFile(FFolder.Path("missing" + GetParam().Extension())), EFOpenError);
}

TEST_P(StorageTreeTest, TruncatedAndDamagedFilesNeverCrash) {
  auto root = NewRoot("model");
  root->SetNamedValue("id", "{1}");
  for (int i = 0; i < 4; ++i) {
    THierarchicStorage* item = root->AddChild("item");
    item->SetValueAsInt32(i);
    item->SetNamedValue("name", "n" + std::to_string(i));
    // Each item gets a different seed, and 150 bytes are enough for compression, so damage can
    // also hit packed data.
    item->AddChild("blob")->SetValueAsBlobBuffer(PatternBytes(150, i).data(), 150);
    item->AddChild("text")->SetValueAsString("value");
  }
  const std::string good = FileName("good");
  root->SaveToFile(good);
  const std::string bytes = test::ScopedTempFolder::ReadPath(good);
  // Reads every node's values, so that lazily read back ends meet the damage too.
  std::function<void(THierarchicStorage&)> visit = [&](THierarchicStorage& node) {
    node.GetName();
    node.GetValueAsString("");
    for (int i = 0; i < node.GetNamedValueCount(); ++i) node.GetNamedValue(node.GetNamedValueName(i));
    if (node.GetValueType() == svtBlob) node.GetValueAsBlobBytes();
    for (int i = 0; i < node.GetChildCount(); ++i) visit(*node.GetChildByIndex(i));
  };
  auto tryLoad = [&](const std::string& content) {
    // Each attempt overwrites the same file, which works because the tree loaded from it is gone
    // by the end of the call.
    const std::string file = FFolder.WriteFile("damaged" + GetParam().Extension(), content);
    auto loaded = NewRoot("model");
    try {
      loaded->LoadFromFile(file);
      // Loading may succeed on damaged bytes, so the walk belongs inside the try block as well.
      visit(*loaded);
    } catch (const Exception&) {
      // A clear error is fine; a crash or another kind of exception is not.
    }
  };
  // Steps widen with the length: every cut below 64 bytes is tried, from 64 on every second one,
  // and at 640 the step is 11. The header is covered densely without making the loop slow.
  for (std::size_t length = 0; length < bytes.size(); length += 1 + length / 64) tryLoad(bytes.substr(0, length));
  // The fixed seed yields the same damage in each run, so a failure can be repeated.
  std::mt19937 random(5);
  for (int i = 0; i < 300; ++i) {
    std::string damaged = bytes;
    // Up to four bytes change per round, as positions may coincide. The new value is drawn before
    // the position, because an assignment evaluates its right side first.
    for (int k = 0; k < 4; ++k) damaged[random() % damaged.size()] = static_cast<char>(random());
    tryLoad(damaged);
  }
}

TEST_P(StorageTreeTest, AFailedSaveLeavesTheOldFileWhole) {
  auto root = NewRoot();
  root->AddChild("x")->SetValueAsString("first");
  const std::string file = FFolder.Path("saved/tree" + GetParam().Extension());
  root->SaveToFile(file);
  const std::string before = test::ScopedTempFolder::ReadPath(file);
  // Four texts of 65536 bytes make 262144, so the save runs into the limit of 16384 in any format.
  for (int i = 0; i < 4; ++i) root->AddChild("big")->SetValueAsString(std::string(64 * 1024, 'b'));
  {
    constexpr rlim_t kCap = 16 * 1024;  // far below the new tree, above the old file
    // Checks the premise: the old file by itself must fit under the limit.
    ASSERT_LT(before.size(), kCap);
    // Confined to this block so that the comparison and everything after it run without the limit.
    test::ScopedFileSizeLimit limit(kCap);
    EXPECT_THROW(root->SaveToFile(file), Exception);
  }
  // The failed save must not have touched the target, so new content may only take its place once
  // it is written completely.
  EXPECT_EQ(test::ScopedTempFolder::ReadPath(file), before);
  int files = 0;  // and no temporary file is left beside it
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(FFolder.Path("saved"))) ++files;
  EXPECT_EQ(files, 1);
}

TEST_P(StorageTreeTest, SavingReplacesTheFileWhole) {
  auto root = NewRoot();
  root->AddChild("x")->SetValueAsString("first");
  const std::string file = FFolder.Path("sub/dir/tree" + GetParam().Extension());
  root->SaveToFile(file);  // folders are created
  auto loaded = NewRoot();
  loaded->LoadFromFile(file);
  // Saving over the file the loaded tree came from leaves the loaded tree readable.
  root->GetChildByName("x")->SetValueAsString("second");
  root->SaveToFile(file);
  // A back end that reads lazily still needs the old content after the name leads to new data, so
  // saving must replace the file, not write into it.
  EXPECT_EQ(loaded->GetChildByName("x")->GetValueAsString(""), "first");
  // The harder case: the tree is saved over the very file it was loaded from, and its values must
  // still be readable while that happens.
  loaded->SaveToFile(file);
  auto again = NewRoot();
  again->LoadFromFile(file);
  EXPECT_EQ(again->GetChildByName("x")->GetValueAsString(""), "first");
  // No temporary file is left beside it.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(FFolder.Path("sub/dir"))) ++files;
  EXPECT_EQ(files, 1);
}

TEST_P(StorageTreeTest, ClearEmptiesARootForReuse) {
  auto root = NewRoot("model");
  root->AddChild("a");
  root->SetNamedValue("k", "v");
  // Children and named values go, but the name stays, as the message below with "model" shows.
  root->Clear();
  EXPECT_EQ(root->GetChildCount(), 0);
  EXPECT_EQ(root->GetNamedValueCount(), 0);
  // The cleared node counts as having no children at all, just like a new one, and does not report
  // a range error.
  EXPECT_EQ(RaisedMessage([&] { root->GetChildByIndex(0); }), "Children do not exist for model");
  root->AddChild("b")->SetValueAsInt32(4);
  auto loaded = RoundTrip(*root);
  EXPECT_EQ(loaded->GetChildCount(), 1);
  EXPECT_EQ(loaded->GetChildByName("b")->GetValueAsInt32(0), 4);
}

// Every test above runs once per back end. The labels become part of the test names, so they must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BackEnds, StorageTreeTest, testing::ValuesIn(storage_test::AllBackEnds()),
                         storage_test::BackEndName);

// --- Copy and conversion -------------------------------------------------------

TEST(StorageConversionTest, CopyInfersTheTypesOfTexts) {
  // Typed back ends keep strings apart from other values: only they infer.
  auto source = THSQvxBinaryXML::StaticClassType().Create("source");
  // Each text sits at the same index as its expected result below. "007" becomes the integer 7 and
  // "$10" is hexadecimal 16, but "1.10" stays a string, and so do "True" and "1e20" because of
  // their letter case. 99999999999 is too large for 32 bits and becomes a double.
  const char* texts[] = {"007", "1.10", "1.5", "true", "True", "-12", "1e20", "hello", "$10", "99999999999", "1E20"};
  for (const char* t : texts) source->AddChild("v")->SetValueAsString(t);
  auto target = THSQvxBinaryXML::StaticClassType().Create("source");
  target->CopyContentFrom(*source);
  const struct {
    TStorageValueType type;
    const char* text;
  } expected[] = {{svtInt32, "7"},     {svtString, "1.10"},        {svtDouble, "1.5"},  {svtBoolean, "true"},
                  {svtString, "True"}, {svtInt32, "-12"},          {svtString, "1e20"}, {svtString, "hello"},
                  {svtInt32, "16"},    {svtDouble, "99999999999"}, {svtDouble, "1E20"}};
  // Fatal, because the loop below fetches children by index and relies on there being eleven.
  ASSERT_EQ(target->GetChildCount(), 11);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(target->GetChildByIndex(i)->GetValueType(), expected[i].type) << texts[i];
    EXPECT_EQ(target->GetChildByIndex(i)->GetValueAsString(""), expected[i].text) << texts[i];
  }
  // The target has children from the first copy; copying is refused instead of merging or
  // replacing.
  EXPECT_EQ(RaisedMessage([&] { target->CopyContentFrom(*source); }),
            "Cannot copy to an already initialized storage: source");
}

TEST(StorageConversionTest, ConvertFromToCarriesATreeThroughEveryFormat) {
  test::ScopedTempFolder folder;
  auto root = THSQvxBinaryXML::StaticClassType().Create("settings");
  root->SetNamedValue("id", "{1}");
  root->AddChild("count")->SetValueAsInt32(42);
  root->AddChild("ratio")->SetValueAsDouble(0.1);
  root->AddChild("flag")->SetValueAsBoolean(true);
  root->AddChild("name")->SetValueAsString("Ærø");
  root->AddChild("blob")->SetValueAsBlobBuffer(PatternBytes(500).data(), 500);
  // Extensions select the format of each file, so the names decide which back ends the chain below
  // passes through.
  root->SaveToFile(folder.Path("a.qvxml"));

  THierarchicStorage::ConvertFromTo(folder.Path("a.qvxml"), folder.Path("b.xml"));
  THierarchicStorage::ConvertFromTo(folder.Path("b.xml"), folder.Path("c.json"));
  // The "out" folder does not exist yet; saving creates it.
  THierarchicStorage::ConvertFromTo(folder.Path("c.json"), folder.Path("out/d.qvxml"));

  // Created without a name on purpose: loading takes the root's name from the file.
  auto back = THSQvxBinaryXML::StaticClassType().Create("");
  back->LoadFromFile(folder.Path("out/d.qvxml"));
  EXPECT_EQ(back->GetName(), "settings");
  EXPECT_EQ(back->GetNamedValue("id"), "{1}");
  // XML and JSON record no types: the values arrive as texts, read by the typed getters.
  EXPECT_EQ(back->GetChildByName("count")->GetValueType(), svtString);
  EXPECT_EQ(back->GetChildByName("count")->GetValueAsInt32(0), 42);
  EXPECT_EQ(back->GetChildByName("ratio")->GetValueAsDouble(0), 0.1);
  EXPECT_TRUE(back->GetChildByName("flag")->GetValueAsBoolean(false));
  EXPECT_EQ(back->GetChildByName("name")->GetValueAsString(""), "Ærø");
  // The 500 bytes were compressed at the start, so the marks and the packed data had to travel
  // together through both text formats.
  EXPECT_EQ(back->GetChildByName("blob")->GetValueAsBlobBytes(), PatternBytes(500));
  EXPECT_EQ(back->GetChildByName("blob")->GetNamedValueCount(), 2);  // the compression marks, once each
}

TEST(StorageConversionTest, ConvertFromToRefusesBadNames) {
  test::ScopedTempFolder folder;
  const std::string same = folder.Path("a.xml");
  // The source does not exist, so this message shows that the names are compared before any file
  // is opened.
  EXPECT_EQ(RaisedMessage([&] { THierarchicStorage::ConvertFromTo(same, same); }),
            "Cannot convert files in-place: " + same);
  EXPECT_FALSE(std::filesystem::exists(same));
  EXPECT_EQ(RaisedMessage([&] { THierarchicStorage::ConvertFromTo(folder.Path("a.txt"), same); }),
            "Unkown file format: " + folder.Path("a.txt"));
  // The source is still missing here, yet the error is about the target: both extensions are
  // checked before reading begins.
  EXPECT_EQ(RaisedMessage([&] { THierarchicStorage::ConvertFromTo(same, folder.Path("b.ini")); }),
            "Unkown file format: " + folder.Path("b.ini"));
}

}  // namespace storage_tree_test
}  // namespace qvx
