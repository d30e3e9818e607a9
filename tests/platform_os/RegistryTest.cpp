/*
 * These tests run the registry emulation at three levels: the stores themselves, TRegistry on top
 * of a store, and the free functions for paths and names. One parameterized suite puts the same
 * expectations to the memory store and the file store, so a difference between the two shows up as
 * a failure under one name. A second suite works on the file store alone and looks past its
 * interface at the folders, JSON files and lock file in a temporary folder. Many tests write
 * through one object and read through another over the same store or folders, which shows that
 * data passes through the shared storage and not through the writer's state.
 */
#include "platform/os/Registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"

namespace qvx {
namespace registry_test {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// A fresh temporary folder, removed afterwards.
class TempFolder : public test::ScopedTempFolder {
public:
  fs::path Path() const { return fs::path(Folder()); }
};

// The store takes its root folders by position: classes, user, machine. User() and the tests that
// write below "HKLM" by hand rely on this order; with two entries swapped they would look in the
// wrong folder.
std::array<fs::path, 3> RootFolders(const fs::path& base) { return {base / "HKCR", base / "HKCU", base / "HKLM"}; }

constexpr auto HKCU = TRegistryRoot::HKEY_CURRENT_USER;
constexpr auto HKLM = TRegistryRoot::HKEY_LOCAL_MACHINE;

// The leading backslash makes this an absolute path for TRegistry::OpenKey. The tests also hand it
// straight to the stores, so a store has to take a path with a leading backslash and treat it as
// the same key.
const std::string kProductKey = "\\Software\\Corvane\\Quelto\\23.00.00\\ResultViewer3D";

// ---------------------------------------------------------------------------
// What every store must do, run on the memory store and on the file store.

struct StoreKind {
  // Becomes the suffix of the test name, so it has to be unique among the kinds and made of
  // letters, digits or underscores.
  const char* Name;
  // A factory and not a finished store: the parameters are made when the tests are registered,
  // before a test's temporary folder exists. Each test thus gets a new, empty store.
  std::function<std::shared_ptr<IRegistryStore>(const fs::path&)> Make;
  // GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
  // instead of the bytes of the struct.
  friend void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.Name; }
};

class RegistryStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
  // The order of these members matters: the folder is made first, the store on it next, the
  // TRegistry last. Destruction runs the other way, so the folder goes after its users.
  TempFolder FFolder;
  // GetParam() can be called in a member initializer because GoogleTest sets the parameter before
  // it constructs the fixture.
  std::shared_ptr<IRegistryStore> FStore = GetParam().Make(FFolder.Path());
  // The second argument asks for read-only access; false lets the tests write. No root is set, and
  // the tests find what Reg writes under HKCU.
  TRegistry Reg{FStore, false};
};

TEST_P(RegistryStoreTest, TypedValuesRoundTripWithoutRegardToCase) {
  ASSERT_TRUE(Reg.OpenKey(kProductKey, true));
  Reg.WriteString("Text", "héllo");
  Reg.WriteExpandString("Path", "$HOME/x");
  Reg.WriteInteger("Count", -7);
  Reg.WriteBool("IsNewsFeedEnabled", false);
  Reg.WriteBinaryData("Blob", {0, 1, 0xFE, 0xFF});

  // A second TRegistry, read-only and opened by a path in other capitals, so the values below must
  // come out of the store and not out of anything Reg remembers.
  TRegistry other(FStore, true);
  ASSERT_TRUE(other.OpenKeyReadOnly("\\SOFTWARE\\corvane\\QUELTO\\23.00.00\\resultviewer3d"));
  EXPECT_EQ(other.ReadString("TEXT"), "héllo");
  EXPECT_EQ(other.ReadString("path"), "$HOME/x");  // an expandable string reads as a string
  EXPECT_EQ(other.GetDataType("path"), TRegDataType::rdExpandString);
  EXPECT_EQ(other.ReadInteger("count"), -7);
  EXPECT_FALSE(other.ReadBool("isnewsfeedenabled"));
  EXPECT_THAT(other.ReadBinaryData("BLOB"), ElementsAre(0, 1, 0xFE, 0xFF));
  // Names keep the spelling they were created with, in the order of creation.
  EXPECT_THAT(other.GetValueNames(), ElementsAre("Text", "Path", "Count", "IsNewsFeedEnabled", "Blob"));

  // Rewriting under another spelling replaces the value and keeps the first spelling.
  Reg.WriteInteger("COUNT", 8);
  // The key was opened in `other` before this write, yet the new value is seen: reading goes to
  // the store each time and not to a copy taken on opening.
  EXPECT_EQ(other.ReadInteger("Count"), 8);
  EXPECT_EQ(other.GetValueNames().size(), 5u);
}

TEST_P(RegistryStoreTest, ReadingErrorsAreTheRunTimeLibrarys) {
  ASSERT_TRUE(Reg.OpenKey(kProductKey, true));
  Reg.WriteString("Text", "x");
  Reg.WriteInteger("Number", 1);
  EXPECT_EQ(Reg.ReadString("Missing"), "");  // a missing string is empty
  struct Case {
    std::function<void()> Read;
    const char* Message;
  };
  // The first three cases ask for a value that is not there, the last three for one that is there
  // with another type. ReadString appears only in the second group, since a missing string raises
  // nothing; an integer read as a string does.
  const Case cases[] = {
      {[&] { Reg.ReadInteger("Missing"); }, "Failed to get data for 'Missing'"},
      {[&] { Reg.ReadBool("Missing"); }, "Failed to get data for 'Missing'"},
      {[&] { Reg.ReadBinaryData("Missing"); }, "Failed to get data for 'Missing'"},
      {[&] { Reg.ReadInteger("Text"); }, "Invalid data type for 'Text'"},
      {[&] { Reg.ReadString("Number"); }, "Invalid data type for 'Number'"},
      {[&] { Reg.ReadBinaryData("Number"); }, "Invalid data type for 'Number'"},
  };
  for (const auto& c : cases) {
    // The message is compared as well as the type, hence the try block. ADD_FAILURE records a
    // failure without throwing or returning, so the remaining cases still run.
    try {
      c.Read();
      ADD_FAILURE() << "no exception for " << c.Message;
    } catch (const ERegistryException& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

TEST_P(RegistryStoreTest, KeysOpenRelativeOrAbsoluteAndAreNotCreatedByReading) {
  EXPECT_FALSE(Reg.OpenKey("\\Software\\Corvane\\Quelto", false));
  // The refused open has left no parent key behind either.
  EXPECT_FALSE(FStore->KeyExists(HKCU, "Software\\Corvane"));
  ASSERT_TRUE(Reg.OpenKey("\\Software\\Corvane\\Quelto", true));
  EXPECT_EQ(Reg.CurrentPath(), "Software\\Corvane\\Quelto");
  ASSERT_TRUE(Reg.OpenKey("Language", true));  // below the open key
  EXPECT_EQ(Reg.CurrentPath(), "Software\\Corvane\\Quelto\\Language");
  Reg.WriteString("/opt/viewer/bin/", "ja");  // a folder path as value name
  // One call creates the whole missing chain, here 23.00.00, ResultViewer3D, Install and Deep, and
  // leaves the last one open.
  ASSERT_TRUE(Reg.OpenKey("\\Software\\Corvane\\Quelto\\23.00.00\\ResultViewer3D\\Install\\Deep", true));
  Reg.WriteInteger("Depth", 7);

  TRegistry reader(FStore, true);
  // The second argument asks for creation, but the read-only access given in the constructor takes
  // precedence.
  EXPECT_FALSE(reader.OpenKey("\\Software\\New", true));  // read-only access never creates
  EXPECT_FALSE(FStore->KeyExists(HKCU, "Software\\New"));
  ASSERT_TRUE(reader.OpenKey("\\software\\corvane\\quelto\\language", false));
  EXPECT_EQ(reader.ReadString("/OPT/viewer/bin/"), "ja");
  EXPECT_THROW(reader.WriteString("x", "y"), ERegistryException);
  // Direct sub-keys only, and sorted: "Language" was created before "23.00.00" but comes after it.
  // Value names, by contrast, keep the order of creation.
  EXPECT_THAT(FStore->GetKeyNames(HKCU, "Software\\Corvane\\Quelto"), ElementsAre("23.00.00", "Language"));
  EXPECT_THAT(FStore->GetKeyNames(HKCU, kProductKey), ElementsAre("Install"));
  // The store is asked directly here, past TRegistry, and finds the key and the value under other
  // spellings too.
  EXPECT_EQ(FStore->ReadValue(HKCU, kProductKey + "\\INSTALL\\deep", "depth").value().Integer, 7);
}

TEST_P(RegistryStoreTest, DeleteKeyRemovesTheWholeTree) {
  // Writing a value creates the missing keys on its path, so this one call makes a chain of four
  // keys below Vistar.
  ASSERT_TRUE(FStore->WriteValue(HKCU, "Software\\Quelto\\Vistar\\A\\B\\C\\D", "v", TRegistryValue::Int(1)));
  // Vistar now has a value of its own as well as sub-keys; deleting it has to clear both.
  ASSERT_TRUE(FStore->WriteValue(HKCU, "Software\\Quelto\\Vistar", "top", TRegistryValue::String("t")));
  ASSERT_TRUE(FStore->WriteValue(HKCU, "Software\\Quelto\\Other", "keep", TRegistryValue::Int(2)));
  ASSERT_TRUE(FStore->WriteValue(HKCU, kProductKey + "\\Sub\\Leaf", "x", TRegistryValue::Int(3)));

  EXPECT_TRUE(FStore->DeleteKey(HKCU, "software\\quelto\\vistar"));
  EXPECT_FALSE(FStore->KeyExists(HKCU, "Software\\Quelto\\Vistar"));
  EXPECT_FALSE(FStore->KeyExists(HKCU, "Software\\Quelto\\Vistar\\A\\B\\C\\D"));
  // Deleting a key that is no longer there reports false, which lets a caller tell "removed" from
  // "nothing to remove".
  EXPECT_FALSE(FStore->DeleteKey(HKCU, "Software\\Quelto\\Vistar"));
  EXPECT_EQ(FStore->ReadValue(HKCU, "Software\\Quelto\\Other", "keep").value().Integer, 2);

  // A key inside a product key's file.
  EXPECT_TRUE(FStore->DeleteKey(HKCU, kProductKey + "\\Sub"));
  EXPECT_FALSE(FStore->KeyExists(HKCU, kProductKey + "\\Sub\\Leaf"));
  // The sub-key went with its leaf, while the key that held it stays.
  EXPECT_TRUE(FStore->KeyExists(HKCU, kProductKey));
  EXPECT_FALSE(FStore->DeleteKey(HKCU, ""));  // never the root

  EXPECT_TRUE(FStore->DeleteValue(HKCU, "Software\\Quelto\\Other", "KEEP"));
  // The line above removed the value under another spelling, so there is nothing left to delete
  // and the answer is false.
  EXPECT_FALSE(FStore->DeleteValue(HKCU, "Software\\Quelto\\Other", "keep"));
  EXPECT_FALSE(FStore->ReadValue(HKCU, "Software\\Quelto\\Other", "keep"));
}

TEST_P(RegistryStoreTest, MachineAndClassesRootsAreReadOnly) {
  for (auto root : {TRegistryRoot::HKEY_LOCAL_MACHINE, TRegistryRoot::HKEY_CLASSES_ROOT}) {
    EXPECT_TRUE(FStore->IsReadOnly(root));
    EXPECT_FALSE(FStore->CreateKey(root, "Quelto3D\\ODMA64"));
    EXPECT_FALSE(FStore->WriteValue(root, "Software\\X", "v", TRegistryValue::Int(1)));
    // This TRegistry is opened for writing, so the refusal below comes from the root and not from
    // the access asked for.
    TRegistry reg(FStore, false);
    reg.SetRootKey(root);
    EXPECT_FALSE(reg.OpenKey("\\Software\\Corvane", true));
  }
  EXPECT_FALSE(FStore->IsReadOnly(HKCU));
}

TEST_P(RegistryStoreTest, KeysNestNoDeeperThanTheLimit) {
  std::string path = "Software";
  // "Software" counts as the first name and the loop adds one less than the limit, so the path has
  // exactly kMaxRegistryKeyDepth names. With a limit of 4 it would be Software\k\k\k.
  for (int depth = 1; depth < kMaxRegistryKeyDepth; ++depth) path += "\\k";
  EXPECT_TRUE(FStore->WriteValue(HKCU, path, "v", TRegistryValue::Int(1)));
  EXPECT_EQ(FStore->ReadValue(HKCU, path, "v").value().Integer, 1);
  const std::string deeper = path + "\\k";
  // One name more than the limit: refused with false, without an exception and without creating
  // the key.
  EXPECT_FALSE(FStore->WriteValue(HKCU, deeper, "v", TRegistryValue::Int(1)));
  EXPECT_FALSE(FStore->CreateKey(HKCU, deeper));
  EXPECT_FALSE(FStore->KeyExists(HKCU, deeper));
  EXPECT_TRUE(FStore->KeyExists(HKCU, path));
}

// A store that writes several values, or replaces a key, as IRegistryStore does by default: one value at a time.
class TDefaultWritesStore : public IRegistryStore {
public:
  // WriteValues and ReplaceKey have no override in this class, so calls to them run
  // IRegistryStore's own versions, which end in the forwarding methods below. An override that
  // forwarded them too would make the tests of the defaults test the wrapped store twice.
  explicit TDefaultWritesStore(std::shared_ptr<IRegistryStore> AStore) : FStore(std::move(AStore)) {}
  bool IsReadOnly(TRegistryRoot root) const override { return FStore->IsReadOnly(root); }
  bool KeyExists(TRegistryRoot root, const std::string& path) const override { return FStore->KeyExists(root, path); }
  bool CreateKey(TRegistryRoot root, const std::string& path) override { return FStore->CreateKey(root, path); }
  bool DeleteKey(TRegistryRoot root, const std::string& path) override { return FStore->DeleteKey(root, path); }
  std::vector<std::string> GetKeyNames(TRegistryRoot root, const std::string& path) const override {
    return FStore->GetKeyNames(root, path);
  }
  std::vector<std::string> GetValueNames(TRegistryRoot root, const std::string& path) const override {
    return FStore->GetValueNames(root, path);
  }
  std::optional<TRegistryValue> ReadValue(TRegistryRoot root, const std::string& path,
                                          const std::string& name) const override {
    return FStore->ReadValue(root, path, name);
  }
  bool WriteValue(TRegistryRoot root, const std::string& path, const std::string& name,
                  const TRegistryValue& value) override {
    return FStore->WriteValue(root, path, name, value);
  }
  bool DeleteValue(TRegistryRoot root, const std::string& path, const std::string& name) override {
    return FStore->DeleteValue(root, path, name);
  }

private:
  // Shared with the test, so the wrapper and the wrapped store work on the same keys, and what one
  // writes the other sees.
  std::shared_ptr<IRegistryStore> FStore;
};

// A write the store refuses (a read-only root, a key deeper than the limit) is refused by every way of writing, the
// store's own and the default ones, and through TRegistry raises; nothing of it is written.
TEST_P(RegistryStoreTest, ARefusedWriteIsReportedByEveryWayOfWriting) {
  // Unlike the loop in KeysNestNoDeeperThanTheLimit, this one runs up to and including the limit,
  // so the path has kMaxRegistryKeyDepth + 1 names, the shortest that is refused.
  std::string tooDeep = "Software";
  for (int depth = 1; depth <= kMaxRegistryKeyDepth; ++depth) tooDeep += "\\k";
  const struct {
    const char* Refusal;
    TRegistryRoot Root;
    std::string Path;
  } refusals[] = {{"read-only root", HKLM, "Software\\Corvane\\New"}, {"key too deep", HKCU, tooDeep}};
  // Two values, so that the default versions have more than one write to make and must report the
  // refusal for the list as a whole.
  const TRegistryValueList values = {{"a", TRegistryValue::Int(1)}, {"b", TRegistryValue::String("x")}};
  const std::shared_ptr<IRegistryStore> defaults = std::make_shared<TDefaultWritesStore>(FStore);
  for (const auto& refusal : refusals)
    for (IRegistryStore* store : {FStore.get(), defaults.get()}) {
      // Names the refusal and the store in a failure message; without it the two nested loops
      // would report the same line four times.
      SCOPED_TRACE(std::string(refusal.Refusal) + (store == FStore.get() ? ", the store's own" : ", the defaults"));
      EXPECT_FALSE(store->WriteValue(refusal.Root, refusal.Path, "a", TRegistryValue::Int(1)));
      EXPECT_FALSE(store->WriteValues(refusal.Root, refusal.Path, values));
      EXPECT_FALSE(store->ReplaceKey(refusal.Root, refusal.Path, values));
      EXPECT_FALSE(store->CreateKey(refusal.Root, refusal.Path));
      // Checked after all four ways of writing, so a key left behind by one of them, even an empty
      // one, is noticed.
      EXPECT_FALSE(store->KeyExists(refusal.Root, refusal.Path));
      EXPECT_FALSE(store->ReadValue(refusal.Root, refusal.Path, "a"));
    }
  // Through TRegistry: a key opened on the read-only root for writing is refused, and each write raises.
  TRegistry reg(FStore, false);
  reg.SetRootKey(HKLM);
  EXPECT_FALSE(reg.OpenKey("\\Software\\Corvane\\New", true));
  // The open has just failed, so this TRegistry has no usable key. The store reports a refusal as
  // false, TRegistry as an exception.
  EXPECT_THROW(reg.WriteValues(values), ERegistryException);
  EXPECT_THROW(reg.WriteInteger("a", 1), ERegistryException);
  reg.SetRootKey(HKCU);
  // tooDeep starts with "Software", so the added backslash makes it an absolute path.
  EXPECT_FALSE(reg.OpenKey("\\" + tooDeep, true));
  EXPECT_THROW(reg.WriteValues(values), ERegistryException);
  EXPECT_THROW(reg.WriteString("a", "x"), ERegistryException);
  EXPECT_FALSE(FStore->KeyExists(HKCU, tooDeep));
}

// The memory store ignores the folder it is offered. The last argument turns each kind's Name into
// the end of the test name, as in Stores/RegistryStoreTest.DeleteKeyRemovesTheWholeTree/File.
INSTANTIATE_TEST_SUITE_P(
    Stores, RegistryStoreTest,
    ::testing::Values(
        StoreKind{"Memory", [](const fs::path&) { return std::make_shared<TMemoryRegistryStore>(); }},
        StoreKind{"File", [](const fs::path& p) { return std::make_shared<TFileRegistryStore>(RootFolders(p)); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------
// The file store

class FileRegistryStoreTest : public ::testing::Test {
protected:
  // Declared before FStore, whose initializer uses its path, and so destroyed after it.
  TempFolder FFolder;
  TFileRegistryStore FStore{RootFolders(FFolder.Path())};
  // The folder of the one root that can be written; key names follow below it as folder and file
  // names.
  fs::path User() const { return FFolder.Path() / "HKCU"; }
};

TEST_F(FileRegistryStoreTest, EachProductKeyHasItsOwnFile) {
  ASSERT_TRUE(FStore.WriteValue(HKCU, kProductKey, "IsAutocompleteEnabled", TRegistryValue::Int(1)));
  // Two names below the product key: this must end up inside ResultViewer3D.json and not in a
  // folder of its own.
  ASSERT_TRUE(FStore.WriteValue(HKCU, kProductKey + "\\Vistar\\Old", "v", TRegistryValue::Int(1)));
  ASSERT_TRUE(FStore.WriteValue(HKCU, "Software\\Corvane\\Quelto\\23.00.00\\Quelto3D", "v", TRegistryValue::Int(1)));
  // Language is one level higher than the product keys and still gets a file, beside the 23.00.00
  // folder.
  ASSERT_TRUE(FStore.WriteValue(HKCU, "Software\\Corvane\\Quelto\\Language", "/opt/a/", TRegistryValue::String("en")));

  const auto family = User() / "Software" / "Corvane" / "Quelto";
  EXPECT_TRUE(fs::is_regular_file(family / "23.00.00" / "ResultViewer3D.json"));
  EXPECT_TRUE(fs::is_regular_file(family / "23.00.00" / "Quelto3D.json"));
  EXPECT_TRUE(fs::is_regular_file(family / "Language.json"));
  EXPECT_FALSE(fs::exists(family / "23.00.00" / "ResultViewer3D"));  // deeper keys live inside the file
  // The lock file lies in the root's folder and not beside the key files, so the tests that count
  // files in deeper folders do not meet it.
  EXPECT_TRUE(fs::exists(User() / ".lock"));
}

TEST_F(FileRegistryStoreTest, AFailedSaveLeavesTheOldFileWhole) {
  ASSERT_TRUE(FStore.WriteValue(HKCU, kProductKey, "Kept", TRegistryValue::String("old")));
  const fs::path folder = User() / "Software" / "Corvane" / "Quelto" / "23.00.00";
  const std::string before = test::ScopedTempFolder::ReadPath((folder / "ResultViewer3D.json").string());
  {
    // The limit is 16 KB and the value 64 KB, so the write breaks off partway. The block ends the
    // limit before the checks below read the files.
    test::ScopedFileSizeLimit limit(16 * 1024);  // the new value cannot be written whole
    EXPECT_FALSE(FStore.WriteValue(HKCU, kProductKey, "Big", TRegistryValue::String(std::string(64 * 1024, 'b'))));
  }
  EXPECT_EQ(test::ScopedTempFolder::ReadPath((folder / "ResultViewer3D.json").string()), before);
  EXPECT_EQ(FStore.ReadValue(HKCU, kProductKey, "Kept").value().Text, "old");
  // The failed value must not be served from memory either: the store answers with what is on
  // disk.
  EXPECT_FALSE(FStore.ReadValue(HKCU, kProductKey, "Big"));
  std::size_t files = 0;  // and no temporary file is left beside it
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
  // ResultViewer3D.json is the one file expected here.
  EXPECT_EQ(files, 1u);
}

TEST_F(FileRegistryStoreTest, FoldersAndFilesAreFoundWithoutRegardToCase) {
  // As another program (or an earlier run) may have spelled them.
  fs::create_directories(User() / "software" / "CORVANE");
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the store looks for it.
  std::ofstream(User() / "software" / "CORVANE" / "quelto.json")
      << R"({"values": {"Flag": {"type": "integer", "data": 4294967295}}})";
  EXPECT_TRUE(FStore.KeyExists(HKCU, "Software\\Corvane\\Quelto"));
  // 4294967295 is 0xFFFFFFFF; the same 32 bits read as a signed integer are -1.
  EXPECT_EQ(FStore.ReadValue(HKCU, "Software\\Corvane\\Quelto", "flag").value().Integer, -1);  // the DWORD's bits
  ASSERT_TRUE(FStore.WriteValue(HKCU, "SOFTWARE\\corvane\\QUELTO", "Second", TRegistryValue::Int(2)));
  // No second spelling of the folders or the file appeared.
  EXPECT_THAT(FStore.GetKeyNames(HKCU, ""), ElementsAre("software"));
  size_t files = 0;
  // Names that start with a dot are left out of the count, since they are not key files.
  for (auto& e : fs::directory_iterator(User() / "software" / "CORVANE"))
    files += e.path().filename().string()[0] != '.';
  EXPECT_EQ(files, 1u);
}

TEST_F(FileRegistryStoreTest, KeyNamesThatAreNoFileNamesAreEncoded) {
  // Each name would go wrong as a plain file name or clash with an encoded one: a slash separates
  // folders, a leading dot hides the file, and ".." is the parent folder. Callers still get the
  // names back as they gave them.
  for (std::string name : {"a/b", ".hidden", "50%", ".."}) {
    ASSERT_TRUE(FStore.WriteValue(HKCU, "Software\\" + name, "v", TRegistryValue::String(name))) << name;
    EXPECT_EQ(FStore.ReadValue(HKCU, "Software\\" + name, "v").value().Text, name);
  }
  EXPECT_THAT(FStore.GetKeyNames(HKCU, "Software"), UnorderedElementsAre("a/b", ".hidden", "50%", ".."));
  // Had the slash gone through unencoded, "a/b" would have made a folder "a".
  EXPECT_FALSE(fs::exists(User() / "Software" / "a"));
  // A text that is not UTF-8 is stored with replacement characters, never refused.
  ASSERT_TRUE(FStore.WriteValue(HKCU, "Software\\Bad", "v", TRegistryValue::String("a\xff")));
  // The byte 0xFF occurs nowhere in valid UTF-8. It comes back as U+FFFD, which is EF BF BD in
  // UTF-8, so the text read is two bytes longer than the text written.
  EXPECT_EQ(FStore.ReadValue(HKCU, "Software\\Bad", "v").value().Text, "a\xEF\xBF\xBD");
}

TEST_F(FileRegistryStoreTest, AnUnreadableFileReadsEmptyAndIsKeptAsideOnWrite) {
  fs::create_directories(User() / "Software");
  std::ofstream(User() / "Software" / "Maker.json") << "{ not json";
  // The file's presence makes the key exist, whatever its content; the values and sub-keys come
  // out empty.
  EXPECT_TRUE(FStore.KeyExists(HKCU, "Software\\Maker"));
  EXPECT_TRUE(FStore.GetValueNames(HKCU, "Software\\Maker").empty());
  EXPECT_FALSE(FStore.ReadValue(HKCU, "Software\\Maker", "x"));
  ASSERT_TRUE(FStore.WriteValue(HKCU, "Software\\Maker", "x", TRegistryValue::Int(5)));
  EXPECT_EQ(FStore.ReadValue(HKCU, "Software\\Maker", "x").value().Integer, 5);
  EXPECT_TRUE(fs::exists(User() / "Software" / "Maker.json.corrupt"));
}

// A key file of `levels` nested keys, each named "k", the innermost holding "v" = 1.
std::string NestedKeyFile(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"keys": {"k": )";
  text += R"({"values": {"v": {"type": "integer", "data": 1}}})";
  // Each level opened two objects, the "keys" member and the key "k" in it, hence two closing
  // braces per level.
  for (int i = 0; i < levels; ++i) text += "}}";
  return text;
}

TEST_F(FileRegistryStoreTest, AKeyFileNestedTooDeeplyReadsAsUnreadable) {
  // Keys below "Software\\X" live in the file of that key.
  TFileRegistryStore store(RootFolders(FFolder.Path()), 2);
  fs::create_directories(User() / "Software");
  std::ofstream(User() / "Software" / "Deep.json") << NestedKeyFile(20000);
  std::string inner = "Software\\Deep";
  // Three levels are well within the depth limit and the text does hold them. That they are not
  // found shows the file is rejected as a whole and not cut off at the limit.
  for (int i = 0; i < 3; ++i) inner += "\\k";
  EXPECT_TRUE(store.KeyExists(HKCU, "Software\\Deep"));
  EXPECT_FALSE(store.KeyExists(HKCU, inner));
  EXPECT_TRUE(store.GetKeyNames(HKCU, "Software\\Deep").empty());
  // Writing keeps the unreadable file aside and starts afresh.
  ASSERT_TRUE(store.WriteValue(HKCU, "Software\\Deep", "x", TRegistryValue::Int(5)));
  EXPECT_TRUE(fs::exists(User() / "Software" / "Deep.json.corrupt"));
  // The nested text was over 300,000 bytes long, so a file below 1000 bytes cannot contain any of
  // the old nesting.
  EXPECT_LT(fs::file_size(User() / "Software" / "Deep.json"), 1000u);

  // A file as deep as a key may be reads whole.
  std::ofstream(User() / "Software" / "Fits.json") << NestedKeyFile(kMaxRegistryKeyDepth - 2);
  std::string innermost = "Software\\Fits";
  for (int i = 0; i < kMaxRegistryKeyDepth - 2; ++i) innermost += "\\k";
  EXPECT_EQ(store.ReadValue(HKCU, innermost, "v").value().Integer, 1);
}

TEST_F(FileRegistryStoreTest, ManyValuesKeepTheirOrderAndAreFoundByName) {
  TFileRegistryStore store(RootFolders(FFolder.Path()), 2);
  // Written by another program: values in no particular order, one name twice
  // in different spellings (the first spelling stays, the last value wins).
  constexpr int kCount = 3000;
  std::string text = R"({"values": {)";
  // 7919 shares no factor with 3000, so i * 7919 % 3000 gives each number from 0 to 2999 once, in
  // a scattered order: 0, 1919, 838 and so on. The data is i itself, so the position in the file
  // can be worked out from a value.
  for (int i = 0; i < kCount; ++i)
    text += "\"Value" + std::to_string((i * 7919) % kCount) + R"(": {"type": "integer", "data": )" + std::to_string(i) +
            "},";
  text +=
      R"("VALUE0": {"type": "string", "data": "last"}}, "keys": {"Zeta": {}, "alpha": {}, "ALPHA": {"values": {"in": {"type": "integer", "data": 9}}}}})";
  fs::create_directories(User() / "Software");
  std::ofstream(User() / "Software" / "Many.json") << text;

  const auto names = store.GetValueNames(HKCU, "Software\\Many");
  // VALUE0 repeats Value0, the first entry, so the file's 3001 members make 3000 values.
  ASSERT_EQ(names.size(), static_cast<std::size_t>(kCount));
  for (int i = 0; i < kCount; ++i)
    EXPECT_EQ(names[static_cast<std::size_t>(i)], "Value" + std::to_string((i * 7919) % kCount));
  // The last entry wins with its type as well: Value0 began as the integer 0 and is now a string.
  EXPECT_EQ(store.ReadValue(HKCU, "Software\\Many", "value0").value().Text, "last");
  // Finds the value by its scattered name and expects its position: for i = 1 the name is
  // VALUE1919 and the data 1.
  for (int i : {1, 1234, kCount - 1})
    EXPECT_EQ(store.ReadValue(HKCU, "Software\\Many", "VALUE" + std::to_string((i * 7919) % kCount)).value().Integer,
              i);
  EXPECT_FALSE(store.ReadValue(HKCU, "Software\\Many", "Value3000"));
  // "alpha" and "ALPHA" are one key under its first spelling. The order ignores case, too; by byte
  // value "Zeta" would come first.
  EXPECT_THAT(store.GetKeyNames(HKCU, "Software\\Many"), ElementsAre("alpha", "Zeta"));
  // The content comes from the second spelling, ALPHA, since the first one was empty.
  EXPECT_EQ(store.ReadValue(HKCU, "Software\\Many\\Alpha", "IN").value().Integer, 9);

  // A value written through the store keeps the others and their order.
  ASSERT_TRUE(store.WriteValue(HKCU, "Software\\Many", "value5", TRegistryValue::Int(-5)));
  EXPECT_EQ(store.GetValueNames(HKCU, "Software\\Many"), names);
  EXPECT_EQ(store.ReadValue(HKCU, "Software\\Many", "Value5").value().Integer, -5);
}

// A key file is written as the JSON library writes the key's JSON, indented
// by two, so files written by earlier versions and by the family's other
// programs stay as they were: values of every type, names and texts that need
// escapes or are no UTF-8, empty and nested keys.
TEST_F(FileRegistryStoreTest, KeyFilesAreWrittenAsTheJsonLibraryWritesThem) {
  TFileRegistryStore store(RootFolders(FFolder.Path()), 2);
  const std::string key = "Software\\Written";
  // The text is joined from several literals on purpose: a hex escape takes in all hex digits that
  // follow, so "\xffend" would run on into the "e". It holds a quote, a backslash, control
  // characters, two characters beyond ASCII and one byte that is not UTF-8.
  const std::string odd = std::string("q\"b\\s/t\tn\nc\x01\x1f\x7f") + "\xc3\xa9\xe2\x82\xac" + "\xff" + "end";
  const TRegistryValueList values{{"text", TRegistryValue::String(odd)},
                                  {odd, TRegistryValue::ExpandString("%HOME%\\x")},
                                  {"int", TRegistryValue::Int(-2147483647 - 1)},
                                  {"bytes", TRegistryValue::Binary({0x00, 0xab, 0xff})},
                                  {"none", TRegistryValue::Binary({})},
                                  {"empty", TRegistryValue::String("")},
                                  {"unknown", TRegistryValue{}}};
  ASSERT_TRUE(store.WriteValues(HKCU, key, values));
  ASSERT_TRUE(store.CreateKey(HKCU, key + "\\Empty"));
  // The backslash inside odd separates keys, so this makes two nested keys below Inner, the first
  // named q"b. The remaining special characters land in the name of the second.
  ASSERT_TRUE(store.WriteValue(HKCU, key + "\\Inner\\" + odd, "v", TRegistryValue::Int(7)));
  std::ifstream in(User() / "Software" / "Written.json", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // ordered_json keeps the members in file order; the plain json type sorts them by name, and its
  // dump would not match the file.
  const auto json = nlohmann::ordered_json::parse(text);
  // Two spaces of indent, characters beyond ASCII left as they are, invalid bytes replaced, and
  // one line break at the end of the file.
  EXPECT_EQ(text, json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
  EXPECT_EQ(json["values"]["text"]["data"], std::string(odd).replace(odd.find('\xff'), 1, "\xef\xbf\xbd"));
  EXPECT_EQ(store.ReadValue(HKCU, key, "bytes").value(), values[3].second);
  EXPECT_EQ(store.ReadValue(HKCU, key, "none").value(), values[4].second);
  // A value of unknown type is written and read back as such, not dropped.
  EXPECT_EQ(store.ReadValue(HKCU, key, "unknown").value().DataType, TRegDataType::rdUnknown);
  EXPECT_THAT(store.GetKeyNames(HKCU, key), ElementsAre("Empty", "Inner"));
}

// Whatever a key file holds, it reads as its JSON reads: a member named twice
// counts with its last value, values of forms the store does not know read as
// unknown, and members that belong to no key or value are passed over.
TEST_F(FileRegistryStoreTest, KeyFileTextsReadAsTheirJsonReads) {
  TFileRegistryStore store(RootFolders(FFolder.Path()), 2);
  struct Case {
    std::string Text;
    std::string Key;  // below the file's key
    std::string Name;
    // std::nullopt means that no such value is found; an empty TRegistryValue means that the value
    // is there but reads as unknown.
    std::optional<TRegistryValue> Expected;
  };
  // Puts data into the text as it stands, so a case can pass a fraction, a quoted string or a list
  // where a number belongs.
  const auto integer = [](const std::string& data) {
    return R"({"values": {"v": {"type": "integer", "data": )" + data + "}}}";
  };
  // Integers count from -2147483648 up to 4294967295, the upper half folding to negative numbers;
  // 4294967296 reads as unknown. 18446744073709551615 gives -1, which is what its 64 bits are as a
  // signed number. Of two members with exactly the same name the later replaces the earlier whole,
  // so in the repeated "values" the first one's "a" is gone. The last two texts, one with a stray
  // 5 at the end and one lacking a brace, lose the entire file.
  const Case cases[] = {
      {integer("4294967295"), "", "v", TRegistryValue::Int(-1)},
      {integer("-2147483648"), "", "v", TRegistryValue::Int(-2147483647 - 1)},
      {integer("4294967296"), "", "v", TRegistryValue{}},
      {integer("18446744073709551615"), "", "v", TRegistryValue::Int(-1)},
      {integer("1.5"), "", "v", TRegistryValue{}},
      {integer("\"1\""), "", "v", TRegistryValue{}},
      {integer("[1, {\"type\": \"string\"}]"), "", "v", TRegistryValue{}},
      {R"({"values": {"v": {"data": "x", "extra": [1, {"data": 2}], "type": "string"}}})", "", "v",
       TRegistryValue::String("x")},
      {R"({"values": {"v": {"type": "string", "data": "x", "type": "expandString"}}})", "", "v",
       TRegistryValue::ExpandString("x")},
      {R"({"values": {"v": {"type": "binary", "data": "0aFf"}}})", "", "v", TRegistryValue::Binary({0x0a, 0xff})},
      {R"({"values": {"v": {"type": "binary", "data": "0g"}}})", "", "v", TRegistryValue{}},
      {R"({"values": {"v": {"type": "integer"}}})", "", "v", TRegistryValue{}},
      {R"({"values": {"v": {"type": 1, "data": 1}}})", "", "v", TRegistryValue{}},
      {R"({"values": {"v": 5, "w": [{"type": "integer", "data": 1}]}})", "", "w", TRegistryValue{}},
      {R"({"values": {"v": {"type": "integer", "data": 1}, "V": {"type": "integer", "data": 2}}})", "", "v",
       TRegistryValue::Int(2)},
      {R"({"values": {"a": {"type": "integer", "data": 1}}, "values": {"v": {"type": "integer", "data": 2}}})", "", "a",
       std::nullopt},
      {R"({"values": {"v": {"type": "integer", "data": 1}}, "values": 5})", "", "v", std::nullopt},
      {R"({"keys": {"K": {"values": {"a": {"type": "integer", "data": 1}}},
                    "K": {"values": {"v": {"type": "integer", "data": 2}}}}})",
       "K", "a", std::nullopt},
      {R"({"keys": {"K": {"values": {"v": {"type": "integer", "data": 1}}}}, "keys": {"L": {}}})", "K", "v",
       std::nullopt},
      {R"({"keys": {"K": {"keys": {"L": {"values": {"v": {"type": "string", "data": "deep"}}}}}}})", "K\\L", "v",
       TRegistryValue::String("deep")},
      {R"({"other": {"values": {"v": {"type": "integer", "data": 1}}}, "keys": {"K": 5}})", "", "v", std::nullopt},
      {R"({"values": {"v": {"type": "integer", "data": 1}}, "keys": [{"values": {}}]})", "", "v",
       TRegistryValue::Int(1)},
      {R"([{"values": {"v": {"type": "integer", "data": 1}}}])", "", "v", std::nullopt},
      {R"({"values": {"v": {"type": "integer", "data": 1}}})"
       " 5",
       "", "v", std::nullopt},
      {R"({"values": {"v": {"type": "integer", "data": 1}})", "", "v", std::nullopt},
  };
  fs::create_directories(User() / "Software");
  int n = 0;
  for (const Case& c : cases) {
    // Files are numbered by position in the table, from 0. The checks after the loop name Case18
    // and Case20, so a case added before those shifts them.
    const std::string file = "Case" + std::to_string(n++);
    std::ofstream(User() / "Software" / (file + ".json")) << c.Text;
    const std::string key = "Software\\" + file + (c.Key.empty() ? "" : "\\" + c.Key);
    EXPECT_EQ(store.ReadValue(HKCU, key, c.Name), c.Expected) << c.Text;
  }
  // A sub-key that is no object is there, empty; the other members of a key are no keys.
  EXPECT_TRUE(store.KeyExists(HKCU, "Software\\Case20\\K"));
  // "keys" appears twice in this text, and the second one, which holds L, replaces the first with
  // its K.
  EXPECT_THAT(store.GetKeyNames(HKCU, "Software\\Case18"), ElementsAre("L"));
}

TEST_F(FileRegistryStoreTest, AFileChangedInPlaceIsReadAgain) {
  // Rewritten in place, at once and with the same length: only its content tells.
  fs::create_directories(User() / "Software");
  const fs::path file = User() / "Software" / "Edit.json";
  // One digit each, so the length of the file never changes; size and, at this speed, perhaps the
  // time stamp cannot give the change away.
  for (const char* digit : {"1", "2", "3"}) {
    {
      // Opening for reading and writing without truncation overwrites the existing file and keeps
      // it the same file. That mode fails on a file that does not exist, so the first round adds
      // trunc, which creates it. The block closes the stream before the store reads.
      std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary |
                                 (fs::exists(file) ? std::ios::openmode{} : std::ios::trunc));
      out << R"({"values": {"v": {"type": "integer", "data": )" << digit << "}}}";
    }
    EXPECT_EQ(FStore.ReadValue(HKCU, "Software\\Edit", "v").value().Integer, std::stoi(digit));
  }
}

TEST_F(FileRegistryStoreTest, ReadOnlyRootsReadWhatTheInstallerWrote) {
  fs::create_directories(FFolder.Path() / "HKLM" / "Software" / "Corvane" / "Installed_Products");
  // Written by hand because the store refuses writes below this root.
  std::ofstream(FFolder.Path() / "HKLM" / "Software" / "Corvane" / "Installed_Products" / "{GUID}.json")
      << R"({"values": {"InstallDir": {"type": "string", "data": "/opt/q"}}})";
  // "dword" is no type name the store knows, and "zz" is no hex text, so the two values fail for
  // different reasons.
  std::ofstream(FFolder.Path() / "HKLM" / "Software" / "Corvane" / "Broken.json")
      << R"({"values": {"A": {"type": "dword", "data": 1}, "B": {"type": "binary", "data": "zz"}}})";
  EXPECT_EQ(FStore.ReadValue(HKLM, "Software\\Corvane\\Installed_Products\\{guid}", "installdir").value().Text,
            "/opt/q");
  // Entries this store does not understand read as values of unknown type.
  EXPECT_EQ(FStore.ReadValue(HKLM, "Software\\Corvane\\Broken", "A").value().DataType, TRegDataType::rdUnknown);
  EXPECT_EQ(FStore.ReadValue(HKLM, "Software\\Corvane\\Broken", "B").value().DataType, TRegDataType::rdUnknown);
  // TRegistry shares ownership of its store, while FStore is a plain member; hence a second store
  // over the same folders.
  TRegistry reg(std::make_shared<TFileRegistryStore>(RootFolders(FFolder.Path())), true);
  reg.SetRootKey(HKLM);
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Corvane\\Broken"));
  // The data would be a usable 1, but a value of unknown type is not converted.
  EXPECT_THROW(reg.ReadInteger("A"), ERegistryException);
}

// Writes `count` values "<prefix><i>" = i to one key, each as its own read-modify-write.
bool WriteMany(TFileRegistryStore& store, const std::string& prefix, int count) {
  bool ok = true;
  // The write stands before "&& ok", so it is made even after an earlier one failed; the other
  // order would skip all the later ones.
  for (int i = 0; i < count; ++i)
    ok = store.WriteValue(HKCU, kProductKey, prefix + std::to_string(i), TRegistryValue::Int(i)) && ok;
  return ok;
}

void ExpectAllValues(TFileRegistryStore& store, const std::vector<std::string>& prefixes, int count) {
  const auto names = store.GetValueNames(HKCU, kProductKey);
  // Together with the lookups below this rules out both lost and surplus values: two prefixes with
  // a count of 150 must give exactly 300 names.
  EXPECT_EQ(names.size(), prefixes.size() * static_cast<size_t>(count));
  for (const auto& prefix : prefixes)
    for (int i = 0; i < count; ++i) {
      auto v = store.ReadValue(HKCU, kProductKey, prefix + std::to_string(i));
      // Returns from this helper before the empty optional would be dereferenced. ASSERT macros
      // need a function returning void, hence no result here.
      ASSERT_TRUE(v) << prefix << i << " was lost";
      EXPECT_EQ(v->Integer, i);
    }
}

TEST_F(FileRegistryStoreTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kCount = 150;
  // The pipe is a starting gate: the child blocks in read until the parent writes a byte, so the
  // two loops overlap.
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  // The child gets a copy of the fixture, temporary folder included. It leaves through _exit,
  // which runs no destructors; a normal return would remove the folder under the parent and run
  // the rest of the tests a second time.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The second process: its own store object over the same folders.
    ::close(go[1]);
    char c;
    // Exit status 2 stands for a gate that failed, 1 for a failed write, 0 for success.
    if (::read(go[0], &c, 1) != 1) ::_exit(2);
    TFileRegistryStore store(RootFolders(FFolder.Path()));
    ::_exit(WriteMany(store, "child", kCount) ? 0 : 1);
  }
  ::close(go[0]);
  ASSERT_EQ(::write(go[1], "x", 1), 1);  // both start now
  ::close(go[1]);
  // The parent writes to the same key, hence the same file, so each write must take in what the
  // other process has just added.
  const bool parentOk = WriteMany(FStore, "parent", kCount);
  int status = 0;
  // Waiting comes before the count, so that all of the child's writes are done, and before the
  // fixture removes the folder.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(parentOk);
  ExpectAllValues(FStore, {"parent", "child"}, kCount);
}

TEST_F(FileRegistryStoreTest, TwoThreadsWritingAtOnceLoseNothing) {
  constexpr int kCount = 100;
  // Another store object over the same folders. A lock held inside one object could not keep the
  // two threads apart.
  TFileRegistryStore second(RootFolders(FFolder.Path()));
  // Each flag is written by one thread and read after both joins, so they need no further
  // synchronization.
  bool okA = false, okB = false;
  std::thread a([&] { okA = WriteMany(FStore, "a", kCount); });
  std::thread b([&] { okB = WriteMany(second, "b", kCount); });
  a.join();
  b.join();
  EXPECT_TRUE(okA && okB);
  ExpectAllValues(FStore, {"a", "b"}, kCount);
}

TEST(RegistryStoreSlot, ScopedRegistryReplacesAndRestoresTheStore) {
  // Holding this pointer keeps the earlier store alive, so the comparison at the end is with the
  // same object.
  auto before = GetRegistryStore();
  {
    test::ScopedRegistry registry;
    EXPECT_EQ(GetRegistryStore().get(), &registry.Store());
    // Built without arguments, TRegistry works on the store in the slot, for writing; the key it
    // creates turns up in the scoped store.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Test", true));
    reg.WriteInteger("x", 1);
    EXPECT_TRUE(registry.Store().KeyExists(HKCU, "Software\\Test"));
  }
  // The block has ended the ScopedRegistry, and its destructor puts back the same store object,
  // not an equal copy.
  EXPECT_EQ(GetRegistryStore(), before);
}

TEST(RegistryPaths, SplitAndJoin) {
  // Empty parts are dropped, whether they come from a leading, a doubled or a trailing backslash.
  EXPECT_THAT(SplitRegistryPath("\\Software\\\\Corvane\\"), ElementsAre("Software", "Corvane"));
  EXPECT_THAT(SplitRegistryPath(""), ElementsAre());
  // Joining adds no leading backslash, so split and join turn an absolute path into the form
  // CurrentPath() returns.
  EXPECT_EQ(JoinRegistryPath({"A", "B"}), "A\\B");
  EXPECT_TRUE(SameRegistryName("Quelto", "qUELTO"));
  EXPECT_FALSE(SameRegistryName("é", "É"));  // ASCII letters only
}

}  // namespace registry_test
}  // namespace qvx
