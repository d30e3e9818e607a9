// The JSON back end of the hierarchic storage (".json"), on nlohmann-json.
//
// Each node is one JSON object with the members "__name" (the name, trimmed and
// lower-cased when the node is made, kept as found when read), "__attr" (the
// named values as strings) and "__value": a JSON Boolean, integer or string, a
// double as a string in DoubleToStorageString form, a BLOB as upper-case
// hexadecimal text (with "__data_type_blob" = "true" among the named values), or
// the array of the child nodes. A node holds either a value or children: adding
// a child replaces a value by the array of children added from then on, and
// setting a value drops the children from the stored JSON (they stay in the tree
// but are not written). Members keep the order they have in the file. The file
// is written indented, with every character beyond ASCII escaped.
#pragma once

#include <memory>
#include <string>

#include "storage/HierarchicStorage.h"

namespace qvx {

// The named value that marks a BLOB node.
inline constexpr std::string_view kDataTypeBlob = "__Data_Type_BLOB";

class THSJSON : public THierarchicStorage {
public:
  THSJSON(const std::string& AName, THSJSON* AParent);
  ~THSJSON() override;

  static const THierarchicStorageClass& StaticClassType();
  const THierarchicStorageClass& ClassType() const override { return StaticClassType(); }
  static std::string ClassDefaultExtension() { return ".json"; }
  static bool ClassLikesBlobs() { return false; }

  std::int64_t GetStoredBlobSize() override;
  void ReadStoredBlob(void* ABuffer) override;
  void WriteStoredBlob(const void* ABuffer, std::int32_t ABytesCount) override;
  int GetNamedValueCount() override;
  std::string GetNamedValueName(int AIndex) override;
  TStorageValueType GetValueType() override;
  void Clear() override;
  std::string GetName() override;
  void SetName(const std::string& AName) override;
  // Parses the stream; the top-level object becomes this node whatever its
  // name. A stream that holds no JSON object raises "Could not find node: %s".
  void LoadFromStream(TStream& AStream, const std::string& AFileName, bool APreferCaching) override;
  void SaveToStream(TStream& AStream) override;
  std::string GetNamedValue(const std::string& AName, const std::string& ADefault = std::string()) override;
  void SetNamedValue(const std::string& AName, const std::string& AValue) override;
  bool GetValueAsBoolean(bool ADefault) override;
  void SetValueAsBoolean(bool AValue) override;
  std::int64_t GetValueAsInt64(std::int64_t ADefault) override;
  void SetValueAsInt64(std::int64_t AValue) override;
  double GetValueAsDouble(double ADefault) override;
  void SetValueAsDouble(double AValue) override;
  std::string GetValueAsString(const std::string& ADefault) override;
  void SetValueAsString(const std::string& AValue) override;

  // The node's JSON text as SaveToStream writes it (for tests and diagnostics).
  std::string AsJSONText();

private:
  struct TState;
  struct TAdoptTag {};
  THSJSON(TAdoptTag, THSJSON& AParent, std::unique_ptr<TState> AState);

  void buildChildren(int ADepth);
  template <class V>
  void setValue(V&& AValue);
  void writeNode(std::string& AOut, int ADepth, TStream* AFlushTo);

  std::unique_ptr<TState> FState;
};

}  // namespace qvx
