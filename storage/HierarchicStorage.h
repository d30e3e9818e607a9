// The hierarchic storage: a tree of named nodes in which settings and objects are
// saved and loaded. Every node carries an unordered set of named text values and
// one typed value (Boolean, integer, double, text or a byte block, the BLOB).
// Back ends derive from THierarchicStorage and keep the tree in their own
// document model (binary XML, XML, JSON); THierarchicStorageRegistry finds the
// back end of a file by its extension.
//
// Text forms shared by every back end: doubles in a locale-independent form
// (DoubleToStorageString: the shortest text that reads back to the same double),
// Booleans as "true"/"false" read back by their first letter. BLOBs above 100
// bytes are stored zlib-compressed unless the hidden toggle
// BLOB_COMPRESSION_DISABLED is on (read once at start-up).
//
// A tree is used by one thread at a time. The registry is guarded by a lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"

namespace qvx {

class TStream;
class THierarchicStorage;

#define QVX_STORAGE_VALUE_TYPE(X) X(svtNone) X(svtBoolean) X(svtInt32) X(svtInt64) X(svtDouble) X(svtString) X(svtBlob)
QVX_ENUM(TStorageValueType, std::uint8_t, QVX_STORAGE_VALUE_TYPE)
#undef QVX_STORAGE_VALUE_TYPE
using enum TStorageValueType;

// A named value set with an empty (normalised) name; raised without message text.
QVX_DECLARE_EXCEPTION(EEmptyName, Exception);
// A node name that cannot be used ("Cannot specify a name with a #0 in it!").
QVX_DECLARE_EXCEPTION(EInvalidName, Exception);
// A file of a version or layout the back end cannot read.
QVX_DECLARE_EXCEPTION(EStorageIncompatibleFile, Exception);
// Compressed BLOB bytes that do not inflate to the size they claim.
QVX_DECLARE_EXCEPTION(EZDecompressionError, Exception);

// Names of the named values of a compressed BLOB node.
inline constexpr std::string_view kNodeCompressionType = "Node_Compression_Type";
inline constexpr std::string_view kNodeUncompressedSizeBytes = "Node_Uncompressed_Size_Bytes";
// BLOBs of more bytes than this are compressed.
inline constexpr std::int64_t kBlobCompressionThreshold = 100;
// Files whose nodes nest deeper than this are refused when loaded, so that a
// crafted file cannot exhaust the stack of the recursive tree operations.
inline constexpr int kMaxStorageDepth = 2000;

// The class reference of a back end: its name, its virtual constructor and its
// class-level answers.
class THierarchicStorageClass : public ClassInfo {
public:
  using ClassInfo::ClassInfo;

  // A new node of this class named AName; a root when AParent is null, else a
  // child of AParent, which must be of this class (AddChild is the usual way).
  virtual std::unique_ptr<THierarchicStorage> Create(const std::string& AName,
                                                     THierarchicStorage* AParent = nullptr) const = 0;
  // The back end's file extension with its dot (the key of the registry).
  virtual std::string DefaultExtension() const = 0;
  // Whether the back end prefers BLOB values (binary XML does).
  virtual bool LikesBlobs() const { return false; }
};
using TStorageClass = const THierarchicStorageClass*;

// The class reference of back end T, which provides
//   T(const std::string& AName, T* AParent), static std::string ClassDefaultExtension(),
//   static bool ClassLikesBlobs().
template <class T>
class THierarchicStorageClassOf final : public THierarchicStorageClass {
public:
  using THierarchicStorageClass::THierarchicStorageClass;
  std::unique_ptr<THierarchicStorage> Create(const std::string& AName,
                                             THierarchicStorage* AParent = nullptr) const override {
    checkParent(AParent);
    return std::unique_ptr<THierarchicStorage>(new T(AName, static_cast<T*>(AParent)));
  }
  std::string DefaultExtension() const override { return T::ClassDefaultExtension(); }
  bool LikesBlobs() const override { return T::ClassLikesBlobs(); }

private:
  void checkParent(THierarchicStorage* AParent) const;
};

class THierarchicStorage {
public:
  virtual ~THierarchicStorage();
  THierarchicStorage(const THierarchicStorage&) = delete;
  THierarchicStorage& operator=(const THierarchicStorage&) = delete;

  virtual const THierarchicStorageClass& ClassType() const = 0;
  const std::string& ClassName() const { return ClassType().ClassName(); }

  // --- Tree --------------------------------------------------------------------

  std::string Name() { return GetName(); }
  THierarchicStorage* Parent() const { return FParent; }
  int ChildCount() const { return GetChildCount(); }
  TStorageValueType ValueType() { return GetValueType(); }
  // The topmost ancestor (the node itself for a root).
  THierarchicStorage* HierarchyRoot();
  THierarchicStorage* GetHierarchyRoot() { return HierarchyRoot(); }

  // Raises Exception "Children do not exist for %s" while the node has no
  // children list (no child added yet, or Clear dropped them), and
  // EArgumentOutOfRangeException for an index outside an existing list.
  virtual THierarchicStorage* GetChildByIndex(int AIndex) const;
  virtual int GetChildCount() const;
  // A new node of the receiver's class named AName, appended to the children.
  THierarchicStorage* AddChild(const std::string& AName);
  // The first child whose name equals AName without regard to ASCII case, or null.
  virtual THierarchicStorage* GetChildByName(std::string_view AName);
  // Removes and frees the first child of that name; nothing when there is none.
  virtual void RemoveChildByName(const std::string& AName);
  // Drops all children; back ends also reset their own content.
  virtual void Clear();

  virtual std::string GetName() = 0;
  // The base raises "Not Implemented".
  virtual void SetName(const std::string& AName);
  // Whether the node's name equals AName without regard to ASCII case.
  virtual bool HasName(std::string_view AName);
  // The length of the node's name, and its first ACount characters: what a caller needs of a long name without a
  // copy of all of it (a back end that keeps the name answers without one).
  virtual std::size_t GetNameLength();
  virtual std::string GetNameStart(std::size_t ACount);
  // The name for a message: the name itself, or when longer than 64 characters its first 64 and its length.
  std::string NameForMessage();
  // A number that nodes of one tree share only when they share one kept name (a back end may keep each name once
  // and let many nodes name it by its position), or -1 where each node keeps a name of its own.
  virtual std::int64_t SharedNameKey() { return -1; }

  // --- Named values ------------------------------------------------------------

  // The name trimmed of blanks at both ends and lower-cased (ASCII).
  static std::string NormalizedNamedValueName(std::string_view AName);
  // Number of named values, not counting a back end's own marker values.
  virtual int GetNamedValueCount() = 0;
  // Normalised name of the named value at AIndex.
  virtual std::string GetNamedValueName(int AIndex) = 0;
  // A number that named values of one tree share only when they share one kept name (as SharedNameKey for nodes),
  // or -1 where each keeps a name of its own.
  virtual std::int64_t SharedNamedValueNameKey(int AIndex) { return -1; }
  // The value, or ADefault when it is missing or empty.
  virtual std::string GetNamedValue(const std::string& AName, const std::string& ADefault = std::string()) = 0;
  // Raises EEmptyName when the normalised name is empty.
  virtual void SetNamedValue(const std::string& AName, const std::string& AValue) = 0;

  // --- Typed value -------------------------------------------------------------

  // svtNone in the base; back ends that record no types answer svtNone except for BLOB nodes.
  virtual TStorageValueType GetValueType();

  virtual bool GetValueAsBoolean(bool ADefault) = 0;
  virtual void SetValueAsBoolean(bool AValue) = 0;
  // The Int64 value; ERangeError "Range check error" when it does not fit 32 bits.
  virtual std::int32_t GetValueAsInt32(std::int32_t ADefault);
  virtual void SetValueAsInt32(std::int32_t AValue);
  virtual std::int64_t GetValueAsInt64(std::int64_t ADefault) = 0;
  virtual void SetValueAsInt64(std::int64_t AValue) = 0;
  virtual double GetValueAsDouble(double ADefault) = 0;
  virtual void SetValueAsDouble(double AValue) = 0;
  virtual std::string GetValueAsString(const std::string& ADefault) = 0;
  virtual void SetValueAsString(const std::string& AValue) = 0;
  std::int32_t GetValueAsInteger(std::int32_t ADefault) { return GetValueAsInt32(ADefault); }
  void SetValueAsInteger(std::int32_t AValue) { SetValueAsInt32(AValue); }

  // --- BLOBs -------------------------------------------------------------------

  // Byte count of the BLOB as stored (after compression).
  virtual std::int64_t GetStoredBlobSize() = 0;
  // Copies the GetStoredBlobSize stored bytes into ABuffer.
  virtual void ReadStoredBlob(void* ABuffer) = 0;
  // Stores the bytes as the node's value and marks the node a BLOB node.
  virtual void WriteStoredBlob(const void* ABuffer, std::int32_t ABytesCount) = 0;

  // Stores the bytes, compressed when there are more than 100 and compression is
  // on. ABytesCount must fit 32 bits (else ERangeError).
  void SetValueAsBlobBuffer(const void* ABuffer, std::int64_t ABytesCount);
  // The size of the BLOB as the caller gets it (uncompressed).
  std::int64_t GetValueAsBlobSize();
  // Fills ABuffer, which must hold GetValueAsBlobSize() bytes. Raises "Unsupported
  // compression mode: \"%s\"" for a compression other than zlib and
  // EZDecompressionError for bytes that do not inflate to that size.
  void GetValueAsBlobBuffer(void* ABuffer);
  // The whole BLOB. A claimed size that the stored bytes cannot hold raises
  // before anything is allocated (EZDecompressionError for compressed bytes).
  std::vector<std::uint8_t> GetValueAsBlobBytes();
  // Empties AStream, fills it with the BLOB and sets its position to 0.
  virtual void GetValueAsBlob(TStream& AStream);
  // Stores the whole of AStream (from its beginning); none or an empty stream
  // stores an empty BLOB.
  virtual void SetValueAsBlob(TStream* AStream);

  // --- Files and streams -------------------------------------------------------

  // The base does nothing. AFileName names the file the stream came from (empty
  // otherwise); APreferCaching is a hint for back ends that can read lazily.
  virtual void LoadFromStream(TStream& AStream, const std::string& AFileName, bool APreferCaching);
  virtual void SaveToStream(TStream& AStream);
  // Only a root may load ("Can only load root storage from file!"). Errors of the
  // reading come out as "Error reading \"%s\": %s".
  void LoadFromFile(const std::string& AFileName, bool APreferCaching = true);
  // Writes the tree to a temporary file beside AFileName and renames it over
  // AFileName, so that a failed save leaves the old file whole and a tree mapped
  // from that file stays readable. With AForceDirectories missing folders are made.
  void SaveToFile(const std::string& AFileName, bool AForceDirectories = true);

  // --- Comparison and conversion -----------------------------------------------

  // Deep comparison: names (exact), value texts, child and named-value counts,
  // children in order, named values by index, BLOB bytes.
  virtual bool SameAs(THierarchicStorage& AStorage);
  // Copies the content of ASource into this fresh node, inferring the types of
  // untyped text values. Raises "Cannot copy to an already initialized storage: %s".
  void CopyContentFrom(THierarchicStorage& ASource);
  // Converts a file into another format chosen by the target's extension.
  static void ConvertFromTo(const std::string& ASourceFile, const std::string& ATargetFile);

  // --- Text forms --------------------------------------------------------------

  // Shortest round-trip text, '.' as decimal point; fixed notation when the
  // decimal exponent X of the first digit satisfies -4 <= X < 17, else
  // scientific ("1E20", "1.5E-5"); "0", "-0", "NAN", "INF", "-INF".
  static std::string DoubleToStorageString(double AValue);
  // Strict: optional sign, digits with an optional '.', optional exponent, or
  // exactly "NAN", "INF" or "-INF" as written above; blanks around are ignored.
  // Anything else gives ADefault.
  static double StorageStringToDouble(std::string_view AString, double ADefault);
  // First character only: T or Y true, F or N false (any case); else ADefault.
  static bool StringAsBoolean(std::string_view AString, bool ADefault);
  static std::string BooleanAsString(bool AValue) { return AValue ? "true" : "false"; }
  // A double read as an integer: |v| below 1e-16 counts as 0; otherwise v
  // rounded to the nearest integer c (halves to even) when |v * 1e-16| >= |v - c|
  // and c fits 64 bits, else ADefault.
  static std::int64_t RoundedDoubleToInt64(double AValue, std::int64_t ADefault);

  // Whether large BLOBs are stored raw (the hidden toggle BLOB_COMPRESSION_DISABLED,
  // read by the unit start; tests may set it).
  static bool BlobCompressionDisabled();
  static void SetBlobCompressionDisabled(bool AValue);

protected:
  // Refuses a name containing U+0000 with EInvalidName.
  THierarchicStorage(const std::string& AName, THierarchicStorage* AParent);

  // Appends a node built by the back end itself (when loading).
  THierarchicStorage* AdoptChild(std::unique_ptr<THierarchicStorage> AChild);
  // Makes room for ACount more children.
  void ReserveChildren(int ACount) { FChildren.reserve(FChildren.size() + static_cast<std::size_t>(ACount)); }
  // Removes the child from the list and frees it.
  void RemoveChild(THierarchicStorage* AChild);
  // The children, in order (empty when there is no list).
  const std::vector<std::unique_ptr<THierarchicStorage>>& Children() const { return FChildren; }
  bool HasChildrenList() const { return FHasChildrenList; }
  // Depth below the root (0 for the root).
  int Depth() const;

  // Named value AName set to "" when it holds text (a BLOB stored raw over a
  // compressed one, so that readers do not try to inflate it).
  void BlankNamedValueIfSet(std::string_view AName);

private:
  // Reads the BLOB into exactly ASize bytes at ABuffer.
  void readBlob(void* ABuffer, std::int64_t ASize);
  // Raises when the stored bytes cannot hold a BLOB of AClaimed bytes.
  void checkBlobSizeClaim(std::int64_t AClaimed);

  std::vector<std::unique_ptr<THierarchicStorage>> FChildren;
  bool FHasChildrenList = false;
  THierarchicStorage* FParent = nullptr;
};

template <class T>
void THierarchicStorageClassOf<T>::checkParent(THierarchicStorage* AParent) const {
  if (AParent && &AParent->ClassType() != this)
    throw EInvalidCast("Cannot add a " + ClassName() + " node to a " + AParent->ClassName() + " tree");
}

// The back ends by file extension, in registration order.
class THierarchicStorageRegistry {
public:
  THierarchicStorageRegistry() = delete;

  // Raises "Cannot register two classes with the same extension \"%s\". The
  // classes are: %s and %s" when a registered class has the same extension.
  static void RegisterStorage(TStorageClass AStorageClass);
  // Removes the class; nothing when it is not registered.
  static void UnregisterStorage(TStorageClass AStorageClass);
  static int Count();
  // Raises EArgumentOutOfRangeException for an index outside 0..Count-1.
  static TStorageClass GetStorageClass(int AIndex);
  // Appends each registered class's extension, in registration order.
  static void GetAllStorageExtensions(std::vector<std::string>& AExtensions);
  // The back end of an extension or a file name's compound extension
  // ("settings.XML" and ".xml" give the ".xml" back end), or null.
  static TStorageClass GetStorageByExtension(std::string_view AExtension);
  // Forgets every class (unit end).
  static void Clear();
};

}  // namespace qvx
