// Binary XML: the byte layouts of versions 1 and 2 against bytes put together
// by hand from the format's tables, reading hand-made files, and the rules of
// the storage class (lazy, read-only trees, version gating, conversions).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>

#include "runtime/NameIndex.h"
#include "runtime/Streams.h"
#include "storage/BinaryXMLFormat.h"
#include "storage/QvxBinaryXML.h"
#include "tests/storage/StorageTestSupport.h"
#include "tests/support/BinaryXmlBytes.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/GrowthRatio.h"
#include "tests/support/ScopedToggles.h"
#include "tests/support/StorageTreeVisit.h"

namespace qvx {
namespace binary_xml_test {

using storage_test::RaisedMessage;
using namespace test::binary_xml_bytes;

// Returns the binary sections that follow the header text. The first 0x1A ends the header; the
// sections may contain the same byte as data, so searching from the back could cut them apart.
// Without a marker the result is empty, which cannot equal the expected sections.
std::string AfterMarker(const std::string& file) {
  const std::size_t marker = file.find('\x1A');
  return marker == std::string::npos ? std::string() : file.substr(marker + 1);
}

// The test framework builds a new fixture for each test, so folder and toggles are not shared
// between tests. The members are public because the helper templates further down are no members
// and call LoadBytes from outside.
class BinaryXMLTest : public testing::Test {
public:
  // The string is built from a pointer and a length, since the bytes contain zeros that would end
  // a plain C string.
  std::string SaveBytes(THierarchicStorage& root) {
    TMemoryStream stream;
    root.SaveToStream(stream);
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
  }
  // The bytes go through a real file, always called hand.qvxml, and the expected error messages
  // below quote that path. The name is given to the tree before loading, so a test can tell
  // whether the file replaced it.
  std::unique_ptr<THierarchicStorage> LoadBytes(const std::string& bytes, const std::string& name = "") {
    const std::string file = FFolder.WriteFile("hand.qvxml", bytes);
    auto root = THSQvxBinaryXML::StaticClassType().Create(name);
    root->LoadFromFile(file);
    return root;
  }

  test::ScopedTempFolder FFolder;
  test::ScopedToggles FToggles;
};

TEST_F(BinaryXMLTest, TheSmallestTreeHasTheDocumentedBytesInVersionOne) {
  auto root = THSQvxBinaryXML::StaticClassType().Create("model");
  using P = std::int32_t;
  // Sections without content are still written, with a length of 0 and in this fixed order. The
  // root takes one element record, one named-value length of 0 and one hierarchy record without
  // children.
  const std::string expected = Section<P>("Elements", Element<P>(0, 0, 0)) + Section<P>("Names", Counted<P>("model")) +
                               Section<P>("DataDouble", "") + Section<P>("DataInt32", "") +
                               Section<P>("DataInt64", "") + Section<P>("DataString", "") + Section<P>("DataBlob", "") +
                               Section<P>("Attributes", TBytes().template Num<P>(0).Data) +
                               Section<P>("ElementsHierarchy", Hierarchy<P>(0, 0));
  const std::string bytes = SaveBytes(*root);
  EXPECT_EQ(AfterMarker(bytes), expected);
  EXPECT_TRUE(
      bytes.starts_with("*** QUELTO BINARY XML ***\r\nFileFormatVersion=1\r\nMinimumReaderVersion=1\r\n"
                        "ApplicationName="));
  // Directory, version and time differ between machines and runs, so only the presence of their
  // keys is checked.
  const std::string header = bytes.substr(0, bytes.find('\x1A'));
  for (const char* key : {"\r\nApplicationDirectory=", "\r\nApplicationVersion=", "\r\nDateTime="})
    EXPECT_NE(header.find(key), std::string::npos) << key;
  // The last header line needs its line end too: HeaderValue finds no value that is not followed
  // by CR LF, as the last test shows.
  EXPECT_TRUE(header.ends_with("\r\n"));
}

// A tree that touches every section, built in a fixed order so that every
// position follows from the widths alone.
std::unique_ptr<THierarchicStorage> BuildRichTree() {
  auto root = THSQvxBinaryXML::StaticClassType().Create("Model");
  // The blanks and the capital are dropped on the way in: the expected names section holds
  // "colour". Setting the value here, before any child is added, puts that name second, right
  // after the root's.
  root->SetNamedValue(" Colour ", "red");
  THierarchicStorage* item = root->AddChild("Item");
  item->SetValueAsInt32(5);
  item->SetValueAsInt32(6);  // in place
  // This name equals "Item" apart from case, so it adds no name record, and both elements point to
  // the same one.
  THierarchicStorage* item2 = root->AddChild("ITEM");
  item2->SetValueAsString("x");
  item2->SetValueAsString("yz");  // appended
  // The flag is created after ITEM but hangs below Item. Element records follow creation while the
  // hierarchy goes parent first, so the two orders differ here and a writer that mixed them up
  // would be noticed.
  item->AddChild("flag")->SetValueAsBoolean(true);
  root->AddChild("d")->SetValueAsDouble(2.5);
  // 2 to the power of 40 does not fit into 32 bits, so a value cut short on the way would show.
  root->AddChild("big")->SetValueAsInt64(std::int64_t{1} << 40);
  const std::uint8_t blob[] = {1, 2, 3};
  root->AddChild("blob")->SetValueAsBlobBuffer(blob, 3);
  return root;
}

// Builds the expected sections of the rich tree for one position width: 4 bytes for version 1, 8
// bytes for version 2. Positions are computed from the width, so one function serves both layouts.
// It mirrors BuildRichTree step by step; a change to the order of calls there moves positions
// here.
template <class P>
std::string ExpectedRichTree() {
  constexpr P W = sizeof(P);
  // Two positions and one type byte: 9 bytes with a width of 4, 17 with a width of 8.
  constexpr P E = 2 * W + 1;  // element record size
  // Names, each stored once in lower case, in the order first written.
  const P model = 0, colour = model + W + 5, item = colour + W + 6, flag = item + W + 4, d = flag + W + 4,
          big = d + W + 1, blob = big + W + 3;
  // A name's position is the sum of the records before it, each a length of W bytes plus its
  // letters. With W = 4, model starts at 0, colour at 9, item at 19, flag at 27, d at 35, big at
  // 40 and blob at 47.
  const std::string names = Counted<P>("model") + Counted<P>("colour") + Counted<P>("item") + Counted<P>("flag") +
                            Counted<P>("d") + Counted<P>("big") + Counted<P>("blob");
  // With W = 4 the strings start at 0, 7 and 12. The "x" that was replaced keeps its bytes
  // although no element points to it any more; the record of ITEM refers to "yz" at 12.
  const P red = 0, x = red + W + 3, yz = x + W + 1;
  const std::string strings = Counted<P>("red") + Counted<P>("x") + Counted<P>("yz");
  // Element records in creation order: root, Item, ITEM, flag, d, big, blob.
  const std::string elements = Element<P>(model, 0, 0) + Element<P>(item, 2, 0) + Element<P>(item, 5, yz) +
                               Element<P>(flag, 1, 1) + Element<P>(d, 4, 0) + Element<P>(big, 3, 0) +
                               Element<P>(blob, 6, 0);
  (void)x;
  // Pre-order: root, Item, flag, ITEM, d, big, blob.
  const std::string attributes =
      TBytes().template Num<P>(2 * W).template Num<P>(colour).template Num<P>(red).Data + TBytes()
                                                                                              .template Num<P>(0)
                                                                                              .template Num<P>(0)
                                                                                              .template Num<P>(0)
                                                                                              .template Num<P>(0)
                                                                                              .template Num<P>(0)
                                                                                              .template Num<P>(0)
                                                                                              .Data;
  // The first number is the position of the element's record, a multiple of E, and the second its
  // number of direct children. The root has five, as the flag counts for Item only. The flag's
  // record is the fourth created, hence 3 * E, yet it stands third here.
  const std::string hierarchy = Hierarchy<P>(0, 5) + Hierarchy<P>(E, 1) + Hierarchy<P>(3 * E, 0) +
                                Hierarchy<P>(2 * E, 0) + Hierarchy<P>(4 * E, 0) + Hierarchy<P>(5 * E, 0) +
                                Hierarchy<P>(6 * E, 0);
  // The Boolean appears in no data section, since its value 1 sits in the element record itself.
  // DataInt32 holds just the 6, written over the 5, and the BLOB is a length followed by its three
  // bytes.
  return Section<P>("Elements", elements) + Section<P>("Names", names) +
         Section<P>("DataDouble", TBytes().template Num<double>(2.5).Data) +
         Section<P>("DataInt32", TBytes().template Num<std::int32_t>(6).Data) +
         Section<P>("DataInt64", TBytes().template Num<std::int64_t>(std::int64_t{1} << 40).Data) +
         Section<P>("DataString", strings) +
         Section<P>("DataBlob", TBytes().template Num<P>(3).Raw("\x01\x02\x03").Data) +
         Section<P>("Attributes", attributes) + Section<P>("ElementsHierarchy", hierarchy);
}

TEST_F(BinaryXMLTest, EverySectionHasTheDocumentedBytesInVersionOne) {
  EXPECT_EQ(AfterMarker(SaveBytes(*BuildRichTree())), ExpectedRichTree<std::int32_t>());
}

TEST_F(BinaryXMLTest, EverySectionHasTheDocumentedBytesInVersionTwo) {
  // The toggle has to exist before the tree is created, because a new tree already knows its
  // version, as the next test reads it straight after Create.
  FToggles.CreateToggleFile("FORCE_QVXML_VERSION_2");
  const std::string bytes = SaveBytes(*BuildRichTree());
  EXPECT_TRUE(bytes.starts_with("*** QUELTO BINARY XML ***\r\nFileFormatVersion=2\r\nMinimumReaderVersion=2\r\n"));
  EXPECT_EQ(AfterMarker(bytes), ExpectedRichTree<std::int64_t>());
}

TEST_F(BinaryXMLTest, WithBothTogglesVersionOneIsWritten) {
  FToggles.CreateToggleFile("FORCE_QVXML_VERSION_2");
  FToggles.CreateToggleFile("FORCE_QVXML_VERSION_1");
  auto root = THSQvxBinaryXML::StaticClassType().Create("model");
  // Create returns the base class, and the version is a member of the binary class only, hence the
  // cast.
  EXPECT_EQ(static_cast<THSQvxBinaryXML&>(*root).FileFormatVersion(), 1);
  EXPECT_TRUE(SaveBytes(*root).starts_with("*** QUELTO BINARY XML ***\r\nFileFormatVersion=1\r\n"));
}

TEST_F(BinaryXMLTest, AHandMadeFileIsReadWithSectionsInAnyOrderAndCase) {
  using P = std::int32_t;
  // root "cfg" (named value "mode" = "fast") with children "n" (int32 7) and "s" ("hi").
  const std::string names = Counted<P>("cfg") + Counted<P>("mode") + Counted<P>("n") + Counted<P>("s");
  // "fast" takes 4 + 4 bytes, so "hi" starts at 8. Among the names, "cfg" is at 0, "mode" at 7,
  // "n" at 15 and "s" at 20; these are the numbers used in the records below.
  const std::string strings = Counted<P>("fast") + Counted<P>("hi");
  const std::string elements = Element<P>(0, 0, 0) + Element<P>(15, 2, 0) + Element<P>(20, 5, 8);
  // The root has 8 bytes of named values, which is one pair: name position 7 and value position 0.
  // The last two zeros are the empty lists of the two children.
  const std::string attributes =
      TBytes().template Num<P>(8).template Num<P>(7).template Num<P>(0).template Num<P>(0).template Num<P>(0).Data;
  // Element records are 9 bytes in this layout, so the children's records lie at 9 and 18.
  const std::string hierarchy = Hierarchy<P>(0, 2) + Hierarchy<P>(9, 0) + Hierarchy<P>(18, 0);
  // The hierarchy comes before the elements and names it refers to, so the reader has to locate
  // the sections before it can resolve a position. The section called Unknown must be skipped by
  // its length, and the missing double, int64 and BLOB sections must do no harm because no element
  // uses them.
  const std::string file =
      HeaderText(1) + Section<P>("elementshierarchy", hierarchy) + Section<P>("ATTRIBUTES", attributes) +
      Section<P>("datastring", strings) + Section<P>("Unknown", "ignored") + Section<P>("names", names) +
      Section<P>("elements", elements) + Section<P>("datainT32", TBytes().template Num<std::int32_t>(7).Data);
  auto root = LoadBytes(file);
  EXPECT_EQ(root->GetName(), "cfg");
  EXPECT_EQ(root->GetNamedValue("MODE"), "fast");
  ASSERT_EQ(root->GetChildCount(), 2);
  // The default passed to the getter differs from the stored value, so falling back to it would
  // fail the check. The same holds for the string below.
  EXPECT_EQ(root->GetChildByName("N")->GetValueAsInt32(0), 7);
  EXPECT_EQ(root->GetChildByIndex(1)->GetValueAsString(""), "hi");
  EXPECT_EQ(root->GetChildByIndex(1)->GetValueType(), svtString);
}

TEST_F(BinaryXMLTest, FilesWithoutABinaryHeaderReadAsEmptyTrees) {
  // The first content is as long as the 25 characters of the signature line but differs from it.
  // The last has a complete header with versions and marker and differs in the signature alone,
  // which is enough for it not to count as this format.
  for (const std::string& content :
       std::vector<std::string>{std::string(25, 'x'), std::string(200, 'a'),
                                "*** OTHER BINARY XML ***\r\nFileFormatVersion=1\r\nMinimumReaderVersion=1\r\n\x1A"}) {
    auto root = LoadBytes(content, "model");
    EXPECT_EQ(root->GetChildCount(), 0);
    // The name given at creation survives, which shows that nothing was taken from the file.
    EXPECT_EQ(root->GetName(), "model");
  }
}

TEST_F(BinaryXMLTest, AnEmptyFileOrOneCutInsideItsHeaderIsAnError) {
  // The cuts are made in a file that was really saved, so each shortened content is a true
  // beginning of the format and not foreign text.
  const std::string whole = SaveBytes(*THSQvxBinaryXML::StaticClassType().Create("model"));
  const std::size_t marker = whole.find('\x1A');
  // The cuts lie before the first byte, inside the signature, right behind its 25 characters, and
  // just before the marker. Once the signature is there, a missing marker is an error, unlike the
  // foreign contents above that read as empty trees.
  const struct {
    std::string Content;
    const char* Reason;
  } cases[] = {
      {"", "The data stream is empty"},
      {whole.substr(0, 10), "The data stream ends inside its header"},
      {whole.substr(0, 25), "The data stream ends inside its header"},
      {whole.substr(0, marker), "The data stream ends inside its header"},
  };
  // RaisedMessage gives no value when nothing is thrown, which never equals a text, so a load that
  // wrongly succeeds fails the comparison as well.
  for (const auto& c : cases)
    EXPECT_EQ(RaisedMessage([&] { LoadBytes(c.Content, "model"); }),
              "Error reading \"" + FFolder.Path("hand.qvxml") + "\": " + c.Reason)
        << c.Content.size() << " bytes";
  // Cut right after the marker: the header is whole, the sections are missing.
  EXPECT_EQ(RaisedMessage([&] { LoadBytes(whole.substr(0, marker + 1), "model"); }),
            "Error reading \"" + FFolder.Path("hand.qvxml") +
                "\": The data stream does not contain element hierarchy information.");
}

TEST_F(BinaryXMLTest, HeaderAndLayoutErrors) {
  EXPECT_EQ(RaisedMessage([&] { LoadBytes("*** QUELTO BINARY XML ***\r\nFileFormatVersion=1\r\n\x1A", "m"); }),
            "Error reading \"" + FFolder.Path("hand.qvxml") +
                "\": Didn't find required attribute MinimumReaderVersion in the file header!");
  // The type of the exception matters here besides its text: any other type passes the handler by
  // and fails the test.
  try {
    LoadBytes("*** QUELTO BINARY XML ***\r\nFileFormatVersion=2\r\nMinimumReaderVersion=2\r\n\x1A", "m");
    FAIL() << "a newer file was read";
  } catch (const EStorageIncompatibleFile& e) {
    EXPECT_TRUE(e.Message().ends_with(
        "Data storage is newer than this application supports.\r\n(Storage version 2 required, but 1 available.)"));
  }
  // The minimum reader version of 1 lets this file through the first check, so the refusal comes
  // from the second one: no reader is registered for layout 7.
  try {
    LoadBytes("*** QUELTO BINARY XML ***\r\nFileFormatVersion=7\r\nMinimumReaderVersion=1\r\n\x1A", "m");
    FAIL() << "an unknown layout was read";
  } catch (const EStorageIncompatibleFile& e) {
    EXPECT_TRUE(e.Message().ends_with("Reader/writer is not implemented for this version of qvxml: 7)"));
  }
  // Four zero bytes are one empty list of named values, valid in itself, so the missing hierarchy
  // is what gets reported.
  EXPECT_TRUE(RaisedMessage([&] {
                LoadBytes(HeaderText(1) + Section<std::int32_t>("Attributes", std::string(4, '\0')), "m");
              })->ends_with("The data stream does not contain element hierarchy information."));
  // Eight zero bytes are one hierarchy record: the element at 0 without children. This time the
  // attributes are the missing part.
  EXPECT_TRUE(RaisedMessage([&] {
                LoadBytes(HeaderText(1) + Section<std::int32_t>("ElementsHierarchy", std::string(8, '\0')), "m");
              })->ends_with("The data stream does not contain attributes information."));
  // A section that claims more bytes than the file holds.
  const std::string truncated =
      HeaderText(1) + TBytes().Raw(Counted<std::int32_t>("Names")).template Num<std::int32_t>(1000).Data;
  EXPECT_THROW(LoadBytes(truncated, "m"), EReadError);
  // A child count far beyond the records present.
  const std::string greedy = HeaderText(1) + Section<std::int32_t>("Attributes", std::string(4, '\0')) +
                             Section<std::int32_t>("ElementsHierarchy", Hierarchy<std::int32_t>(0, 2000000000));
  // The claimed count of 2000000000 still fits a signed 32-bit number (at most 2147483647), so the
  // record claims exactly that many children and not a wrapped negative number.
  EXPECT_THROW(LoadBytes(greedy, "m"), EReadError);
}

// Elements nested deeper than the readers allow are refused with a clear error
// (rather than exhausting the stack); the deepest allowed tree reads back.
TEST_F(BinaryXMLTest, NestingBeyondTheLimitIsRefusedInBothLayouts) {
  for (const bool versionTwo : {false, true}) {
    // The toggle file stays for the rest of the test, so version 1 has to run first.
    if (versionTwo) FToggles.CreateToggleFile("FORCE_QVXML_VERSION_2");
    // The depth counts the levels below the root. A tree with exactly the allowed number must
    // load, one level more must not, which pins the limit to a single value.
    for (const int depth : {kMaxStorageDepth, kMaxStorageDepth + 1}) {
      SCOPED_TRACE(testing::Message() << "version " << (versionTwo ? 2 : 1) << ", depth " << depth);
      auto root = THSQvxBinaryXML::StaticClassType().Create("deep");
      THierarchicStorage* node = root.get();
      for (int i = 0; i < depth; ++i) node = node->AddChild("n");
      node->SetValueAsString("bottom");
      // Saving does not enforce the limit: the tree that is too deep is written without an error,
      // and the refusal comes when it is loaded.
      const std::string bytes = SaveBytes(*root);
      if (depth > kMaxStorageDepth) {
        const auto message = RaisedMessage([&] { LoadBytes(bytes); });
        // This has to be an ASSERT, because the message is dereferenced in the next line.
        ASSERT_TRUE(message);
        EXPECT_TRUE(message->ends_with("The element hierarchy of the data stream is nested too deeply")) << *message;
        continue;
      }
      auto loaded = LoadBytes(bytes);
      THierarchicStorage* loadedNode = loaded.get();
      for (int i = 0; i < depth; ++i) loadedNode = loadedNode->GetChildByIndex(0);
      EXPECT_EQ(loadedNode->GetValueAsString(""), "bottom");
    }
  }
}

TEST_F(BinaryXMLTest, DamageFoundWhileReadingLazilyNamesTheFile) {
  using P = std::int32_t;
  // The root's element record lies beyond the Elements section; a child's value type is unknown.
  const std::string file = HeaderText(1) + Section<P>("Elements", Element<P>(0, 9, 0)) +
                           Section<P>("Names", Counted<P>("x")) +
                           Section<P>("Attributes", TBytes().template Num<P>(0).template Num<P>(0).Data) +
                           Section<P>("ElementsHierarchy", Hierarchy<P>(1000, 1) + Hierarchy<P>(0, 0));
  // Loading succeeds although both records are damaged. The errors appear only when a getter needs
  // the record, so a caller must expect them long after the load, and the message still has to
  // carry the file's path.
  auto root = LoadBytes(file);
  const std::string prefix = "Error reading \"" + FFolder.Path("hand.qvxml") + "\": ";
  EXPECT_EQ(RaisedMessage([&] { root->GetValueAsString(""); }),
            prefix + "The element record at 1000 lies outside the element section");
  THierarchicStorage* child = root->GetChildByIndex(0);
  // The child's record is damaged in its type alone, and its name can still be read. Damage in one
  // part of a record does not block the others.
  EXPECT_EQ(child->GetName(), "x");
  EXPECT_EQ(RaisedMessage([&] { child->GetValueType(); }),
            prefix + "The element record at 0 has the unknown value type 9");
}

template <class P>
void ExpectOverlappingNamesRefused(BinaryXMLTest& ATest, test::ScopedTempFolder& AFolder) {
  // A name read from inside another is refused, whichever is read first; records that share one name do not overlap.
  auto root = ATest.LoadBytes(OverlappingNamesFile<P>(3));
  // The names section starts with the record of "root", a length plus four letters, and the
  // children's names start one width apart behind it. With 4-byte positions they lie at 8, 12 and
  // 16, with 8-byte positions at 12, 20 and 28.
  const auto overlap = [&](std::size_t AChild) {
    return "Error reading \"" + AFolder.Path("hand.qvxml") + "\": The name at " +
           std::to_string(sizeof(P) + 4 + AChild * sizeof(P)) + " overlaps another name in the names section";
  };
  EXPECT_EQ(root->GetName(), "root");
  // The third child's empty name is read first and thereby claims its bytes. Both names asked for
  // next reach into them and are refused, although they start earlier in the section.
  EXPECT_EQ(root->GetChildByIndex(2)->GetName(), "");
  EXPECT_EQ(RaisedMessage([&] { root->GetChildByIndex(0)->GetName(); }), overlap(0));
  EXPECT_EQ(RaisedMessage([&] { root->GetChildByIndex(1)->GetName(); }), overlap(1));
  EXPECT_EQ(root->GetChildByIndex(2)->GetName(), "");
  // Which name is accepted depends on the order of reading, so the file is loaded again to start
  // with no name claimed.
  auto other = ATest.LoadBytes(OverlappingNamesFile<P>(3));
  // Read first, this name is accepted with its two widths of letters. With 4-byte positions its
  // record runs from 8 to 20 and so covers the starts of the other two at 12 and 16.
  EXPECT_EQ(other->GetChildByIndex(0)->GetName().size(), 2 * sizeof(P));
  EXPECT_EQ(RaisedMessage([&] { other->GetChildByIndex(1)->GetName(); }), overlap(1));
  // The refusal in between leaves the accepted name readable.
  EXPECT_EQ(other->GetChildByIndex(0)->GetName().size(), 2 * sizeof(P));
}

TEST_F(BinaryXMLTest, NamesOverlappingInTheNamesSectionAreRefusedAsDamageInVersionTwo) {
  FToggles.CreateToggleFile("FORCE_QVXML_VERSION_2");
  ExpectOverlappingNamesRefused<std::int64_t>(*this, FFolder);
}

TEST_F(BinaryXMLTest, NamesOverlappingInTheNamesSectionAreRefusedAsDamage) {
  ExpectOverlappingNamesRefused<std::int32_t>(*this, FFolder);
  // However many records point into Names, what their names read stays within the section: reading every child's
  // name reads bytes of names in proportion to the file (counted at n and 8n; read as written, each child's name
  // reaching to the end of the section, n times n).
  const auto bytesRead = [&](std::size_t n) -> std::uint64_t {
    auto root = LoadBytes(OverlappingNamesFile<std::int32_t>(n));
    // NameBytesRead is a running total, so the amount before the loop is subtracted and the bytes
    // read while loading do not count.
    const std::uint64_t before = NameBytesRead();
    // Most of these names are expected to be refused. RaisedMessage catches that, so the loop
    // reaches the last child.
    for (int i = 0; i < root->GetChildCount(); ++i) (void)RaisedMessage([&] { root->GetChildByIndex(i)->GetName(); });
    return NameBytesRead() - before;
  };
  EXPECT_LT(test::CountedGrowthRatio(1024, bytesRead), test::kLinearCountBound);
}

// A root with AChildren children whose values all point at the start of one value section holding one long text:
// the children's element values (AType 5, string, or 6, BLOB), or a named value "v" of each (AType 0).
template <class P>
std::string SharedValuesFile(std::size_t AChildren, std::uint8_t AType, std::size_t ALength) {
  const std::string names = Counted<P>("root") + Counted<P>("c") + Counted<P>("v");
  // The names start at 0, W + 4 and 2 * W + 5: with 4-byte positions the child name is at 8 and
  // the value name at 13.
  const auto childName = static_cast<P>(Counted<P>("root").size());
  const auto valueName = static_cast<P>(childName + Counted<P>("c").size());
  std::string elements = Element<P>(0, 0, 0);
  std::string hierarchy = Hierarchy<P>(0, static_cast<std::int32_t>(AChildren));
  std::string attributes = TBytes().template Num<P>(0).Data;
  for (std::size_t i = 0; i < AChildren; ++i) {
    // The last number is the value position, 0 for each child, so all of them point to the one
    // text. With type 0 the element has no value, and the sharing happens through the named values
    // instead.
    elements += Element<P>(childName, AType, 0);
    // The root's record comes first, so child i has record i + 1: with 4-byte positions the
    // children lie at 9, 18, 27 and so on.
    hierarchy += Hierarchy<P>(static_cast<P>((2 * sizeof(P) + 1) * (i + 1)), 0);
    // A child with a named value gets the byte length of its one pair, then name and value
    // position; the others get a length of 0. Each element needs its entry, or the entries of
    // those after it would shift.
    attributes += AType == 0
                      ? TBytes().template Num<P>(2 * sizeof(P)).template Num<P>(valueName).template Num<P>(0).Data
                      : TBytes().template Num<P>(0).Data;
  }
  // A string and a BLOB share the same form, a length followed by the bytes, so one text serves
  // for both sections.
  const std::string text = Counted<P>(std::string(ALength, 'x'));
  return HeaderText(sizeof(P) == 4 ? 1 : 2) + Section<P>("Elements", elements) + Section<P>("Names", names) +
         Section<P>("Attributes", attributes) + Section<P>("ElementsHierarchy", hierarchy) +
         Section<P>(AType == 6 ? "DataBlob" : "DataString", text);
}

template <class P>
void ExpectSharedValuesRefused(BinaryXMLTest& ATest, test::ScopedTempFolder& AFolder) {
  const std::string prefix = "Error reading \"" + AFolder.Path("hand.qvxml") + "\": The ";
  const std::string shares = " at 0 shares its bytes with another value of the data stream";
  const std::string text(1000, 'x');
  {
    SCOPED_TRACE("string values");
    // Each block loads a tree of its own, because a value claims its bytes for the life of the
    // loaded data and would affect the next block.
    auto root = ATest.LoadBytes(SharedValuesFile<P>(3, 5, text.size()));
    // The middle child is read first and becomes the owner of the text. The children before and
    // after it are then refused, so what decides is the order of reading and not the order in the
    // file.
    EXPECT_EQ(root->GetChildByIndex(1)->GetValueAsString(""), text);
    // The same value read again, in every form, is the same value.
    EXPECT_EQ(root->GetChildByIndex(1)->GetValueAsString(""), text);
    // The text is no number, so the getter returns its default of 7. It raises nothing, since this
    // is the element that already owns the bytes.
    EXPECT_EQ(root->GetChildByIndex(1)->GetValueAsInt32(7), 7);
    EXPECT_EQ(RaisedMessage([&] { root->GetChildByIndex(0)->GetValueAsString(""); }), prefix + "string value" + shares);
    // A default is no way round the damage: the getter raises the error instead of returning the 0
    // it was given.
    EXPECT_EQ(RaisedMessage([&] { root->GetChildByIndex(2)->GetValueAsDouble(0); }), prefix + "string value" + shares);
  }
  {
    SCOPED_TRACE("BLOBs");
    auto root = ATest.LoadBytes(SharedValuesFile<P>(3, 6, text.size()));
    EXPECT_EQ(root->GetChildByIndex(0)->GetValueAsBlobBytes().size(), text.size());
    EXPECT_EQ(root->GetChildByIndex(0)->GetValueAsBlobBytes().size(), text.size());
    // Even asking for the size alone counts as reading the BLOB and is refused.
    EXPECT_EQ(RaisedMessage([&] { root->GetChildByIndex(1)->GetValueAsBlobSize(); }), prefix + "BLOB" + shares);
  }
  {
    SCOPED_TRACE("named values");
    auto root = ATest.LoadBytes(SharedValuesFile<P>(3, 0, text.size()));
    // Named values follow the same rule as element values: the last child owns the text here, and
    // the first is refused.
    EXPECT_EQ(root->GetChildByIndex(2)->GetNamedValue("v"), text);
    EXPECT_EQ(root->GetChildByIndex(2)->GetNamedValue("v"), text);
    EXPECT_EQ(RaisedMessage([&] { root->GetChildByIndex(0)->GetNamedValue("v"); }), prefix + "string value" + shares);
  }
}

// Values may not share bytes as names may not: K records pointing at one long text would each read it (a
// settings file of 201 KB held 615 MB).
TEST_F(BinaryXMLTest, ValuesSharingBytesOfTheirSectionAreRefusedAsDamage) {
  ExpectSharedValuesRefused<std::int32_t>(*this, FFolder);
  // However many records point at the text, the values read hold no more than the file.
  auto root = LoadBytes(SharedValuesFile<std::int32_t>(4096, 5, 4096));
  // Only the first child's text is added. For the others the getter throws before the addition
  // takes place, which leaves the sum unchanged. If each child could read the text, it would be
  // 4096 times 4096, or 16777216.
  std::size_t read = 0;
  for (int i = 0; i < root->GetChildCount(); ++i)
    (void)RaisedMessage([&] { read += root->GetChildByIndex(i)->GetValueAsString("").size(); });
  EXPECT_EQ(read, 4096u);
}

TEST_F(BinaryXMLTest, ValuesSharingBytesOfTheirSectionAreRefusedAsDamageInVersionTwo) {
  // The toggle lets the reader accept version 2 files; without it they are refused as newer than
  // the application, as the header test shows.
  FToggles.CreateToggleFile("FORCE_QVXML_VERSION_2");
  ExpectSharedValuesRefused<std::int64_t>(*this, FFolder);
}

// Records that share one long name by its position cost a lookup of a name a few reads of it, not one each: n named
// values or n children of one n-letter name read about as many bytes of names as the file holds (counted at n, 2n
// and 4n; reading the name once for each record read n times n).
TEST_F(BinaryXMLTest, RecordsSharingOneLongNameAreComparedOnce) {
  for (const bool children : {false, true}) {
    SCOPED_TRACE(children ? "children" : "named values");
    const auto bytesRead = [&](std::size_t n) -> std::uint64_t {
      auto root = LoadBytes(SharedNameFile<std::int32_t>(n, children));
      // The absent name has the same length as the shared one and differs in the last letter only,
      // so neither the length nor the first letters can rule it out and the names have to be
      // compared to the end.
      const std::string shared(n, 'n'), absent = std::string(n - 1, 'n') + "x";
      const std::uint64_t before = NameBytesRead();
      if (children) {
        EXPECT_EQ(root->GetChildByName(absent), nullptr);
        // Among children with equal names the lookup returns the first.
        EXPECT_EQ(root->GetChildByName(shared), root->GetChildByIndex(0));
      } else {
        EXPECT_EQ(root->GetNamedValue(absent, "none"), "none");
        // The last of the n named values is asked for, so the walk passes all the records before
        // it.
        EXPECT_EQ(root->GetNamedValueName(static_cast<int>(n) - 1), shared);
      }
      return NameBytesRead() - before;
    };
    // The size doubles between the two measurements. Linear work then grows by a factor of 2 and
    // quadratic work by 4, so a bound of 3.0 tells them apart and leaves room for fixed costs.
    for (const std::size_t n : {std::size_t{1024}, std::size_t{2048}})
      EXPECT_LT(test::CountedGrowthRatio(n, bytesRead, 2), 3.0) << "bytes of names read from " << n << " to " << 2 * n;
  }
}

// The visit the storage fuzz targets make of a tree (every name, value and named value read, the tree written, read
// back and visited again) reads a long name that many records share once: n named values or n children of one
// n-letter name read bytes of names and allocate in proportion to the file (counted at n and 8n; a copy of the name
// and a lookup by it for each record, n times n: 90 KB of named values took 1.5 s, 361 KB 22.6 s).
TEST_F(BinaryXMLTest, TheFuzzVisitOfRecordsSharingOneLongNameIsLinear) {
  for (const bool children : {false, true}) {
    SCOPED_TRACE(children ? "children" : "named values");
    const auto work = [&](std::size_t n) -> std::uint64_t {
      const std::string bytes = SharedNameFile<std::int32_t>(n, children);
      auto root = LoadBytes(bytes);
      const std::uint64_t before = NameBytesRead();
      // Counting starts after the file has been built and loaded, so only the visit is measured.
      test::counting_allocator::StartCounting();
      const bool within = test::storage_visit::VisitAndRewrite(&THSQvxBinaryXML::StaticClassType(), *root,
                                                               static_cast<std::int64_t>(bytes.size()));
      // Counting stops before the expectation below, which keeps allocations of the test framework
      // out of the number.
      const std::uint64_t allocated = test::counting_allocator::StopCounting();
      EXPECT_TRUE(within);
      // Bytes allocated and bytes of names read are added, so quadratic growth in either one
      // breaks the bound.
      return allocated + (NameBytesRead() - before);
    };
    EXPECT_LT(test::CountedGrowthRatio(1024, work), test::kLinearCountBound);
  }
}

TEST_F(BinaryXMLTest, PositionsAnywhereInTheWidthAreReadErrors) {
  // Values, names and named values that point anywhere, down to the lowest and
  // up to the highest position: each read raises a clear error (and no
  // arithmetic on the position overflows on the way).
  FToggles.CreateToggleFile("FORCE_QVXML_VERSION_2");
  using P = std::int64_t;
  // The values sit at the edges of the type. An eight-byte number at the highest position minus 7
  // would end one past what 64 bits can hold, so a bounds check that adds first would overflow,
  // while -1 lies just before the section.
  const P positions[] = {std::numeric_limits<P>::min(), std::numeric_limits<P>::min() + 1, -1,
                         std::numeric_limits<P>::max() - 7, std::numeric_limits<P>::max()};
  const std::uint8_t types[] = {2, 3, 4, 5, 6};  // int32, int64, double, string, BLOB
  for (const P position : positions) {
    std::string elements = Element<P>(0, 0, 0);
    std::string hierarchy = Hierarchy<P>(0, 5);
    // The root has 16 bytes of named values, one pair of two 8-byte positions, and both point to
    // the tested position.
    std::string attributes = TBytes().template Num<P>(16).template Num<P>(position).template Num<P>(position).Data;
    for (int i = 0; i < 5; ++i) {
      // Child i gets types[i], and the reads below rely on that order: child 0 is the int32 and
      // child 4 the BLOB.
      elements += Element<P>(position, types[i], position);
      // The records themselves are placed properly, 17 bytes apart, so the errors come from the
      // positions inside them. The load has to succeed for the reads to be reached at all.
      hierarchy += Hierarchy<P>(17 * (i + 1), 0);
      attributes += TBytes().template Num<P>(0).Data;
    }
    auto root = LoadBytes(HeaderText(2) + Section<P>("Elements", elements) + Section<P>("Names", Counted<P>("r")) +
                          Section<P>("Attributes", attributes) + Section<P>("ElementsHierarchy", hierarchy));
    const std::string prefix = "Error reading \"" + FFolder.Path("hand.qvxml") + "\": ";
    // Each lambda has a type of its own, and std::function lets them stand in one array.
    const std::function<void()> reads[] = {
        [&] { root->GetNamedValueName(0); },
        [&] { root->GetNamedValue("x"); },
        [&] { root->GetChildByIndex(0)->GetName(); },
        [&] { root->GetChildByIndex(0)->GetValueAsInt32(0); },
        [&] { root->GetChildByIndex(1)->GetValueAsInt64(0); },
        [&] { root->GetChildByIndex(2)->GetValueAsDouble(0); },
        [&] { root->GetChildByIndex(3)->GetValueAsString(""); },
        [&] { root->GetChildByIndex(4)->GetValueAsBlobBytes(); },
    };
    for (const auto& read : reads) {
      const auto message = RaisedMessage(read);
      ASSERT_TRUE(message) << position;
      // The wording depends on the kind of value and the position, so only the common beginning
      // with the file's path is compared.
      EXPECT_TRUE(message->starts_with(prefix)) << *message;
    }
  }
}

TEST_F(BinaryXMLTest, AVersionTwoReaderReadsBothLayouts) {
  const std::string file = FFolder.Path("v1.qvxml");
  // The file is saved before the toggle is created and therefore has the version 1 layout. With
  // the two steps swapped, the test would no longer mix the versions.
  BuildRichTree()->SaveToFile(file);
  FToggles.CreateToggleFile("FORCE_QVXML_VERSION_2");
  auto root = THSQvxBinaryXML::StaticClassType().Create("model");
  root->LoadFromFile(file);
  EXPECT_EQ(root->GetChildByName("big")->GetValueAsInt64(0), std::int64_t{1} << 40);
  // Written again, it keeps the layout it was read in, and says so.
  const std::string bytes = SaveBytes(*root);
  EXPECT_TRUE(bytes.starts_with("*** QUELTO BINARY XML ***\r\nFileFormatVersion=1\r\nMinimumReaderVersion=1\r\n"));
  EXPECT_EQ(AfterMarker(bytes), ExpectedRichTree<std::int32_t>());
}

TEST_F(BinaryXMLTest, NamesAreStoredOnceAndReadBackInLowerCase) {
  auto root = THSQvxBinaryXML::StaticClassType().Create("Model");
  EXPECT_EQ(root->GetName(), "model");
  root->AddChild("Item");
  root->AddChild("ITEM");
  const std::string file = FFolder.Path("names.qvxml");
  root->SaveToFile(file);
  auto loaded = THSQvxBinaryXML::StaticClassType().Create("model");
  loaded->LoadFromFile(file);
  EXPECT_EQ(loaded->GetChildByIndex(0)->GetName(), "item");
  // Both children are called "item" once stored, and the lookup returns the first, as the same
  // object that its index gives.
  EXPECT_EQ(loaded->GetChildByName("Item"), loaded->GetChildByIndex(0));
  const std::string bytes = test::ScopedTempFolder::ReadPath(file);
  // The first and the last occurrence of the counted name are at the same place, so two children
  // with that name have led to one record.
  EXPECT_EQ(AfterMarker(bytes).find(Counted<std::int32_t>("item")),
            AfterMarker(bytes).rfind(Counted<std::int32_t>("item")));
}

// A root read again from another file of the same layout (its record where
// the first file had it) answers with the new file's names, and its children
// are found by those names only.
TEST_F(BinaryXMLTest, ARootReadAgainAnswersWithTheNewFilesNames) {
  // The names are chosen with equal lengths, "First" and "Other", "Alpha" and "Betas", so each
  // record has the same position in both files. A name remembered by position from the first file
  // would be returned for the second.
  const auto save = [&](const std::string& ARoot, const std::string& AChild, const std::string& AFile) {
    auto root = THSQvxBinaryXML::StaticClassType().Create(ARoot);
    root->AddChild(AChild)->SetValueAsInt32(1);
    const std::string file = FFolder.Path(AFile);
    root->SaveToFile(file);
    return file;
  };
  const std::string first = save("First", "Alpha", "first.qvxml");
  const std::string second = save("Other", "Betas", "second.qvxml");
  auto loaded = THSQvxBinaryXML::StaticClassType().Create("model");
  loaded->LoadFromFile(first);
  EXPECT_EQ(loaded->GetName(), "first");
  ASSERT_NE(loaded->GetChildByName("ALPHA"), nullptr);
  EXPECT_EQ(loaded->GetChildByName("ALPHA")->GetName(), "alpha");
  // The same object loads the second file, so whatever it kept from the first has to be dropped at
  // this point.
  loaded->LoadFromFile(second);
  EXPECT_EQ(loaded->GetName(), "other");
  EXPECT_EQ(loaded->GetChildByName("alpha"), nullptr);
  ASSERT_NE(loaded->GetChildByName("betas"), nullptr);
  EXPECT_EQ(loaded->GetChildByName("Betas")->GetName(), "betas");
}

TEST_F(BinaryXMLTest, GettersConvertBetweenStoredTypes) {
  auto root = THSQvxBinaryXML::StaticClassType().Create("m");
  // Each call adds another child called "v". Equal names are allowed among siblings, and the test
  // keeps the returned pointers instead of looking the nodes up by name.
  auto set = [&](auto setter) {
    THierarchicStorage* node = root->AddChild("v");
    setter(*node);
    return node;
  };
  THierarchicStorage* two = set([](auto& n) { n.SetValueAsDouble(2.0); });
  THierarchicStorage* half = set([](auto& n) { n.SetValueAsDouble(2.5); });
  THierarchicStorage* tiny = set([](auto& n) { n.SetValueAsDouble(1e-17); });
  // 2147483648 is one more than a signed 32-bit number can hold.
  THierarchicStorage* wide = set([](auto& n) { n.SetValueAsInt64(std::int64_t{1} << 31); });
  THierarchicStorage* one = set([](auto& n) { n.SetValueAsInt32(1); });
  THierarchicStorage* flag = set([](auto& n) { n.SetValueAsBoolean(true); });
  THierarchicStorage* text = set([](auto& n) { n.SetValueAsString("42"); });
  EXPECT_EQ(two->GetValueAsInt64(-1), 2);
  // A number with a fraction is not rounded: 2.5 yields the default of -1. A tiny remainder is
  // tolerated, so 1e-17 in the next line converts to 0.
  EXPECT_EQ(half->GetValueAsInt64(-1), -1);
  EXPECT_EQ(tiny->GetValueAsInt64(-1), 0);
  // A number too large for the requested type raises an error, whereas a value that cannot be
  // converted at all gives the default.
  EXPECT_THROW(wide->GetValueAsInt32(0), ERangeError);
  EXPECT_EQ(wide->GetValueAsDouble(0), 2147483648.0);
  EXPECT_FALSE(one->GetValueAsBoolean(false));  // integers are no Booleans
  EXPECT_EQ(one->GetValueAsString(""), "1");
  EXPECT_EQ(flag->GetValueAsString(""), "true");
  // A Boolean converts to text but not to an integer: the result is the default of -1 and not 1.
  EXPECT_EQ(flag->GetValueAsInt32(-1), -1);
  EXPECT_EQ(text->GetValueAsInt32(0), 42);
  EXPECT_EQ(text->GetValueAsDouble(0), 42.0);
  // Reading a value as another type leaves its stored type as it was.
  EXPECT_EQ(two->GetValueType(), svtDouble);
  EXPECT_EQ(wide->GetValueType(), svtInt64);
}

TEST_F(BinaryXMLTest, OverwritingInPlaceAndByAppending) {
  auto root = THSQvxBinaryXML::StaticClassType().Create("m");
  THierarchicStorage* node = root->AddChild("v");
  // Saves the tree anew and reads the length that follows the section's counted name. It relies on
  // version 1, where that length has 4 bytes. The number may lie at any offset, so it is copied
  // out instead of being read through a cast pointer.
  auto sectionSize = [&](const char* name) {
    const std::string bytes = AfterMarker(SaveBytes(*root));
    const std::string key = Counted<std::int32_t>(name);
    const std::size_t at = bytes.find(key);
    std::int32_t size = 0;
    std::memcpy(&size, bytes.data() + at + key.size(), 4);
    return size;
  };
  node->SetValueAsInt32(1);
  node->SetValueAsInt32(2);
  EXPECT_EQ(sectionSize("DataInt32"), 4);
  node->SetValueAsString("a");
  node->SetValueAsString("a");
  // Each "a" takes a length of 4 bytes plus one letter. An element's string is appended even when
  // it equals the old one, so repeated writes make the file grow.
  EXPECT_EQ(sectionSize("DataString"), 10);  // two counted strings
  EXPECT_EQ(sectionSize("DataInt32"), 4);    // the int stays, unreferenced
  root->SetNamedValue("k", "v");
  root->SetNamedValue("K", "v");  // unchanged: nothing written
  // Only one more string of 5 bytes has been added to the 10. Named values, unlike element values,
  // are compared first, and "K" finds the entry of "k".
  EXPECT_EQ(sectionSize("DataString"), 15);
  root->SetNamedValue("k", "w");
  // A new value replaces the old one under the same name and does not add a second entry.
  EXPECT_EQ(root->GetNamedValueCount(), 1);
  EXPECT_EQ(root->GetNamedValue("k"), "w");
}

TEST_F(BinaryXMLTest, ATreeReadFromAFileIsReadOnly) {
  const std::string file = FFolder.Path("ro.qvxml");
  BuildRichTree()->SaveToFile(file);
  auto root = THSQvxBinaryXML::StaticClassType().Create("model");
  root->LoadFromFile(file);
  THierarchicStorage* item = root->GetChildByName("item");
  const std::string readOnly = "Cannot write to a read-only stream!";
  EXPECT_EQ(RaisedMessage([&] { item->SetValueAsInt32(9); }), readOnly);
  EXPECT_EQ(RaisedMessage([&] { item->SetValueAsString("s"); }), readOnly);
  EXPECT_EQ(RaisedMessage([&] { root->AddChild("new"); }), readOnly);
  EXPECT_EQ(RaisedMessage([&] { root->SetNamedValue("colour", "blue"); }), readOnly);
  EXPECT_EQ(RaisedMessage([&] { root->SetNamedValue("colour", "red"); }), std::nullopt);  // already stored
  // The refused writes have left the tree as it was: the old value and the five children are still
  // there.
  EXPECT_EQ(item->GetValueAsInt32(0), 6);
  EXPECT_EQ(root->GetChildCount(), 5);
  // This refusal is about the storage type and not about the file being read-only, hence the other
  // text.
  EXPECT_EQ(RaisedMessage([&] { root->SetName("x"); }),
            "This storage type does not support SetName functionality, Please convert this storage to NativeXML or "
            "JSON to get access to this functionality");
  EXPECT_EQ(RaisedMessage([&] { root->RemoveChildByName("item"); }),
            "This storage type does not support RemoveChildByName functionality, Please convert this storage to "
            "NativeXML or JSON to get access to this functionality");
  // Here a child is asked to load, not the root. Only the root owns the strategy that reads the
  // data, so the call is refused.
  EXPECT_EQ(RaisedMessage([&] { item->LoadFromStream(*std::make_unique<TMemoryStream>(), "", true); }),
            "Load should be called only on HS that owns its strategy");
}

TEST_F(BinaryXMLTest, AStreamWithoutAFileIsReadFromMemory) {
  auto original = BuildRichTree();
  TMemoryStream stream;
  // Six foreign bytes stand before the data, so the tree has to be read from the stream's current
  // position, and positions inside the data must not be taken from the start of the stream.
  stream.WriteBuffer("prefix", 6);
  original->SaveToStream(stream);
  // Saving has left the stream at its end, so it is set back to just behind the prefix before
  // loading.
  stream.SetPosition(6);
  auto root = THSQvxBinaryXML::StaticClassType().Create("model");
  root->LoadFromStream(stream, "", true);
  EXPECT_TRUE(root->SameAs(*original));
  EXPECT_EQ(root->GetChildByName("d")->GetValueAsDouble(0), 2.5);
  EXPECT_EQ(root->GetChildByName("blob")->GetValueAsBlobBytes(), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(root->GetNamedValue("colour"), "red");
}

TEST_F(BinaryXMLTest, StrategiesAreRegisteredByVersion) {
  // The addresses are compared, so the registry must hand out the very same strategy object and
  // not an equal one. An unknown version gives null, which leaves the refusal to the caller.
  EXPECT_EQ(TBinaryXMLStrategyRegistry::GetStrategyFor(1), &TBinaryXMLStrategyRegistry::StreamBasedStrategyV1());
  EXPECT_EQ(TBinaryXMLStrategyRegistry::GetStrategyFor(2), &TBinaryXMLStrategyRegistry::StreamBasedStrategyV2());
  EXPECT_EQ(TBinaryXMLStrategyRegistry::GetStrategyFor(3), nullptr);
  // The registry is reached through static calls and shared by the whole program. A second
  // registration for version 1 must therefore raise an error and leave the first in place, or
  // later tests would read version 1 files with the wrong layout; the last check of this test
  // confirms it.
  EXPECT_EQ(RaisedMessage([] {
              TBinaryXMLStrategyRegistry::RegisterVersionStrategy(1,
                                                                  &TBinaryXMLStrategyRegistry::StreamBasedStrategyV2());
            }),
            "A strategy class is already registered to handle version 1 of qvxml");
  EXPECT_EQ(TBinaryXMLStrategyRegistry::GetStrategyFor(1), &TBinaryXMLStrategyRegistry::StreamBasedStrategyV1());
}

TEST_F(BinaryXMLTest, HeaderValuesAreFoundWithoutRegardToCase) {
  // The key differs in case from the one asked for, and its value has two digits, so a reader that
  // took a single digit would return 1 instead of 12. The last line lacks its CR LF and counts as
  // cut off, so its value is not reported.
  const std::string header = "*** QUELTO BINARY XML ***\r\nfileformatVERSION=12\r\nOther=x";
  EXPECT_EQ(binary_xml::HeaderValue(header, "FileFormatVersion"), "12");
  EXPECT_EQ(binary_xml::HeaderValue(header, "Other"), std::nullopt);  // no CR LF after it
  EXPECT_EQ(binary_xml::HeaderValue(header, "Missing"), std::nullopt);
}

}  // namespace binary_xml_test
}  // namespace qvx
