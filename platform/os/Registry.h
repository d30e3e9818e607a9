// The registry: keys under three roots holding typed named values, in place of
// the system registry the program's settings were kept in.
//
// Key paths are texts of names separated by backslashes ("\Software\Maker\Product";
// a leading backslash is optional, empty names are skipped). Key names and value
// names compare without regard to the case of ASCII letters and keep the spelling
// they were created with. The current user's root can be written; the local
// machine's and the classes root are read-only for the program (installers fill them).
//
// The process uses one store at a time (GetRegistryStore). The default store
// keeps the keys in JSON files (TFileRegistryStore); tests install an in-memory
// store (TMemoryRegistryStore, see tests/support/ScopedRegistry.h). TRegistry is
// the convenience class most code uses: it opens a key and reads and writes its
// values with the run-time library's errors.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Enum.h"
#include "runtime/Exceptions.h"

namespace qvx {

QVX_DECLARE_EXCEPTION(ERegistryException, Exception);

// The deepest key path (in names below the root) a store creates or reads, as
// deep as the system registry allows. Deeper keys are refused when written, and
// a key file that nests deeper reads as an unreadable file.
inline constexpr int kMaxRegistryKeyDepth = 512;

#define QVX_REGISTRY_ROOT(X) X(HKEY_CLASSES_ROOT) X(HKEY_CURRENT_USER) X(HKEY_LOCAL_MACHINE)
QVX_ENUM(TRegistryRoot, std::uint8_t, QVX_REGISTRY_ROOT)

#define QVX_REG_DATA_TYPE(X) X(rdUnknown) X(rdString) X(rdExpandString) X(rdInteger) X(rdBinary)
QVX_ENUM(TRegDataType, std::uint8_t, QVX_REG_DATA_TYPE)

// One typed value. Only the member of its type is meaningful.
struct TRegistryValue {
  TRegDataType DataType = TRegDataType::rdUnknown;
  std::string Text;                 // rdString, rdExpandString
  std::int32_t Integer = 0;         // rdInteger
  std::vector<std::uint8_t> Bytes;  // rdBinary

  static TRegistryValue String(std::string text);
  static TRegistryValue ExpandString(std::string text);
  static TRegistryValue Int(std::int32_t value);
  static TRegistryValue Binary(std::vector<std::uint8_t> bytes);

  bool operator==(const TRegistryValue&) const = default;
};

// Named values in order, as a key holds them.
using TRegistryValueList = std::vector<std::pair<std::string, TRegistryValue>>;

// The names of a key path, without empty ones ("\A\\B\" gives A, B).
std::vector<std::string> SplitRegistryPath(const std::string& path);
// The names joined by backslashes, without a leading one.
std::string JoinRegistryPath(const std::vector<std::string>& names);
// ASCII case-insensitive equality of key and value names.
bool SameRegistryName(const std::string& a, const std::string& b);

// A store of registry keys. Paths are relative to the root (see SplitRegistryPath).
// All operations may be called from any thread; each is atomic on its own.
class IRegistryStore {
public:
  virtual ~IRegistryStore() = default;

  virtual bool IsReadOnly(TRegistryRoot root) const = 0;
  // The root itself (an empty path) always exists.
  virtual bool KeyExists(TRegistryRoot root, const std::string& path) const = 0;
  // Creates the key and its missing parents; true when the key exists afterwards.
  // False on a read-only root (unless the key exists) or when the store cannot be written.
  virtual bool CreateKey(TRegistryRoot root, const std::string& path) = 0;
  // Deletes the key with its values and sub-keys. False when it did not exist, for
  // the root itself, on a read-only root, or when the store cannot be written.
  virtual bool DeleteKey(TRegistryRoot root, const std::string& path) = 0;
  // Names of the sub-keys and of the values of a key (empty for a missing key).
  virtual std::vector<std::string> GetKeyNames(TRegistryRoot root, const std::string& path) const = 0;
  virtual std::vector<std::string> GetValueNames(TRegistryRoot root, const std::string& path) const = 0;
  // The value, or nothing when the key or the value is missing.
  virtual std::optional<TRegistryValue> ReadValue(TRegistryRoot root, const std::string& path,
                                                  const std::string& name) const = 0;
  // Writes the value, creating the key when missing. False on a read-only root or
  // when the store cannot be written.
  virtual bool WriteValue(TRegistryRoot root, const std::string& path, const std::string& name,
                          const TRegistryValue& value) = 0;
  // False when the value did not exist, on a read-only root or when the store cannot be written.
  virtual bool DeleteValue(TRegistryRoot root, const std::string& path, const std::string& name) = 0;
  // Makes the key hold exactly `values` (in this order; a name given twice keeps
  // its first place and its last value) and no sub-keys, creating it and its
  // parents when missing. A store of files writes the key's file once. False on
  // a read-only root, for the root itself, or when the store cannot be written.
  // This default deletes the key and writes the values one by one.
  virtual bool ReplaceKey(TRegistryRoot root, const std::string& path, const TRegistryValueList& values);
  // Writes each of `values` (in this order, as WriteValue would) into the key,
  // creating it when missing; its other values and sub-keys stay. A store of
  // files writes the key's file once. False on a read-only root or when the
  // store cannot be written. This default writes the values one by one.
  virtual bool WriteValues(TRegistryRoot root, const std::string& path, const TRegistryValueList& values);
};

namespace registry_detail {
struct TKeyNode;
struct TKeyFileCache;
}  // namespace registry_detail

// Keys held in memory, for tests. The current user's root is writable and the
// others read-only, as in the program; SetReadOnly lets a test play the installer.
class TMemoryRegistryStore : public IRegistryStore {
public:
  TMemoryRegistryStore();
  ~TMemoryRegistryStore() override;

  void SetReadOnly(TRegistryRoot root, bool readOnly);

  bool IsReadOnly(TRegistryRoot root) const override;
  bool KeyExists(TRegistryRoot root, const std::string& path) const override;
  bool CreateKey(TRegistryRoot root, const std::string& path) override;
  bool DeleteKey(TRegistryRoot root, const std::string& path) override;
  std::vector<std::string> GetKeyNames(TRegistryRoot root, const std::string& path) const override;
  std::vector<std::string> GetValueNames(TRegistryRoot root, const std::string& path) const override;
  std::optional<TRegistryValue> ReadValue(TRegistryRoot root, const std::string& path,
                                          const std::string& name) const override;
  bool WriteValue(TRegistryRoot root, const std::string& path, const std::string& name,
                  const TRegistryValue& value) override;
  bool DeleteValue(TRegistryRoot root, const std::string& path, const std::string& name) override;
  bool ReplaceKey(TRegistryRoot root, const std::string& path, const TRegistryValueList& values) override;
  bool WriteValues(TRegistryRoot root, const std::string& path, const TRegistryValueList& values) override;

private:
  mutable std::mutex FMutex;
  std::array<std::unique_ptr<registry_detail::TKeyNode>, 3> FRoots;
  std::array<bool, 3> FReadOnly{true, false, true};
};

// Keys kept in JSON files, one folder per root. The keys down to the depth of a
// product key (\Software\Maker\Family\Version\Product, five names) are files and
// folders: the key A\B is the file <root folder>/A/B.json with the values of A\B
// and, when A\B is that deep, its whole sub-tree; a shallower key's sub-keys are
// the files and folders beside it. So each product key has one file of its own,
// and two programs of the family seldom touch the same file.
//
// Every change is a read-modify-write under an exclusive flock on "<root folder>/.lock":
// the file is read again under the lock, changed, written to a temporary file,
// flushed and renamed over the old one. Two processes (or threads) writing at once
// therefore never lose each other's values, and readers, who take no lock, always
// see a whole file. A file that is not valid JSON reads as an empty key; the next
// write keeps it beside as "<name>.json.corrupt" and starts afresh.
//
// Reading takes time in proportion to the file, whatever the number of values
// and keys in it, and a file read once is not parsed again while it is unchanged.
class TFileRegistryStore : public IRegistryStore {
public:
  static constexpr int kProductKeyDepth = 5;

  // `rootFolders` in the order of TRegistryRoot. Only the current user's root is writable.
  explicit TFileRegistryStore(std::array<std::filesystem::path, 3> rootFolders, int fileDepth = kProductKeyDepth);
  ~TFileRegistryStore() override;

  // The folders of the default store: "$XDG_CONFIG_HOME/qvx-registry/HKEY_CURRENT_USER"
  // (XDG_CONFIG_HOME defaulting to ~/.config) for the current user, and
  // "<first of $XDG_CONFIG_DIRS, default /etc/xdg>/qvx-registry/HKEY_LOCAL_MACHINE" and
  // ".../HKEY_CLASSES_ROOT" for the read-only roots.
  static std::array<std::filesystem::path, 3> DefaultRootFolders();

  const std::filesystem::path& RootFolder(TRegistryRoot root) const;

  bool IsReadOnly(TRegistryRoot root) const override;
  bool KeyExists(TRegistryRoot root, const std::string& path) const override;
  bool CreateKey(TRegistryRoot root, const std::string& path) override;
  bool DeleteKey(TRegistryRoot root, const std::string& path) override;
  std::vector<std::string> GetKeyNames(TRegistryRoot root, const std::string& path) const override;
  std::vector<std::string> GetValueNames(TRegistryRoot root, const std::string& path) const override;
  std::optional<TRegistryValue> ReadValue(TRegistryRoot root, const std::string& path,
                                          const std::string& name) const override;
  bool WriteValue(TRegistryRoot root, const std::string& path, const std::string& name,
                  const TRegistryValue& value) override;
  bool DeleteValue(TRegistryRoot root, const std::string& path, const std::string& name) override;
  bool ReplaceKey(TRegistryRoot root, const std::string& path, const TRegistryValueList& values) override;
  bool WriteValues(TRegistryRoot root, const std::string& path, const TRegistryValueList& values) override;

private:
  std::array<std::filesystem::path, 3> FRootFolders;
  int FFileDepth;
  std::unique_ptr<registry_detail::TKeyFileCache> FCache;
};

// The store the process uses; the file store of DefaultRootFolders until another is set.
std::shared_ptr<IRegistryStore> GetRegistryStore();
// Installs `store` (nullptr: the default file store again) and returns the previous one.
std::shared_ptr<IRegistryStore> SetRegistryStore(std::shared_ptr<IRegistryStore> store);

// Access to one key at a time, as the run-time library's registry class offers it.
// Each operation goes to the store at once; nothing is cached.
class TRegistry {
public:
  // `readOnly`: keys are opened for reading only (no key is ever created).
  explicit TRegistry(bool readOnly = false);
  // Uses `store` instead of the process's store.
  TRegistry(std::shared_ptr<IRegistryStore> store, bool readOnly);

  TRegistryRoot RootKey() const { return FRoot; }
  // Changing the root closes the open key.
  void SetRootKey(TRegistryRoot root);

  // Opens a key: a path with a leading backslash from the root, otherwise below the
  // open key. With `canCreate` a missing key is created. False when the key is
  // missing (and not created) or cannot be created.
  bool OpenKey(const std::string& key, bool canCreate);
  bool OpenKeyReadOnly(const std::string& key);
  void CloseKey();
  bool HasCurrentKey() const { return FOpen; }
  // The open key's path from the root, without a leading backslash.
  const std::string& CurrentPath() const { return FCurrentPath; }

  // Paths as for OpenKey.
  bool KeyExists(const std::string& key) const;
  bool CreateKey(const std::string& key);
  bool DeleteKey(const std::string& key);

  // Sub-keys and values of the open key.
  std::vector<std::string> GetKeyNames() const;
  std::vector<std::string> GetValueNames() const;
  bool HasSubKeys() const;
  bool ValueExists(const std::string& name) const;
  // rdUnknown for a missing value.
  TRegDataType GetDataType(const std::string& name) const;
  bool DeleteValue(const std::string& name);

  // Reading raises ERegistryException "Invalid data type for '%s'" for a value of
  // another type. A missing string reads as empty; a missing integer, Boolean or
  // binary value raises "Failed to get data for '%s'".
  std::string ReadString(const std::string& name) const;  // strings and expandable strings
  std::int32_t ReadInteger(const std::string& name) const;
  bool ReadBool(const std::string& name) const;  // any non-zero integer is true
  std::vector<std::uint8_t> ReadBinaryData(const std::string& name) const;
  // A double kept as its 8 bytes (binary, little-endian); another size or type
  // raises "Invalid data type for '%s'".
  double ReadFloat(const std::string& name) const;
  // Writing raises ERegistryException "Failed to set data for '%s'" when no key is
  // open or the store refuses the write.
  void WriteString(const std::string& name, const std::string& value);
  void WriteExpandString(const std::string& name, const std::string& value);
  void WriteInteger(const std::string& name, std::int32_t value);
  void WriteBool(const std::string& name, bool value);  // as the integer 1 or 0
  void WriteBinaryData(const std::string& name, const std::vector<std::uint8_t>& value);
  void WriteFloat(const std::string& name, double value);  // as its 8 bytes
  // Makes the key (a path as for OpenKey) hold exactly `values` and no sub-keys,
  // in one change of the store (IRegistryStore::ReplaceKey); raises "Failed to
  // set data for '%s'" with the key's path when the store refuses.
  void ReplaceKey(const std::string& key, const TRegistryValueList& values);
  // Writes `values` into the open key in one change of the store
  // (IRegistryStore::WriteValues); raises "Failed to set data for '%s'" with the
  // key's path when no key is open or the store refuses.
  void WriteValues(const TRegistryValueList& values);

private:
  std::string resolve(const std::string& key) const;
  std::optional<TRegistryValue> read(const std::string& name) const;
  void write(const std::string& name, const TRegistryValue& value);

  std::shared_ptr<IRegistryStore> FStore;
  bool FReadOnly = false;
  TRegistryRoot FRoot = TRegistryRoot::HKEY_CURRENT_USER;
  bool FOpen = false;
  bool FOpenReadOnly = false;
  std::string FCurrentPath;
};

}  // namespace qvx
