// The XML back end of the hierarchic storage (".xml"), on pugixml.
//
// Each node is one element of one document: named values are attributes (under
// their normalised, lower-case names), the value is the element's text, children
// are child elements. Doubles are written with DoubleToStorageString; a BLOB is
// Base64 text with the attribute "node_type_blob" = "true". No other value
// types are recorded. Names keep their characters (UTF-8). A name that XML
// cannot hold as it is ("a b", "1st", the empty name) is stored in an escaped
// form, each character XML refuses written "_xHHHH_" with its code in
// hexadecimal, and reads back unchanged; names XML can hold are stored as they
// are. Text containing U+0000 is refused with EConvertError. The document is
// written indented, in UTF-8. After loading, every element below the root has a
// lower-case name; attributes are found without regard to case.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "storage/HierarchicStorage.h"

namespace pugi {
class xml_attribute;
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace qvx {

// The marker attribute of a BLOB node.
inline constexpr std::string_view kNodeTypeBlob = "Node_Type_BLOB";

class THSNativeXML : public THierarchicStorage {
public:
  // A root makes a new document whose root element is AName in lower case; a
  // child appends an element named AName to its parent's element.
  THSNativeXML(const std::string& AName, THSNativeXML* AParent);
  ~THSNativeXML() override;

  static const THierarchicStorageClass& StaticClassType();
  const THierarchicStorageClass& ClassType() const override { return StaticClassType(); }
  static std::string ClassDefaultExtension() { return ".xml"; }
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
  void RemoveChildByName(const std::string& AName) override;
  // Parses the document; the storage's element is the top-level element named
  // as the storage (in lower case, any letter case matches), else "Could not
  // find node: %s"; a storage with an empty name takes the document's root.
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

private:
  struct TAdoptTag {};
  struct TAttributeTable;
  THSNativeXML(TAdoptTag, THSNativeXML& AParent, pugi::xml_node_struct* ANode);

  void newDocument(const std::string& AName);
  void buildChildren(int ADepth);
  void setText(const std::string& AText);
  void removeBlobMarker();
  // The element's attributes with an index by name, for an element of many
  // attributes (null for one of few, whose own list is searched).
  TAttributeTable* attributeTable();
  pugi::xml_attribute findAttribute(std::string_view ANormalizedName);
  void removeAttribute(const pugi::xml_attribute& AAttribute);

  std::unique_ptr<pugi::xml_document> FOwnedDoc;
  pugi::xml_document* FXMLDoc = nullptr;
  pugi::xml_node_struct* FNode = nullptr;
  std::unique_ptr<TAttributeTable> FAttributes;
};

}  // namespace qvx
