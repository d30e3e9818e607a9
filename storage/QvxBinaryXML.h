// The binary XML back end of the hierarchic storage (".qvxml").
//
// A tree of THSQvxBinaryXML nodes keeps no values in its nodes: every node asks
// one strategy object, owned by the root, which holds the whole tree's data in
// seven section streams (element records, names, doubles, 32- and 64-bit
// integers, strings, BLOBs) and the node's own small stream of named-value
// records. The strategy is chosen by layout version: version 1 (32-bit
// positions) keeps its sections in memory, version 2 (64-bit positions) in
// memory-mapped temporary files. A new tree uses version 1 unless the hidden
// toggle FORCE_QVXML_VERSION_2 is on (FORCE_QVXML_VERSION_1 wins when both are).
//
// A tree read from a file maps the file read-only: its sections are windows of
// the mapping, and names and values are read only when asked for. Such a tree
// cannot be changed ("Cannot write to a read-only stream!"), except that setting
// a named value to the value it already holds writes nothing. Names read back
// are in lower case. Values overwritten with another type stay unreferenced in
// their sections (the format appends).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "storage/HierarchicStorage.h"

namespace qvx {

class TFrugalMemoryStream;
class THSQvxBinaryXML;
class TNameIndex;

// The operations a layout version provides for the nodes of a tree.
class TQvxBinaryXMLStrategy_Abstract {
public:
  TQvxBinaryXMLStrategy_Abstract() = default;
  virtual ~TQvxBinaryXMLStrategy_Abstract();
  TQvxBinaryXMLStrategy_Abstract(const TQvxBinaryXMLStrategy_Abstract&) = delete;
  TQvxBinaryXMLStrategy_Abstract& operator=(const TQvxBinaryXMLStrategy_Abstract&) = delete;

  // The layout version this strategy reads and writes.
  virtual std::int32_t FileVersion() const = 0;
  // The file whose mapping the tree reads from (empty for a tree built in memory).
  virtual std::string SourceFileName() const { return std::string(); }

  virtual std::string DoGetNamedValueNameByNr(THSQvxBinaryXML& AStorage, int ANr) = 0;
  virtual std::string DoGetNamedValue(THSQvxBinaryXML& AStorage, const std::string& AName) = 0;
  virtual void AddToElements(THSQvxBinaryXML& AStorage, const std::string& AName) = 0;
  virtual std::string GetName(THSQvxBinaryXML& AStorage) = 0;
  // GetName compared with AName without regard to ASCII case.
  virtual bool HasName(THSQvxBinaryXML& AStorage, std::string_view AName);
  // Where the node's name is kept in the tree's names (nodes of one position share one name), or -1: not known.
  virtual std::int64_t NamePosition(THSQvxBinaryXML&) { return -1; }
  // Where the name of the node's named value ANr is kept in the tree's names, or -1: not known.
  virtual std::int64_t NamedValueNamePosition(THSQvxBinaryXML&, int) { return -1; }
  // The length of GetName and its first ACount characters.
  virtual std::size_t GetNameLength(THSQvxBinaryXML& AStorage) { return GetName(AStorage).size(); }
  virtual std::string GetNameStart(THSQvxBinaryXML& AStorage, std::size_t ACount) {
    return GetName(AStorage).substr(0, ACount);
  }
  virtual int GetNamedValuesCount(THSQvxBinaryXML& AStorage) = 0;
  virtual TStorageValueType GetValueType(THSQvxBinaryXML& AStorage) = 0;
  virtual void LoadFromStream(THSQvxBinaryXML& AStorage, TStream& AStream, const std::string& AFileName) = 0;
  virtual void SaveToStream(THSQvxBinaryXML& AStorage, TStream& AStream) = 0;
  virtual std::int64_t GetValueAsRawBlobSize(THSQvxBinaryXML& AStorage) = 0;
  virtual void GetValueAsRawBlobBuffer(THSQvxBinaryXML& AStorage, void* ABuffer) = 0;
  virtual void SetValueAsRawBlobBuffer(THSQvxBinaryXML& AStorage, const void* ABuffer, std::int32_t ABytesCount) = 0;
  virtual void SetNamedValue(THSQvxBinaryXML& AStorage, const std::string& AName, const std::string& AValue) = 0;
  virtual bool GetValueAsBoolean(THSQvxBinaryXML& AStorage, bool ADefault) = 0;
  virtual void SetValueAsBoolean(THSQvxBinaryXML& AStorage, bool AValue) = 0;
  virtual std::int32_t GetValueAsInt32(THSQvxBinaryXML& AStorage, std::int32_t ADefault) = 0;
  virtual void SetValueAsInt32(THSQvxBinaryXML& AStorage, std::int32_t AValue) = 0;
  virtual std::int64_t GetValueAsInt64(THSQvxBinaryXML& AStorage, std::int64_t ADefault) = 0;
  virtual void SetValueAsInt64(THSQvxBinaryXML& AStorage, std::int64_t AValue) = 0;
  virtual double GetValueAsDouble(THSQvxBinaryXML& AStorage, double ADefault) = 0;
  virtual void SetValueAsDouble(THSQvxBinaryXML& AStorage, double AValue) = 0;
  virtual std::string GetValueAsString(THSQvxBinaryXML& AStorage, const std::string& ADefault) = 0;
  virtual void SetValueAsString(THSQvxBinaryXML& AStorage, const std::string& AValue) = 0;

  // DoGetNamedValue, or ADefault when that is empty.
  std::string GetNamedValue(THSQvxBinaryXML& AStorage, const std::string& AName, const std::string& ADefault);
  // DoGetNamedValueNameByNr, normalised.
  std::string GetNamedValueNameByNr(THSQvxBinaryXML& AStorage, int ANr);

  // A new strategy of the class registered for the version, or null.
  static std::unique_ptr<TQvxBinaryXMLStrategy_Abstract> GetStrategyForVersion(std::int32_t AFileVersion);

protected:
  // The node's data kept for the strategy: the position of its element record
  // (-1 while it has none) and its named-value records.
  static std::int64_t& ElementPos(THSQvxBinaryXML& AStorage);
  static TFrugalMemoryStream* NamedValues(THSQvxBinaryXML& AStorage, bool ACreate);
  static TNameIndex& NamedValueIndex(THSQvxBinaryXML& AStorage);
  // A node made while a file is read (no element record yet), appended to AParent.
  static THSQvxBinaryXML& AddLoadedChild(THSQvxBinaryXML& AParent, int AExpectedChildren);
};

// The class reference of a strategy.
class TQvxBinaryXMLStrategyClass : public ClassInfo {
public:
  using ClassInfo::ClassInfo;
  virtual std::unique_ptr<TQvxBinaryXMLStrategy_Abstract> Create() const = 0;
};

// Strategy classes by layout version.
class TBinaryXMLStrategyRegistry {
public:
  TBinaryXMLStrategyRegistry() = delete;

  // Raises "A strategy class is already registered to handle version %d of qvxml".
  static void RegisterVersionStrategy(std::int32_t AFileVersion, const TQvxBinaryXMLStrategyClass* AStrategy);
  static void UnregisterVersionStrategy(std::int32_t AFileVersion);
  static const TQvxBinaryXMLStrategyClass* GetStrategyFor(std::int32_t AFileVersion);
  static void Clear();

  // The stream-based strategies of layouts 1 (sections in memory) and 2
  // (sections in memory-mapped temporary files).
  static const TQvxBinaryXMLStrategyClass& StreamBasedStrategyV1();
  static const TQvxBinaryXMLStrategyClass& StreamBasedStrategyV2();
};

class THSQvxBinaryXML : public THierarchicStorage {
public:
  // A root takes its layout version from the hidden toggles; a child shares its
  // root's strategy. Every node built this way gets its element record at once.
  THSQvxBinaryXML(const std::string& AName, THSQvxBinaryXML* AParent);
  ~THSQvxBinaryXML() override;

  static const THierarchicStorageClass& StaticClassType();
  const THierarchicStorageClass& ClassType() const override { return StaticClassType(); }
  static std::string ClassDefaultExtension() { return ".qvxml"; }
  static bool ClassLikesBlobs() { return true; }

  std::int32_t FileFormatVersion() const { return FFileFormatVersion; }
  std::int32_t MinReaderVersion() const { return FMinReaderVersion; }
  TQvxBinaryXMLStrategy_Abstract& Strategy() const { return *FStrategy; }

  std::int64_t GetStoredBlobSize() override;
  void ReadStoredBlob(void* ABuffer) override;
  void WriteStoredBlob(const void* ABuffer, std::int32_t ABytesCount) override;
  int GetNamedValueCount() override;
  std::string GetNamedValueName(int AIndex) override;
  TStorageValueType GetValueType() override;
  // A root starts afresh: new strategy, new root record.
  void Clear() override;
  std::string GetName() override;
  bool HasName(std::string_view AName) override;
  // Answered from the name kept once for the tree, without a copy of it.
  std::size_t GetNameLength() override;
  std::string GetNameStart(std::size_t ACount) override;
  // Where the name is kept in the tree's names: children of one position share one name.
  std::int64_t SharedNameKey() override;
  // Where the named value's name is kept in the tree's names, likewise.
  std::int64_t SharedNamedValueNameKey(int AIndex) override;
  // Children that share a name by its position are compared with AName once, not once each.
  THierarchicStorage* GetChildByName(std::string_view AName) override;
  // Refused: "This storage type does not support SetName functionality, ...".
  void SetName(const std::string& AName) override;
  // Refused: "This storage type does not support RemoveChildByName functionality, ...".
  void RemoveChildByName(const std::string& AName) override;
  // Reads the header and the sections. The sections are read from a read-only
  // mapping of AFileName; without a file name the rest of the stream is read
  // into memory instead. Raises "Load should be called only on HS that owns its strategy".
  void LoadFromStream(TStream& AStream, const std::string& AFileName, bool APreferCaching) override;
  void SaveToStream(TStream& AStream) override;
  std::string GetNamedValue(const std::string& AName, const std::string& ADefault = std::string()) override;
  void SetNamedValue(const std::string& AName, const std::string& AValue) override;
  bool GetValueAsBoolean(bool ADefault) override;
  void SetValueAsBoolean(bool AValue) override;
  std::int32_t GetValueAsInt32(std::int32_t ADefault) override;
  void SetValueAsInt32(std::int32_t AValue) override;
  std::int64_t GetValueAsInt64(std::int64_t ADefault) override;
  void SetValueAsInt64(std::int64_t AValue) override;
  double GetValueAsDouble(double ADefault) override;
  void SetValueAsDouble(double AValue) override;
  std::string GetValueAsString(const std::string& ADefault) override;
  void SetValueAsString(const std::string& AValue) override;

private:
  friend class TQvxBinaryXMLStrategy_Abstract;
  struct TLoadTag {};
  THSQvxBinaryXML(TLoadTag, THSQvxBinaryXML& AParent);

  void AssignStrategyForVersion(const std::string& AName, std::int32_t AFileVersion);
  // Runs a read; damaged data found on the way (EReadError) is reported with the file's name.
  template <class F>
  decltype(auto) read(F&& AFunction);

  TQvxBinaryXMLStrategy_Abstract* FStrategy = nullptr;
  std::unique_ptr<TQvxBinaryXMLStrategy_Abstract> FOwnedStrategy;
  std::int32_t FFileFormatVersion = 1;
  std::int32_t FMinReaderVersion = 1;
  std::int64_t FElementPos = -1;
  std::unique_ptr<TFrugalMemoryStream> FNamedValues;
  // Positions of the named values by name, for a node of many.
  std::unique_ptr<TNameIndex> FNamedValueIndex;
};

}  // namespace qvx
