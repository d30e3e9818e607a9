// The block file's two storage forms, anchored on their bytes: the header, the
// block layouts, the end block, the UTF-7 strings, the compressed body, the text
// form, and what bad bytes make of an open.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/Format.h"
#include "runtime/Streams.h"
#include "loaders/BlockFile.h"
#include "tests/support/BlockFiles.h"
#include "tests/support/MessageOf.h"
#include "tests/support/ScopedLogger.h"
#include "tests/support/ScopedTempFolder.h"

using namespace qvx;
using namespace qvx::test;

namespace block_file_format_test {

// The end block is an ordinary 16-byte block header: "$$", the seven-character name ENDOFFI, type
// 'I', "##" and a size of zero. The size is appended as a std::string of its own because zero
// bytes inside a plain literal would end the string early.
const std::string kEndBlock = std::string("$$ENDOFFII##") + std::string(4, '\0');

// Copies the integer in the machine's own byte order, so the expected bytes in these tests are
// those of a little-endian host: 2 gives 02 00 00 00 and -3 gives FD FF FF FF.
std::string Int32Bytes(std::int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}

// A block as the format lays it out: "$$", name, type, "##", size, contents.
std::string RawBlock(const std::string& AName, char AType, const std::string& AContents) {
  // The size counts the contents alone, not the 16 bytes before them: a COUNTER block with one
  // integer says 4 and takes 20 bytes. The layout holds for names of exactly seven characters,
  // since AName is neither padded nor cut here.
  return "$$" + AName + AType + "##" + Int32Bytes(static_cast<std::int32_t>(AContents.size())) + AContents;
}

std::string RawHeader(const std::string& AText = "") {
  // 0x1A pads the header to 80 bytes. The length stays 80 for texts of up to 80 characters; a
  // longer text would make the string grow and push the blocks behind it out of place.
  std::string h(80, '\x1A');
  h.replace(0, AText.size(), AText);
  return h;
}

// WriteToStream adds no application block, unlike the save methods, so the result depends on the
// file's own header and blocks and can be compared byte for byte.
std::string BytesOf(TBinaryFile& AFile, bool ACompress = false) {
  TMemoryStream stream;
  AFile.WriteToStream(stream, ACompress);
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

std::string Inflate(const std::string& ABytes) {
  // There is room for 1 MiB of inflated data; with more, uncompress returns Z_BUF_ERROR and the
  // expectation fails. On success it sets size to the real length, and the resize drops the unused
  // rest.
  std::string out(1 << 20, '\0');
  uLongf size = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(ABytes.data()),
                       static_cast<uLong>(ABytes.size())),
            Z_OK);
  out.resize(size);
  return out;
}

}  // namespace block_file_format_test

using namespace block_file_format_test;

TEST(BlockFileBinaryForm, WritesTheHeaderBlocksAndEndBlockByteForByte) {
  TBinaryFile file;
  // Without blocks a file is still 96 bytes long: the 80 of the header and the 16 of the end
  // block.
  EXPECT_EQ(BytesOf(file), RawHeader() + kEndBlock);

  file.SetHeader(std::string(100, 'h'));  // at most 79 bytes of text; byte 79 stays 0x1A
  // The names go in as lower case and are expected in upper case, "empty__" as EMPTY__. A block
  // without values is written all the same, with size 0.
  file.AddIntegerBlock("empty__");
  auto* text = file.AddTextBlock("strings");
  text->Add("a");
  text->Add("");
  auto* reals = file.AddFloatBlock("coords_");
  reals->Add(1.5);
  auto* bytes = file.AddByteBlock("names__");
  bytes->AddStringToValues("a(b");
  // STRINGS holds the count 2, the lengths 1 and 0, then the characters in one run: 4 + 4 + 4 + 1
  // = 13 bytes, passed explicitly because the literal contains zeros. 1.5 is the double
  // 3FF8000000000000, low byte first. In NAMES__ the length byte 7 counts the encoded string, not
  // its three characters; the literal is split after it, since "\x07a" would be read as one
  // hexadecimal escape.
  const std::string expected = std::string(79, 'h') + '\x1A' + RawBlock("EMPTY__", 'I', "") +
                               RawBlock("STRINGS", 'T', std::string("\x02\0\0\0\x01\0\0\0\0\0\0\0a", 13)) +
                               RawBlock("COORDS_", 'R', std::string("\0\0\0\0\0\0\xF8\x3F", 8)) +
                               RawBlock("NAMES__", 'B',
                                        "\x07"
                                        "a+ACg-b") +
                               kEndBlock;
  EXPECT_EQ(BytesOf(file), expected);
}

TEST(BlockFileBinaryForm, StoresStringsAsUtf7AndReadsThemBack) {
  const struct {
    // "(" is U+0028, whose bits are ACg in base64, hence "+ACg". The closing "-" is needed before
    // "b", which would otherwise be read as more base64, and is left off at the end of the string.
    // A plain plus sign is stored as "+-".
    std::string text, stored;
  } cases[] = {{"a(b", "a+ACg-b"}, {"a(", "a+ACg"}, {"1+1", "1+-1"}, {"x y:z", "x y:z"}};
  ScopedTempFolder dir;
  TBinaryFile file;
  auto* block = file.AddTextBlock("TEXT___");
  for (const auto& c : cases) block->Add(c.text);
  // The stored form is checked here and the decoded form after reading, because a round trip alone
  // would also pass if encoder and decoder shared the same mistake.
  for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(block->GetStoredString(i), cases[i].stored) << cases[i].text;
  file.SaveAsBinary(dir.Path("t.bin"), false);
  TBinaryFile read(dir.Path("t.bin"), cmInMemory, imFullIndex);
  auto* again = dynamic_cast<TTextBlock*>(read.GetByName("TEXT___", btText));
  ASSERT_NE(again, nullptr);
  for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(again->GetStringValue(i), cases[i].text);
}

TEST(BlockFileBinaryForm, ReadsHandMadeFilesWithOrWithoutEndBlock) {
  ScopedTempFolder dir;
  // The lower-case 'i' has to be accepted as a type letter. The container's contents are a
  // complete block again, 16 + 4 = 20 bytes, and its last four bytes are the float 1.5
  // (0x3FC00000).
  const std::string blocks = RawBlock("COUNTER", 'i', Int32Bytes(7) + Int32Bytes(-3)) +
                             RawBlock("NESTED_", 'H', RawBlock("INNER__", 'S', std::string("\0\0\xC0\x3F", 4)));
  const struct {
    const char* name;
    std::string bytes;
    bool cutOff;
  } cases[] = {{"no end block", RawHeader("title") + blocks, true},
               {"bytes after the end block are ignored", RawHeader("title") + blocks + kEndBlock + "garbage", false},
               {"odd bytes at the end of a block are not values", RawHeader() + blocks, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.WriteFile("f.bin", c.bytes);
    TBinaryFile file(path, cmInMemory, imFullIndex);
    // Read as it stands; a reader that needs the whole file learns that it stops short.
    EXPECT_EQ(file.EndsWithoutEndBlock(), c.cutOff);
    // The byte count in the message runs to the end of the last whole block, here the entire file:
    // 80 for the header, 24 for COUNTER and 36 for NESTED_ make 140.
    EXPECT_EQ(file.CutOffProblem(),
              c.cutOff ? Format("File \"%s\" is damaged: the file ends early, after its last whole block (%d bytes), "
                                "without the end block",
                                {path, static_cast<std::int64_t>(c.bytes.size())})
                       : std::string());
    // The end block does not count as a block, and INNER__ belongs to its container's list, not to
    // the file's. The lookup that follows ignores case, as the file says COUNTER.
    EXPECT_EQ(file.Count(), 2);
    EXPECT_EQ(file.GetIntValue("counter", 1), -3);
    auto* nested = dynamic_cast<TContainerBlock*>(file.GetByName("NESTED_", btContainer));
    ASSERT_NE(nested, nullptr);
    auto* inner = dynamic_cast<TSingleBlock*>(nested->Blocks().GetByName("INNER__", btFloat));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetSingleValue(0), 1.5f);
  }
}

TEST(BlockFileBinaryForm, CompressesTheWholeBodyBehindAZipMark) {
  ScopedTempFolder dir;
  TBinaryFile file;
  file.SetHeader("Mesh");
  auto* block = file.AddIntegerBlock("COUNTER");
  for (std::int32_t i = 0; i < 1000; ++i) block->Add(i);
  const std::string plain = BytesOf(file);
  const std::string zipped = BytesOf(file, true);
  // The mark takes bytes 76 to 78, and byte 79 keeps its 0x1A. The header itself is not
  // compressed, so the mark can be read before anything is inflated.
  EXPECT_EQ(zipped.substr(76, 4), std::string("ZIP\x1A"));
  EXPECT_EQ(zipped.substr(80, 2), std::string("\x78\x01"));  // zlib header of level 1, window 2^15
  // The end block lies inside the compressed data too, since the inflated body must equal the
  // plain one to its last byte.
  EXPECT_EQ(Inflate(zipped.substr(80)), plain.substr(80));

  file.SaveAsBinary(dir.Path("z.bin"), true);
  TBinaryFile read(dir.Path("z.bin"), cmCacheOnDemand, imIndexOnDemand);
  // The last of the 1000 values is asked for, so a wrong offset into the inflated body or a read
  // that stops short shows up.
  EXPECT_EQ(read.GetIntValue("COUNTER", 999), 999);
  EXPECT_EQ(TBinaryFile(dir.Path("z.bin"), cmInMemory, imFullIndex).CutOffProblem(), "");
  // The header handed out has its padding back where the mark was. If the mark stayed, the plain
  // save below would put "ZIP" in front of an uncompressed body, and such a file is refused on
  // opening.
  EXPECT_EQ(read.Header().substr(76, 3), std::string(3, '\x1A'));
  TBinaryFile editable(dir.Path("z.bin"), cmInMemory, imFullIndex);
  editable.SaveAsBinary(dir.Path("plain.bin"), false);
  EXPECT_EQ(ScopedTempFolder::ReadPath(dir.Path("plain.bin")).substr(76, 3), std::string(3, '\x1A'));
  // The bytes are thrown away. The call is made for what a compressed write could leave behind in
  // the file object, which the text save would then carry on.
  BytesOf(file, true);
  file.SaveAsText(dir.Path("z.txt"), false);  // the text form carries no compression mark
  EXPECT_EQ(TBinaryFile(dir.Path("z.txt"), cmInMemory, imFullIndex).Header(), RawHeader("Mesh"));
  EXPECT_EQ(TBinaryFile(dir.Path("z.txt"), cmInMemory, imFullIndex).CutOffProblem(), "");
}

TEST(BlockFileBinaryForm, TellsTheFormsApartByTheHeader) {
  ScopedTempFolder dir;
  TBinaryFile source;
  source.AddIntegerBlock("COUNTER")->Add(42);
  // Cutting off the 80-byte header leaves bare bodies that can be set behind each of the headers
  // below.
  const std::string body = BytesOf(source).substr(80);
  const std::string zippedBody = BytesOf(source, true).substr(80);
  const struct {
    const char* name;
    std::string bytes;
    // "ZIP" counts as the mark at bytes 76 to 78; in the title or after a zero byte it is just
    // text. A compressed body also opens behind RawHeader("ZIP"), where those three bytes hold
    // 0x1A, while a plain body behind the mark is refused. The last case is one byte short of a
    // header.
    bool opens;
  } cases[] = {
      {"title holding ZIP, plain body", RawHeader("ZIP archive of the mesh") + body, true},
      {"ZIP after a 0x00 byte", RawHeader(std::string("x\0ZIP", 5)) + body, true},
      {"ZIP in the title, compressed body", RawHeader("ZIP") + zippedBody, true},
      {"ZIP at the mark, plain body", RawHeader(std::string(76, ' ') + "ZIP") + body, false},
      {"text marker in a binary header", RawHeader(std::string(kBlockFileTextMarker)) + body, false},
      {"79 bytes", std::string(79, '\x1A'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.WriteFile("f.bin", c.bytes);
    if (c.opens) {
      TBinaryFile file(path, cmInMemory, imFullIndex);
      EXPECT_EQ(file.GetIntValue("COUNTER", 0), 42);
    } else {
      // Some error is enough here, whatever its wording.
      EXPECT_NE(MessageOf([&] { TBinaryFile file(path, cmInMemory, imFullIndex); }), "");
    }
  }
}

TEST(BlockFileBinaryForm, DamagedFilesFailWithAClearErrorAndNeverCrash) {
  ScopedTempFolder dir;
  // A whole block of 20 bytes, so bytes appended to it start at 80 + 20 = 100 in the file, the
  // position that the message for the overwritten header gives.
  const std::string good = RawBlock("COUNTER", 'I', Int32Bytes(1));
  // A file in the binary form (its header read) says what is wrong in that form,
  // never what a text file's first line would have to be.
  const struct {
    const char* name;
    std::string body;
    // The figures follow from the bodies: 0xD7 is 215; 1 << 30 is 1073741824, less the 4 bytes
    // present 1073741820; 9 of 16 header bytes leave 7 missing. In the nested case the container
    // holds 16 + 4 = 20 bytes while its inner block claims 8. A good block follows, so the file
    // itself has bytes enough and the claim must be checked against the container.
    const char* reason;
  } cases[] = {
      {"no $$", "##" + good.substr(2), "Invalid header found in binary file: \"##COUNTERI##\""},
      {"unknown type", RawBlock("COUNTER", 'Q', ""), "Unknown block type: Q"},
      // Overwritten bytes are said in words, never quoted.
      {"header overwritten", good + std::string("\xD7\x47\x67\xA9\x30\x81\x9F\xEE\x12\x00\xC3\xA7\x55\x01\xFE\x7F", 16),
       "Invalid header found in binary file: the block header at byte 100 is overwritten"},
      {"type overwritten", RawBlock("COUNTER", '\xD7', ""), "Unknown block type: byte 215"},
      {"negative size", "$$COUNTERI##" + Int32Bytes(-4),
       "Block \"COUNTER\": the size -4 reaches outside its container"},
      {"size beyond the file", "$$COUNTERI##" + Int32Bytes(1 << 30) + "abcd",
       "the file ends early: block \"COUNTER\" needs 1073741824 bytes, 4 are left (short by 1073741820 bytes)"},
      {"nested block beyond its container", RawBlock("OUTER__", 'H', "$$INNER__I##" + Int32Bytes(8) + "abcd") + good,
       "Block \"OUTER__H\": Block \"INNER__\": the size 8 reaches outside its container"},
      {"text block with a huge count", RawBlock("TEXT___", 'T', Int32Bytes(0x7FFFFFFF) + "abcd"),
       "Block \"TEXT___T\": Invalid text block: string count"},
      {"text string beyond its block", RawBlock("TEXT___", 'T', Int32Bytes(1) + Int32Bytes(50) + "a"),
       "Block \"TEXT___T\": Invalid text block: string length"},
      {"truncated block header", good.substr(0, 9),
       "the file ends early: a block header needs 16 bytes, 9 are left (short by 7 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.WriteFile("bad.bin", RawHeader() + c.body);
    const std::string message = MessageOf([&] { TBinaryFile file(path, cmInMemory, imFullIndex); });
    // The whole message is compared, so a second prefix or a trailing remark would fail as well as
    // a wrong reason.
    EXPECT_EQ(message, "File \"" + path + "\" is damaged: " + c.reason);
  }
  // A binary file's first bytes are quoted escaped and cut short when no header fits: no control byte
  // reaches the terminal.
  const std::string tiny = dir.WriteFile("tiny.bin", "MESH\x1a\x1a\x1a\x1a\x07\x1b[2J");
  // These 13 bytes are too few for a header and end in ESC [2J, the sequence that clears a
  // terminal's screen.
  const std::string quoted = MessageOf([&] { TBinaryFile file(tiny, cmInMemory, imFullIndex); });
  EXPECT_NE(quoted.find("\"MESH\\x1A\\x1A\\x1A\\x1A\\x07\\x1B[2J\""), std::string::npos) << quoted;
  // The cast matters where char is signed: a byte from 0x80 up would be negative there and be
  // counted as a control character. Line feeds are let through because a message may span several
  // lines.
  EXPECT_EQ(std::count_if(quoted.begin(), quoted.end(),
                          [](char ch) { return static_cast<unsigned char>(ch) < 0x20 && ch != '\n'; }),
            0);
  // The message names the damaged block, nested ones within their container.
  const std::string nested =
      dir.WriteFile("nested.bin", RawHeader() + RawBlock("OUTER__", 'H', RawBlock("TEXT___", 'T', Int32Bytes(-1))));
  // A count of -1 has to be refused like the huge one above, before it is used as a number of
  // strings. The block names read from the outer container inwards.
  EXPECT_NE(MessageOf([&] {
              TBinaryFile file(nested, cmInMemory, imFullIndex);
            }).find("Block \"OUTER__H\": Block \"TEXT___T\": Invalid text block: string count"),
            std::string::npos);
  const std::string missing = dir.Path("missing.bin");
  // A file that does not exist gets a message of its own, without the words "is damaged".
  EXPECT_EQ(MessageOf([&] { TBinaryFile file(missing, cmInMemory, imFullIndex); }), "File not found: " + missing);
}

TEST(BlockFileBinaryForm, EveryTruncationAndFlippedByteOfAFileFailsCleanly) {
  TBinaryFile source;
  source.SetHeader("Mutated");
  source.AddIntegerBlock("COUNTER")->Add(3);
  auto* text = source.AddTextBlock("TEXT___");
  text->Add("a(b");
  text->Add("c");
  source.AddContainerBlock("NESTED_")->Blocks().AddFloatBlock("REALS__")->Add(2.5);
  source.AddByteBlock("NAMES__")->AddStringToValues("x");
  ScopedTempFolder dir;
  for (const bool compress : {false, true}) {
    const std::string bytes = BytesOf(source, compress);
    std::vector<std::string> mutants;
    // Prefixes of each length from 0 to one byte less than the whole, so the cuts fall in the
    // header, in block headers, in contents and in the end block.
    for (std::size_t n = 0; n < bytes.size(); ++n) mutants.push_back(bytes.substr(0, n));
    // Not every flipped byte does damage: in the plain form byte 96 is the low byte of COUNTER's
    // value, and flipping it turns 3 into 252. So an error is allowed below but never demanded.
    for (std::size_t i = 80; i < bytes.size(); ++i) {
      std::string flipped = bytes;
      flipped[i] = static_cast<char>(flipped[i] ^ 0xFF);
      mutants.push_back(flipped);
    }
    for (const std::string& mutant : mutants) {
      const std::string path = dir.WriteFile("m.bin", mutant);
      for (const TCacheMode mode : {cmInMemory, cmCacheOnDemand, cmNoCache}) {
        // The library's own Exception is the one type accepted. Anything else, such as a
        // std::bad_alloc after a wild size, escapes the handler and fails the test.
        try {
          TBinaryFile file(path, mode, imIndexOnDemand);
          // With the index built on demand, damage may go unnoticed at the open, so the blocks are
          // walked as well.
          WalkBlocks(file.Blocks());
        } catch (const Exception&) {  // a clear error is the answer to bad bytes
        }
      }
    }
  }
}

TEST(BlockFileBinaryForm, RecordsEachSaveInTheApplicationBlock) {
  ScopedTempFolder dir;
  TBinaryFile file;
  TApplicationBlockRec rec;
  EXPECT_FALSE(file.TryReadApplicationBlock(rec));
  file.SaveAsBinary(dir.Path("a.bin"), false);
  file.Save();
  auto* block = dynamic_cast<TTextBlock*>(file.GetByName("_APPINF", btText));
  ASSERT_NE(block, nullptr);
  // Each save appends a record of five strings, so two saves make ten, and index 5 is the first
  // string of the second record.
  ASSERT_EQ(block->Count(), 10);
  EXPECT_EQ(block->GetStringValue(5).substr(0, 9), "DateTime=");
  // The version is the third string of a record: index 7 belongs to the latest save and index 2 to
  // the first. The bad text in the older record must do no harm, as the values are taken from the
  // latest one.
  block->SetStringValue(7, "Version=2023.1.2.3");
  block->SetStringValue(2, "Version=bad");
  ASSERT_TRUE(file.TryReadApplicationBlock(rec));
  EXPECT_EQ(rec.VersionInfo.Major, 2023);
  EXPECT_EQ(rec.VersionInfo.Build, 3);
  EXPECT_EQ(rec.AppLocation.back(), '/');
  // A version needs four numbers, and 1.2.3 has three. The error names the path of the last save.
  block->SetStringValue(7, "Version=1.2.3");
  EXPECT_EQ(MessageOf([&] { file.ReadApplicationBlock(); }),
            "Corrupt version-info in application block '_APPINF' in " + dir.Path("a.bin") + "!");
}

// --- text form ---

TEST(BlockFileTextForm, WritesTheReadableLayoutAndReadsItBack) {
  ScopedTempFolder dir;
  TBinaryFile file;
  file.SetHeader("Input file");
  auto* ints = file.AddIntegerBlock("COUNTER");
  ints->Add(1);
  ints->Add(-2);
  file.Blocks().AddSingleBlock("SINGLE_")->AddSingle(0.1f);
  auto* text = file.AddTextBlock("TEXT___");
  text->Add("#hash");    // a comment line unless numbered
  text->Add("12: abc");  // a line number unless numbered
  auto* reals = file.AddFloatBlock("SPECIAL");
  reals->Add(std::nan(""));
  reals->Add(-INFINITY);
  file.SaveAsText(dir.Path("f.txt"), false);
  // The expected text stops at the count line of _APPINF, because the record behind it holds the
  // time of the save. The single 0.1f is written with the digits of its double value,
  // 0.10000000149011612, not as 0.1.
  const std::string expected =
      "\xEF\xBB\xBF*** QUELTO BINARY FILE - HUMANE REPRESENTATION ***\r\nInput file\r\n"
      "COUNTER\r\nI\r\n2  values\r\n1\r\n-2\r\n# End of COUNTERI\r\n\r\n"
      "SINGLE_\r\nS\r\n1  values\r\n0.10000000149011612\r\n# End of SINGLE_S\r\n\r\n"
      "TEXT___\r\nT\r\n2  values\r\n000001: #hash\r\n000002: 12: abc\r\n# End of TEXT___T\r\n\r\n"
      "SPECIAL\r\nR\r\n2  values\r\nNAN\r\n-INF\r\n# End of SPECIALR\r\n\r\n_APPINF\r\nT\r\n5  values\r\n";
  const std::string written = ScopedTempFolder::ReadPath(dir.Path("f.txt"));
  EXPECT_EQ(written.substr(0, expected.size()), expected);

  TBinaryFile read(dir.Path("f.txt"), cmInMemory, imFullIndex);
  EXPECT_EQ(read.StorageMode(), smText);
  EXPECT_EQ(read.Header(), RawHeader("Input file"));
  // Just the four blocks added above are compared; _APPINF comes after them. SPECIAL holds a NaN,
  // so Equals has to treat two NaNs as equal, which the == operator does not.
  for (std::int32_t i = 0; i < 4; ++i) EXPECT_TRUE(read.Get(i)->Equals(*file.Get(i))) << i;
  EXPECT_TRUE(std::isnan(read.GetFloatValue("SPECIAL", 0)));
}

TEST(BlockFileTextForm, ReadsValueLinesByTheirRules) {
  const struct {
    const char* name;
    std::string lines;
    // Line numbers are dropped without being checked: 000003 stands before the first value.
    // Comment lines take no place in the count, blanks around a value are ignored, and nan may be
    // in lower case. "abc: 2.5" is no value, so it is skipped and the 4 fills the single place.
    std::vector<double> values;
  } cases[] = {
      {"line numbers are stripped", "3  values\r\n000003: 2.5\r\n7: -1\r\nINF\r\n", {2.5, -1, INFINITY}},
      {"one blank before values", "2 values\r\n# a comment\r\n1e3\r\n nan \r\n", {1000, NAN}},
      {"text before a colon that is no number", "1  values\r\nabc: 2.5\r\n4\r\n", {4}},
  };
  ScopedTempFolder dir;
  ScopedLogger logger;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path =
        dir.WriteFile("f.txt", std::string(kBlockFileTextMarker) + "\r\nheader\r\n\r\nVALUES_\r\nr\r\n" + c.lines);
    TBinaryFile file(path, cmInMemory, imFullIndex);
    auto* block = dynamic_cast<TFloatBlock*>(file.GetByName("values_", btFloat));
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->Count(), static_cast<std::int32_t>(c.values.size()));
    for (std::int32_t i = 0; i < block->Count(); ++i) {
      // NaN is unequal even to itself, so EXPECT_EQ could not confirm it.
      if (std::isnan(c.values[static_cast<std::size_t>(i)])) EXPECT_TRUE(std::isnan(block->GetDoubleValue(i)));
      else EXPECT_EQ(block->GetDoubleValue(i), c.values[static_cast<std::size_t>(i)]);
    }
  }
}

TEST(BlockFileTextForm, HandsProblemsToTheCallerAndKeepsWhatItRead) {
  ScopedTempFolder dir;
  // Each block has its own fault: 300 does not fit in a byte, "values 2" has word and count
  // swapped, and SHORT__ announces four values but offers two and an "x".
  const std::string path = dir.WriteFile("f.txt", std::string(kBlockFileTextMarker) +
                                                      "\r\nheader\r\nBYTES__\r\nB\r\n3  values\r\n1\r\n300\r\n2\r\n"
                                                      "# End of BYTES__B\r\n\r\nSIZE___\r\nI\r\nvalues 2\r\n\r\n"
                                                      "SHORT__\r\nI\r\n4  values\r\n5\r\nx\r\n6\r\n");
  std::vector<std::string> asked, errors;
  // True skips the value and reads on, false ends the block. The question about 300 gets false, so
  // BYTES__ keeps only its 1; the one about "x" gets true, so SHORT__ keeps 5 and 6. Both handlers
  // write to the vectors by reference, so the vectors must outlive the reading.
  const TBlockTextProblemHandler stopAtFirst{[&](const std::string& m) {
                                               asked.push_back(m);
                                               return asked.size() > 1;  // the first invalid value ends its block
                                             },
                                             [&](const std::string& m) { errors.push_back(m); }};
  TBinaryFile file(path, cmInMemory, imFullIndex, stopAtFirst);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], "Found invalid value \"300\". Do you wish to skip it and continue reading?");
  EXPECT_EQ(dynamic_cast<TByteBlock*>(file.GetByName("BYTES__", btByte))->Count(), 1);
  EXPECT_EQ(dynamic_cast<TIntegerBlock*>(file.GetByName("SHORT__", btInteger))->ToArray(),
            (std::vector<std::int32_t>{5, 6}));
  // A block that ends early or has no usable size does not stop the reader: the blocks behind it
  // are still read, and their errors follow in file order.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[1],
            "The following error occurred while executing ReadBlockSizeFromText for block SIZE___I:\n\n"
            "Found \"values 2\" where a block size line (\"<count> values\") was expected.");
  EXPECT_EQ(errors[2],
            "The following error occurred while executing LoadFromText for block SHORT__I:\n\n"
            "The expected number of values (4) is different from the actual number of values (2).");

  ScopedLogger logger;  // without a handler of its own the reader skips and logs
  const std::string skipping = dir.WriteFile(
      "g.txt", std::string(kBlockFileTextMarker) + "\r\nheader\r\nBYTES__\r\nB\r\n3  values\r\n1\r\n300\r\n2\r\n4\r\n");
  TBinaryFile quiet(skipping, cmInMemory, imFullIndex);
  auto* bytes = dynamic_cast<TByteBlock*>(quiet.GetByName("BYTES__", btByte));
  // The skipped 300 takes no place. The reader goes on until 1, 2 and 4 make up the three
  // announced values, which puts 4 at index 2.
  EXPECT_EQ(bytes->GetValue(2), 4);
  EXPECT_FALSE(logger.Logger().Lines().empty());
}

TEST(BlockFileTextForm, AWrongFirstLineNamesWhatItFound) {
  ScopedTempFolder dir;
  // These 7 bytes fail in both forms: the line is not the text marker, and a binary file needs at
  // least its header. The message reports both attempts.
  const std::string path = dir.WriteFile("f.txt", "hello\r\n");
  EXPECT_EQ(
      MessageOf([&] { TBinaryFile file(path, cmInMemory, imFullIndex); }),
      "Expected to find header in the file, but found\n   \"hello\"\ninstead. This file is not a correct Quelto data "
      "file.\n\nReading \"" +
          path + "\" as a binary file failed: File \"" + path + "\" is not large enough to be a Quelto binary file.");
}

// --- nesting ---

namespace block_file_format_test {

// ALevels container blocks, each holding the next; the innermost holds COUNTER = 7.
std::string NestedBody(std::int32_t ALevels) {
  const std::string counter = RawBlock("COUNTER", 'I', Int32Bytes(7));
  std::string body;
  body.reserve(static_cast<std::size_t>(ALevels) * kBlockHeaderSize + counter.size());
  // Only headers are appended; each container's contents are simply what follows. The size at
  // level i is 16 bytes for each deeper container plus the 20 of COUNTER: with two levels the
  // outer says 36 and the inner 20, so both end at the same byte.
  for (std::int32_t i = 0; i < ALevels; ++i)
    body +=
        "$$NESTED_H##" + Int32Bytes((ALevels - 1 - i) * kBlockHeaderSize + static_cast<std::int32_t>(counter.size()));
  return body + counter;
}

// The same as one compressed body behind the "ZIP" mark, as the writer makes it.
std::string CompressedFile(const std::string& ABody) {
  const std::string plain = ABody + kEndBlock;
  // compressBound gives the largest size the packed data can take. compress2 then sets size to the
  // real length, and without the resize below the file would end in stray zero bytes.
  uLongf size = compressBound(static_cast<uLong>(plain.size()));
  std::string packed(size, '\0');
  EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
                      static_cast<uLong>(plain.size()), Z_BEST_COMPRESSION),
            Z_OK);
  packed.resize(size);
  std::string header = RawHeader("Nested");
  header.replace(76, 3, "ZIP");
  return header + packed;
}

std::string NestedText(std::int32_t ALevels) {
  std::string text = std::string(kBlockFileTextMarker) + "\r\nNested\r\n";
  // A container's count is its number of blocks, here one. Nothing closes a level, so the counts
  // alone tell the reader how the blocks nest.
  for (std::int32_t i = 0; i < ALevels; ++i) text += "NESTED_\r\nH\r\n1  values\r\n";
  return text + "COUNTER\r\nI\r\n1  values\r\n7\r\n";
}

// The innermost container of a chain of single containers.
TBlocksContainer& Innermost(TBlocksContainer& ATop) {
  TBlocksContainer* container = &ATop;
  // Goes down until a container has no NESTED_ block; the lookup then gives a null pointer and the
  // loop ends. The reference returned points into the file, which must stay alive while it is
  // used.
  while (auto* nested = dynamic_cast<TContainerBlock*>(container->GetByName("NESTED_", btContainer)))
    container = &nested->Blocks();
  return *container;
}

}  // namespace block_file_format_test

TEST(BlockFileNesting, ContainersNestUpToTheLimitInEveryForm) {
  ScopedTempFolder dir;
  TBinaryFile file;
  TBlocksContainer* container = &file.Blocks();
  // The file's own block list is level 0, so this loop ends exactly at the limit, and COUNTER may
  // still be added there because it is not a container.
  for (std::int32_t level = 0; level < kMaxBlockNesting; ++level)
    container = &container->AddContainerBlock("NESTED_")->Blocks();
  container->AddIntegerBlock("COUNTER")->Add(7);
  EXPECT_EQ(container->NestingLevel(), kMaxBlockNesting);
  // One more level is refused and adds nothing.
  EXPECT_THROW(container->AddContainerBlock("DEEPER_"), EBlockNestingTooDeep);
  EXPECT_EQ(container->Count(), 1);

  file.SaveAsBinary(dir.Path("plain.bin"), false);
  file.SaveAsBinary(dir.Path("zipped.bin"), true);
  file.SaveAsText(dir.Path("text.txt"), false);
  const std::string hand = dir.WriteFile("hand.bin", RawHeader("Nested") + NestedBody(kMaxBlockNesting));
  for (const std::string& path : {dir.Path("plain.bin"), dir.Path("zipped.bin"), dir.Path("text.txt"), hand}) {
    for (const TCacheMode mode : {cmInMemory, cmCacheOnDemand, cmNoCache}) {
      SCOPED_TRACE(path + " " + std::to_string(static_cast<int>(mode)));
      TBinaryFile read(path, mode, imIndexOnDemand);
      TBlocksContainer& innermost = Innermost(read.Blocks());
      EXPECT_EQ(innermost.NestingLevel(), kMaxBlockNesting);
      auto* counter = dynamic_cast<TIntegerBlock*>(innermost.GetByName("COUNTER", btInteger));
      ASSERT_NE(counter, nullptr);
      EXPECT_EQ(counter->GetValue(0), 7);
      // NESTED_ is compared rather than the whole file, because the saved files also carry _APPINF
      // and the hand-made one does not.
      EXPECT_TRUE(read.GetByName("NESTED_", btContainer)->Equals(*file.GetByName("NESTED_", btContainer)));
    }
  }
}

TEST(BlockFileNesting, DeeperFilesAreRefusedWithTheReadersErrorInEveryMode) {
  ScopedTempFolder dir;
  // One level too deep, and the crafted files of 20,000 levels (27 KB compressed)
  // that used to exhaust the stack on open.
  const struct {
    const char* name;
    std::string bytes;
    bool text;
  } cases[] = {
      {"one level too deep", RawHeader("Nested") + NestedBody(kMaxBlockNesting + 1), false},
      {"one level too deep, compressed", CompressedFile(NestedBody(kMaxBlockNesting + 1)), false},
      {"20000 levels, compressed", CompressedFile(NestedBody(20000)), false},
      {"one level too deep, text", NestedText(kMaxBlockNesting + 1), true},
      {"20000 levels, text", NestedText(20000), true},
  };
  for (const auto& c : cases) {
    // The text cases get the .bin name too: the form is told from the contents, not from the
    // extension.
    const std::string path = dir.WriteFile("deep.bin", c.bytes);
    for (const TIndexMode index : {imIndexOnDemand, imFullIndex}) {
      for (const TCacheMode mode : {cmInMemory, cmCacheOnDemand, cmNoCache}) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(static_cast<int>(mode)) + " " +
                     std::to_string(static_cast<int>(index)));
        // Opening and walking share one lambda, because with an index on demand the level that is
        // too deep may be reached only by the walk. The error must be the same either way.
        const std::string message = MessageOf([&] {
          TBinaryFile file(path, mode, index);
          WalkBlocks(file.Blocks());
        });
        if (c.text) {
          // In the text form the refusal names neither the block nor the limit.
          EXPECT_EQ(message, "File \"" + path + "\" is not a valid Quelto file.");
        } else {
          const std::string expected =
              Format("Block \"NESTED_H\": containers nest deeper than %d levels", {kMaxBlockNesting});
          EXPECT_NE(message.find(expected), std::string::npos) << message;
          // Named once, not once for every container around it.
          EXPECT_EQ(message.find("Block \"NESTED_H\": Block"), std::string::npos) << message;
        }
      }
    }
  }
}
