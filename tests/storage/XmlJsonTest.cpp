// What the XML and JSON back ends write and how they read foreign files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>

#include "platform/os/JsonText.h"
#include "runtime/Streams.h"
#include "storage/HSJSON.h"
#include "storage/HSNativeXML.h"
#include "tests/storage/StorageTestSupport.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/GrowthRatio.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace xml_json_test {

using storage_test::RaisedMessage;

std::string SaveText(THierarchicStorage& root) {
  TMemoryStream stream;
  root.SaveToStream(stream);
  return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

std::unique_ptr<THierarchicStorage> LoadText(TStorageClass cls, const std::string& text, const std::string& name) {
  TBytesStream stream(std::vector<std::uint8_t>(text.begin(), text.end()));
  auto root = cls->Create(name);
  root->LoadFromStream(stream, "", true);
  return root;
}

std::unique_ptr<THierarchicStorage> NewXml(const std::string& name) {
  return THSNativeXML::StaticClassType().Create(name);
}
std::unique_ptr<THierarchicStorage> NewJson(const std::string& name) { return THSJSON::StaticClassType().Create(name); }

// --- XML ---------------------------------------------------------------------------

TEST(NativeXmlTest, WritesIndentedUtf8WithAttributesAndText) {
  auto root = NewXml("Settings");
  root->SetNamedValue("Colour", "red & <blue>");
  root->AddChild("Width")->SetValueAsDouble(0.1);
  root->AddChild("Name")->SetValueAsString("日本語");
  root->AddChild("Empty");
  EXPECT_EQ(SaveText(*root),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<settings colour=\"red &amp; &lt;blue>\">\n"
            "  <Width>0.1</Width>\n"
            "  <Name>日本語</Name>\n"
            "  <Empty />\n"
            "</settings>\n");
}

TEST(NativeXmlTest, ElementNamesAreLowerCasedOnLoading) {
  auto root = NewXml("settings");
  root->AddChild("Colour")->AddChild("Shade");
  auto loaded = LoadText(&THSNativeXML::StaticClassType(), SaveText(*root), "settings");
  EXPECT_EQ(loaded->GetChildByIndex(0)->GetName(), "colour");
  EXPECT_EQ(loaded->GetChildByIndex(0)->GetChildByIndex(0)->GetName(), "shade");
  EXPECT_NE(SaveText(*loaded).find("<colour>"), std::string::npos);
}

TEST(NativeXmlTest, NamesKeepTheirCharacters) {
  auto root = NewXml("設定");
  root->AddChild("Größe")->SetValueAsInt32(3);
  root->SetNamedValue("Überschrift", "ü");
  auto loaded = LoadText(&THSNativeXML::StaticClassType(), SaveText(*root), "設定");
  EXPECT_EQ(loaded->GetName(), "設定");
  EXPECT_EQ(loaded->GetChildByName("größe")->GetValueAsInt32(0), 3);
  EXPECT_EQ(loaded->GetNamedValueName(0), "Überschrift");
  EXPECT_EQ(loaded->GetNamedValue("ÜBERSCHRIFT"), "ü");
  EXPECT_EQ(loaded->GetNamedValue("überschrift"), "");  // only ASCII letters fold
  EXPECT_EQ(loaded->GetNamedValue("Überschrift"), "ü");
}

TEST(NativeXmlTest, NamesXmlCannotHoldAreEscapedAndReadBackUnchanged) {
  // Names every other back end accepts, and names that look like escapes (in
  // lower case: the XML back end reads names back so).
  const std::vector<std::string> names = {"two words", "1st",       "a<b>&\"c\"", "",
                                          "-x",        "a_x0020_b", "_x005f_",    "ok.name"};
  auto root = NewXml("<root> 1");
  for (const std::string& name : names) root->AddChild(name)->SetValueAsString("v");
  root->SetNamedValue("a b", "x");
  root->SetNamedValue("2 = two", "y");
  for (int i = 0; i < static_cast<int>(names.size()); ++i) EXPECT_EQ(root->GetChildByIndex(i)->GetName(), names[i]);

  const std::string text = SaveText(*root);
  auto loaded = LoadText(&THSNativeXML::StaticClassType(), text, "<root> 1");
  EXPECT_EQ(loaded->GetName(), "<root> 1");
  ASSERT_EQ(loaded->GetChildCount(), static_cast<int>(names.size()));
  for (int i = 0; i < static_cast<int>(names.size()); ++i) EXPECT_EQ(loaded->GetChildByIndex(i)->GetName(), names[i]);
  EXPECT_EQ(loaded->GetNamedValue("A B"), "x");
  EXPECT_EQ(loaded->GetNamedValueName(0), "a b");
  EXPECT_EQ(loaded->GetNamedValue("2 = two"), "y");
  // Names XML can hold are stored as they are.
  EXPECT_NE(text.find("<ok.name>v</ok.name>"), std::string::npos) << text;
  EXPECT_NE(text.find("<two_x0020_words>"), std::string::npos) << text;
  EXPECT_THROW(root->AddChild("ok")->SetValueAsString(std::string("a\0b", 3)), EConvertError);
}

TEST(NativeXmlTest, BlobMarkerIsNoNamedValue) {
  auto root = NewXml("settings");
  THierarchicStorage* small = root->AddChild("small");
  const std::uint8_t bytes[] = {0, 1, 2, 0xFF};
  small->SetValueAsBlobBuffer(bytes, 4);
  EXPECT_EQ(small->GetValueType(), svtBlob);
  EXPECT_EQ(small->GetNamedValueCount(), 0);
  EXPECT_EQ(small->GetValueAsString(""), "AAEC/w==");
  EXPECT_EQ(small->GetStoredBlobSize(), 4);
  small->SetValueAsString("plain");
  EXPECT_EQ(small->GetValueType(), svtNone);

  THierarchicStorage* large = root->AddChild("large");
  const std::vector<std::uint8_t> many(300, 7);
  large->SetValueAsBlobBuffer(many.data(), 300);
  EXPECT_EQ(large->GetNamedValueCount(), 2);
  EXPECT_EQ(large->GetNamedValueName(0), "node_compression_type");
  EXPECT_EQ(large->GetNamedValueName(1), "node_uncompressed_size_bytes");
  EXPECT_EQ(large->GetNamedValueName(2), "");
  const std::string text = SaveText(*root);
  EXPECT_NE(text.find("<large node_compression_type=\"zlib\" node_uncompressed_size_bytes=\"300\" "
                      "node_type_blob=\"true\">"),
            std::string::npos)
      << text;
}

TEST(NativeXmlTest, Base64MayBeWrappedButNotDamaged) {
  const std::string wrapped =
      "<r><b node_type_blob=\"true\">AAEC\n  /w==</b><bad Node_Type_BLOB=\"true\">A*==</bad></r>";
  auto root = LoadText(&THSNativeXML::StaticClassType(), wrapped, "r");
  EXPECT_EQ(root->GetChildByName("b")->GetValueAsBlobBytes(), (std::vector<std::uint8_t>{0, 1, 2, 0xFF}));
  EXPECT_EQ(root->GetChildByName("bad")->GetValueType(), svtBlob);
  EXPECT_THROW(root->GetChildByName("bad")->GetValueAsBlobBytes(), EConvertError);
}

TEST(NativeXmlTest, TheRootElementIsFoundByTheStorageName) {
  const std::string other = "<?xml version=\"1.0\"?><other a=\"1\"><x>5</x></other>";
  EXPECT_EQ(RaisedMessage([&] { LoadText(&THSNativeXML::StaticClassType(), other, "settings"); }),
            "Could not find node: settings");
  auto unnamed = LoadText(&THSNativeXML::StaticClassType(), other, "");
  EXPECT_EQ(unnamed->GetName(), "other");
  EXPECT_EQ(unnamed->GetNamedValue("A"), "1");
  EXPECT_EQ(unnamed->GetChildByName("x")->GetValueAsInt32(0), 5);
  auto anyCase = LoadText(&THSNativeXML::StaticClassType(), "<Settings/>", "settings");
  EXPECT_EQ(anyCase->GetChildCount(), 0);
  const auto message = RaisedMessage([&] { LoadText(&THSNativeXML::StaticClassType(), "<a><b></a>", "a"); });
  ASSERT_TRUE(message);
  EXPECT_TRUE(message->starts_with("XML parse error at offset ")) << *message;
  EXPECT_TRUE(RaisedMessage([&] { LoadText(&THSNativeXML::StaticClassType(), "", ""); }));
}

TEST(NativeXmlTest, ChildrenAreRemovedByName) {
  auto root = NewXml("settings");
  root->AddChild("Keep");
  root->AddChild("Drop")->SetValueAsString("gone");
  root->RemoveChildByName("DROP");
  root->RemoveChildByName("missing");
  EXPECT_EQ(root->GetChildCount(), 1);
  EXPECT_EQ(SaveText(*root).find("gone"), std::string::npos);
  root->GetChildByIndex(0)->SetName("Renamed");
  EXPECT_NE(SaveText(*root).find("<Renamed />"), std::string::npos);
}

TEST(NativeXmlTest, IntegersReadThroughTheRangeCheckedGetter) {
  auto root = LoadText(&THSNativeXML::StaticClassType(), "<r><big>3000000000</big><bad>12x</bad></r>", "r");
  EXPECT_THROW(root->GetChildByName("big")->GetValueAsInt32(0), ERangeError);
  EXPECT_EQ(root->GetChildByName("big")->GetValueAsInt64(0), 3000000000LL);
  EXPECT_EQ(root->GetChildByName("bad")->GetValueAsInt32(-1), -1);
  EXPECT_EQ(root->GetChildByName("bad")->GetValueAsDouble(-1), -1);
}

// --- JSON --------------------------------------------------------------------------

TEST(JsonStorageTest, WritesTheDocumentedMembers) {
  auto root = NewJson("Settings");
  root->SetNamedValue("Colour", "red");
  root->AddChild("Item")->SetValueAsInt32(3);
  EXPECT_EQ(SaveText(*root),
            "{\n"
            "  \"__name\": \"settings\",\n"
            "  \"__attr\": {\n"
            "    \"colour\": \"red\"\n"
            "  },\n"
            "  \"__value\": [\n"
            "    {\n"
            "      \"__name\": \"item\",\n"
            "      \"__value\": 3\n"
            "    }\n"
            "  ]\n"
            "}\n");
}

TEST(JsonStorageTest, DoublesAreStringsAndBlobsHexadecimal) {
  auto root = NewJson("r");
  THierarchicStorage* tenth = root->AddChild("tenth");
  tenth->SetValueAsDouble(0.1);
  THierarchicStorage* blob = root->AddChild("blob");
  const std::uint8_t bytes[] = {0x01, 0xAB};
  blob->SetValueAsBlobBuffer(bytes, 2);
  EXPECT_EQ(blob->GetStoredBlobSize(), 2);
  EXPECT_EQ(blob->GetNamedValueCount(), 0);
  const std::string text = SaveText(*root);
  EXPECT_NE(text.find("\"__value\": \"0.1\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"__value\": \"01AB\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"__data_type_blob\": \"true\""), std::string::npos) << text;
  auto loaded = LoadText(&THSJSON::StaticClassType(), text, "r");
  EXPECT_EQ(loaded->GetChildByName("tenth")->GetValueAsDouble(0), 0.1);
  EXPECT_EQ(loaded->GetChildByName("blob")->GetValueAsBlobBytes(), (std::vector<std::uint8_t>{0x01, 0xAB}));
}

TEST(JsonStorageTest, AValueAndChildrenReplaceEachOther) {
  auto root = NewJson("r");
  THierarchicStorage* node = root->AddChild("node");
  node->AddChild("old");
  node->SetValueAsString("value");  // drops the children from the JSON
  EXPECT_EQ(node->GetValueAsString(""), "value");
  std::string text = SaveText(*root);
  EXPECT_EQ(text.find("old"), std::string::npos) << text;
  node->AddChild("new");  // drops the value
  EXPECT_EQ(node->GetValueAsString("default"), "default");
  text = SaveText(*root);
  EXPECT_EQ(text.find("\"value\""), std::string::npos) << text;
  EXPECT_EQ(text.find("old"), std::string::npos) << text;
  EXPECT_NE(text.find("new"), std::string::npos) << text;
}

TEST(JsonStorageTest, ALoadedTreeIsWrittenOnceAgain) {
  auto root = NewJson("r");
  for (const char* n : {"a", "b", "c"}) root->AddChild(n)->SetValueAsString(n);
  const std::string text = SaveText(*root);
  auto loaded = LoadText(&THSJSON::StaticClassType(), text, "ignored");
  EXPECT_EQ(loaded->GetName(), "r");
  EXPECT_EQ(SaveText(*loaded), text);
  loaded->RemoveChildByName("B");
  EXPECT_EQ(SaveText(*loaded).find("\"b\""), std::string::npos);
}

TEST(JsonStorageTest, AMemberNamedTwiceKeepsItsFirstPlaceAndLastValue) {
  // As the JSON library has always read such a file, in objects of any length.
  for (const int extra : {0, 40}) {
    std::string attributes = R"("b": "1", "a": "2", )";
    for (int i = 0; i < extra; ++i) attributes += "\"x" + std::to_string(i) + "\": \"\", ";
    attributes += R"("b": "3", "A": "4")";
    auto root = LoadText(&THSJSON::StaticClassType(), R"({"__name": "r", "__attr": {)" + attributes + "}}", "");
    EXPECT_EQ(root->GetNamedValueCount(), 3 + extra);
    EXPECT_EQ(root->GetNamedValueName(0), "b");
    EXPECT_EQ(root->GetNamedValue("b"), "3");
    EXPECT_EQ(root->GetNamedValue("A"), "2");  // the first of the names that differ only in case
    EXPECT_EQ(root->GetNamedValueName(2 + extra), "a");
  }
}

TEST(JsonStorageTest, ForeignMembersAndTypesAreTolerated) {
  const std::string text = R"({"__name": "Mixed", "extra": [1, 2], "__attr": {"ID": 12, "Flag": true},
    "__value": [{"__name": "F", "__value": 2.0}, {"__name": "H", "__value": 2.5},
                {"__name": "U", "__value": 18446744073709551615}, {"__value": "x"},
                {"__name": "O", "__value": {"a": 1}}]})";
  auto root = LoadText(&THSJSON::StaticClassType(), text, "");
  EXPECT_EQ(root->GetName(), "Mixed");  // kept as found
  EXPECT_EQ(root->GetNamedValue("id"), "12");
  EXPECT_EQ(root->GetNamedValue("flag"), "true");
  EXPECT_EQ(root->GetChildByName("f")->GetValueAsInt64(-1), 2);
  EXPECT_EQ(root->GetChildByName("f")->GetValueAsString(""), "2");
  EXPECT_EQ(root->GetChildByName("h")->GetValueAsInt64(-1), -1);
  EXPECT_EQ(root->GetChildByName("u")->GetValueAsInt64(-1), -1);
  EXPECT_EQ(root->GetChildByIndex(3)->GetName(), "");
  EXPECT_EQ(root->GetChildByName("o")->GetValueAsString("d"), "d");
  EXPECT_EQ(root->GetValueAsString("d"), "d");  // a node with children has no value
  EXPECT_NE(SaveText(*root).find("\"extra\""), std::string::npos);
}

TEST(JsonStorageTest, TextThatIsNoStorageRaises) {
  for (const char* text : {"", "[1, 2]", "{\"__name\": ", "3", "{\"__name\": \"x\"} trailing"})
    EXPECT_EQ(RaisedMessage([&] { LoadText(&THSJSON::StaticClassType(), text, "settings"); }),
              "Could not find node: settings")
        << text;
  const auto message = RaisedMessage([&] { LoadText(&THSJSON::StaticClassType(), "{\"__value\": [1]}", "s"); });
  ASSERT_TRUE(message);
  EXPECT_TRUE(message->starts_with("Could not find node")) << *message;
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "{\"__value\": [";
  EXPECT_TRUE(RaisedMessage([&] { LoadText(&THSJSON::StaticClassType(), deep, "x"); }));
  deep.clear();
  for (int i = 0; i < 5000; ++i) deep += "{\"__value\": [";
  for (int i = 0; i < 5000; ++i) deep += "]}";
  EXPECT_EQ(RaisedMessage([&] { LoadText(&THSJSON::StaticClassType(), deep, "x"); }),
            "The JSON document is nested too deeply");
}

// A node's named values with a BLOB marker among them, few (searched directly)
// or many (indexed): the marker is never one of them, wherever it stands, and
// setting another value takes it away.
TEST(JsonStorageTest, TheBlobMarkerIsNoNamedValueAmongFewOrMany) {
  for (const int count : {1, 3, 15, 16, 17, 40}) {
    for (const int marker : {0, count / 2, count}) {
      SCOPED_TRACE(std::to_string(count) + " values, the marker at " + std::to_string(marker));
      std::string attributes;
      for (int i = 0; i <= count; ++i) {
        if (i) attributes += ", ";
        attributes += i == marker ? "\"__Data_Type_BLOB\": \"TRUE\""
                                  : "\"V" + std::to_string(i) + "\": \"" + std::to_string(i) + "\"";
      }
      auto root = LoadText(&THSJSON::StaticClassType(),
                           R"({"__name": "r", "__attr": {)" + attributes + R"(}, "__value": "01AB"})", "");
      EXPECT_EQ(root->GetValueType(), svtBlob);
      ASSERT_EQ(root->GetNamedValueCount(), count);
      for (int n = 0; n < count; ++n) {
        const int i = n < marker ? n : n + 1;
        EXPECT_EQ(root->GetNamedValueName(n), "v" + std::to_string(i));
        EXPECT_EQ(root->GetNamedValue("v" + std::to_string(i)), std::to_string(i));
      }
      EXPECT_EQ(root->GetNamedValueName(count), "");
      EXPECT_EQ(root->GetNamedValueName(-1), "");
      root->SetValueAsString("text");
      EXPECT_EQ(root->GetValueType(), svtNone);
      EXPECT_EQ(root->GetNamedValueCount(), count);
      EXPECT_EQ(root->GetNamedValueName(count - 1), "v" + std::to_string(count - 1 < marker ? count - 1 : count));
      root->SetNamedValue("Added", "a");
      EXPECT_EQ(root->GetNamedValueCount(), count + 1);
      EXPECT_EQ(root->GetNamedValueName(count), "added");
      EXPECT_EQ(root->GetNamedValue("ADDED"), "a");
    }
  }
}

// A settings file's tree: ACount settings nodes of one named value and an
// integer under a root, written as the back end writes it.
std::string WriteSettingsTree(const std::string& AFile, int ACount) {
  auto root = NewJson("QvxSettings");
  root->SetNamedValue("Name", "Many");
  for (int i = 0; i < ACount; ++i) {
    THierarchicStorage* node = root->AddChild("Integer");
    node->SetNamedValue("Name", "Setting" + std::to_string(i));
    node->SetValueAsInt32(i);
  }
  root->SaveToFile(AFile);
  return AFile;
}

struct TReadCost {
  std::int64_t Peak = 0;      // the most the heap grew by while the file was read
  std::int64_t Retained = 0;  // what the tree read keeps
};

TReadCost CostOfReading(const std::string& AFile) {
  auto root = NewJson("Settings");
  test::counting_allocator::StartCounting();
  root->LoadFromFile(AFile);
  test::counting_allocator::StopCounting();
  EXPECT_GT(root->GetChildCount(), 0);
  return {test::counting_allocator::PeakBytes(), test::counting_allocator::RetainedBytes()};
}

// A tree made node by node, as a persister writes an object, holds no more than
// the same tree read from its file: each node's members and named values take
// the room they use, not that of the next few to come.
TEST(JsonStorageTest, ATreeMadeHoldsNoMoreThanTheSameTreeRead) {
  test::ScopedTempFolder folder;
  constexpr int kNodes = 20000;
  test::counting_allocator::StartCounting();
  std::int64_t made = 0;
  {
    auto root = NewJson("QvxSettings");
    for (int i = 0; i < kNodes; ++i) {
      THierarchicStorage* node = root->AddChild("Integer");
      node->SetNamedValue("ID", "{18B7E3CA-7C97-4718-B3DF-311E677DF2DF}");
      node->SetNamedValue("Name", "Setting" + std::to_string(i));
      node->SetValueAsInt32(i);
    }
    test::counting_allocator::StopCounting();
    made = test::counting_allocator::RetainedBytes();
    root->SaveToFile(folder.Path("made.json"));
  }
  const std::int64_t read = CostOfReading(folder.Path("made.json")).Retained;
  EXPECT_LE((made - read) / kNodes, 0) << "bytes per node made beyond those read";
}

// The file's text goes through the JSON reader a block at a time: what reading
// holds beside the tree it makes (the text, and the list of the root's child
// objects while they are made into nodes) stays well below the file's size.
TEST(JsonStorageTest, AFileIsReadWithoutACopyOfItsText) {
  test::ScopedTempFolder folder;
  const std::string file = WriteSettingsTree(folder.Path("many.json"), 20000);
  const auto size = static_cast<std::int64_t>(std::filesystem::file_size(file));
  const TReadCost cost = CostOfReading(file);
  EXPECT_LT(cost.Peak - cost.Retained, size / 2) << "file of " << size << " bytes";
}

// A node read keeps its JSON object and the node itself: nothing for the few
// named values a node has (an index of their names is made only for many).
TEST(JsonStorageTest, ANodeReadKeepsLittleBesideItsJson) {
  test::ScopedTempFolder folder;
  constexpr int kNodes = 20000;
  const std::string file = WriteSettingsTree(folder.Path("many.json"), kNodes);
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  test::counting_allocator::StartCounting();
  std::int64_t json = 0;
  {
    TJsonReadResult read = ReadOrderedJson(text, 64);
    test::counting_allocator::StopCounting();
    ASSERT_TRUE(read.Valid);
    json = test::counting_allocator::RetainedBytes();
  }
  const std::int64_t beside = (CostOfReading(file).Retained - json) / kNodes;
  // The node object and its slot in the parent's list take about 80 bytes; an index of the node's named values, as
  // every node once had, took as much again.
  EXPECT_LT(beside, 120) << "bytes per node beside its JSON";
}

TEST(NativeXmlTest, DeeplyNestedDocumentsAreRefused) {
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "<a>";
  for (int i = 0; i < 5000; ++i) deep += "</a>";
  EXPECT_EQ(RaisedMessage([&] { LoadText(&THSNativeXML::StaticClassType(), deep, "a"); }),
            "The XML document is nested too deeply");
}

// A deep tree is written back in bytes linear in its depth and reads back the same: lines are indented no deeper
// than a few dozen levels (indenting each level made the text grow with the square of the depth). Counted at n, 2n
// and 4n levels of XML elements, of JSON nodes and of a JSON value nested in a named value.
TEST(StorageWritingTest, ADeepTreeIsWrittenBackInBytesLinearInItsDepth) {
  const auto nested = [](std::string_view AOpen, std::string_view AClose, std::string_view AAround) {
    return [=](std::size_t ADepth) {
      std::string text(AAround.substr(0, AAround.find('|')));
      for (std::size_t i = 0; i < ADepth; ++i) text += AOpen;
      for (std::size_t i = 0; i < ADepth; ++i) text += AClose;
      return text + std::string(AAround.substr(AAround.find('|') + 1));
    };
  };
  const struct {
    const char* Label;
    TStorageClass Class;
    std::function<std::string(std::size_t)> Text;
  } cases[] = {
      {"XML elements", &THSNativeXML::StaticClassType(), nested("<a>", "</a>", "|")},
      {"JSON nodes", &THSJSON::StaticClassType(), nested("{\"__name\":\"a\",\"__value\":[", "]}", "|")},
      {"a JSON value", &THSJSON::StaticClassType(),
       nested("{\"a\":[", "]}", "{\"__name\":\"a\",\"__attr\":{\"v\":|}}")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    const auto written = [&](std::size_t ADepth) -> std::uint64_t {
      const std::string text = SaveText(*LoadText(c.Class, c.Text(ADepth), "a"));
      EXPECT_EQ(SaveText(*LoadText(c.Class, text, "a")), text) << "read back at " << ADepth << " levels";
      return text.size();
    };
    for (const std::size_t n : {std::size_t{400}, std::size_t{800}})
      EXPECT_LT(test::CountedGrowthRatio(n, written, 2), 2.5)
          << "bytes written from " << n << " to " << 2 * n << " levels";
  }
}

}  // namespace xml_json_test
}  // namespace qvx
