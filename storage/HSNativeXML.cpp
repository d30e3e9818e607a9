#include "storage/HSNativeXML.h"

#include <pugixml.hpp>

#include <cstring>
#include <vector>

#include "core/Base64.h"
#include "core/runtime/AsciiText.h"
#include "core/runtime/Format.h"
#include "core/runtime/Streams.h"

namespace qvx {

namespace hs_native_xml_detail {

[[noreturn]] void RaiseInvalidBase64() { throw EConvertError("The BLOB holds text that is not valid Base64"); }

std::vector<std::uint8_t> BlobBytes(std::string_view AText) {
  std::vector<std::uint8_t> bytes;
  if (!TryDecodeBase64(AText, bytes)) RaiseInvalidBase64();
  return bytes;
}

bool IsNameStartByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameByte(unsigned char c) { return IsNameStartByte(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Whether XML can hold the name (an empty name is written as an anonymous element).
bool IsValidXmlName(std::string_view name) {
  if (name.empty()) return true;
  if (!IsNameStartByte(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name.substr(1))
    if (!IsNameByte(static_cast<unsigned char>(c))) return false;
  return true;
}

void CheckElementName(std::string_view name) {
  if (!IsValidXmlName(name))
    throw EInvalidName(Format("\"%s\" cannot be used as the name of an XML element", {std::string(name)}));
}

void CheckText(const std::string& text) {
  if (text.find('\0') != std::string::npos) throw EConvertError("XML cannot hold text that contains the character #0");
}

bool IsBlobMarker(const pugi::xml_attribute& attribute) { return SameTextAscii(attribute.name(), kNodeTypeBlob); }

pugi::xml_attribute FindAttribute(const pugi::xml_node& node, std::string_view normalizedName) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    if (SameTextAscii(a.name(), normalizedName)) return a;
  return pugi::xml_attribute();
}

class TStreamWriter final : public pugi::xml_writer {
public:
  explicit TStreamWriter(TStream& stream) : FStream(stream) {}
  void write(const void* data, std::size_t size) override {
    FStream.WriteBuffer(data, static_cast<std::int64_t>(size));
  }

private:
  TStream& FStream;
};

}  // namespace hs_native_xml_detail

using namespace hs_native_xml_detail;

const THierarchicStorageClass& THSNativeXML::StaticClassType() {
  static const THierarchicStorageClassOf<THSNativeXML> info("THSNativeXML", nullptr);
  return info;
}

THSNativeXML::THSNativeXML(const std::string& AName, THSNativeXML* AParent) : THierarchicStorage(AName, AParent) {
  if (!AParent) {
    newDocument(AsciiLowerCase(AName));
  } else {
    CheckElementName(AName);
    FXMLDoc = AParent->FXMLDoc;
    FNode = pugi::xml_node(AParent->FNode).append_child(AName.c_str()).internal_object();
  }
}

THSNativeXML::THSNativeXML(TAdoptTag, THSNativeXML& AParent, pugi::xml_node_struct* ANode)
    : THierarchicStorage(std::string(), &AParent), FXMLDoc(AParent.FXMLDoc), FNode(ANode) {}

THSNativeXML::~THSNativeXML() {
  // The children point into the document the root owns: they go first.
  THierarchicStorage::Clear();
}

void THSNativeXML::newDocument(const std::string& AName) {
  CheckElementName(AName);
  auto doc = std::make_unique<pugi::xml_document>();
  pugi::xml_node declaration = doc->append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  FNode = doc->append_child(AName.c_str()).internal_object();
  FOwnedDoc = std::move(doc);
  FXMLDoc = FOwnedDoc.get();
}

// --- Tree ----------------------------------------------------------------------

void THSNativeXML::Clear() {
  THierarchicStorage::Clear();
  if (!Parent()) {
    newDocument(GetName());
    return;
  }
  pugi::xml_node node(FNode);
  while (node.first_child()) node.remove_child(node.first_child());
  while (node.first_attribute()) node.remove_attribute(node.first_attribute());
}

std::string THSNativeXML::GetName() { return AsciiLowerCase(pugi::xml_node(FNode).name()); }

void THSNativeXML::SetName(const std::string& AName) {
  if (AName.find('\0') != std::string::npos) throw EInvalidName("Cannot specify a name with a #0 in it!");
  CheckElementName(AName);
  pugi::xml_node(FNode).set_name(AName.c_str());
}

void THSNativeXML::RemoveChildByName(const std::string& AName) {
  auto* child = static_cast<THSNativeXML*>(GetChildByName(AName));
  if (!child) return;
  pugi::xml_node(FNode).remove_child(pugi::xml_node(child->FNode));
  RemoveChild(child);
}

// --- Named values --------------------------------------------------------------

std::string THSNativeXML::GetNamedValue(const std::string& AName, const std::string& ADefault) {
  const pugi::xml_attribute attribute = FindAttribute(pugi::xml_node(FNode), NormalizedNamedValueName(AName));
  const char* value = attribute.value();
  return *value ? std::string(value) : ADefault;
}

void THSNativeXML::SetNamedValue(const std::string& AName, const std::string& AValue) {
  const std::string name = NormalizedNamedValueName(AName);
  if (name.empty()) throw EEmptyName();
  if (!IsValidXmlName(name))
    throw EInvalidName(Format("\"%s\" cannot be used as the name of an XML attribute", {name}));
  CheckText(AValue);
  pugi::xml_node node(FNode);
  pugi::xml_attribute attribute = FindAttribute(node, name);
  if (!attribute) attribute = node.append_attribute(name.c_str());
  attribute.set_value(AValue.c_str());
}

int THSNativeXML::GetNamedValueCount() {
  int count = 0;
  for (pugi::xml_attribute a = pugi::xml_node(FNode).first_attribute(); a; a = a.next_attribute())
    if (!IsBlobMarker(a)) ++count;
  return count;
}

std::string THSNativeXML::GetNamedValueName(int AIndex) {
  int i = 0;
  for (pugi::xml_attribute a = pugi::xml_node(FNode).first_attribute(); a; a = a.next_attribute()) {
    if (IsBlobMarker(a)) continue;
    if (i++ == AIndex) return NormalizedNamedValueName(a.name());
  }
  return std::string();
}

// --- Values --------------------------------------------------------------------

TStorageValueType THSNativeXML::GetValueType() {
  return FindAttribute(pugi::xml_node(FNode), NormalizedNamedValueName(kNodeTypeBlob)) ? svtBlob : svtNone;
}

void THSNativeXML::setText(const std::string& AText) {
  CheckText(AText);
  pugi::xml_node(FNode).text().set(AText.c_str());
}

void THSNativeXML::removeBlobMarker() {
  pugi::xml_node node(FNode);
  if (pugi::xml_attribute marker = FindAttribute(node, NormalizedNamedValueName(kNodeTypeBlob)))
    node.remove_attribute(marker);
}

std::string THSNativeXML::GetValueAsString(const std::string& ADefault) {
  const char* text = pugi::xml_node(FNode).text().get();
  return *text ? std::string(text) : ADefault;
}

void THSNativeXML::SetValueAsString(const std::string& AValue) {
  setText(AValue);
  removeBlobMarker();
}

std::int64_t THSNativeXML::GetValueAsInt64(std::int64_t ADefault) {
  std::int64_t value = 0;
  return TryStrToInt64(pugi::xml_node(FNode).text().get(), value) ? value : ADefault;
}

void THSNativeXML::SetValueAsInt64(std::int64_t AValue) {
  setText(IntToStr(AValue));
  removeBlobMarker();
}

bool THSNativeXML::GetValueAsBoolean(bool ADefault) {
  return StringAsBoolean(pugi::xml_node(FNode).text().get(), ADefault);
}

void THSNativeXML::SetValueAsBoolean(bool AValue) {
  setText(BooleanAsString(AValue));
  removeBlobMarker();
}

double THSNativeXML::GetValueAsDouble(double ADefault) {
  return StorageStringToDouble(pugi::xml_node(FNode).text().get(), ADefault);
}

void THSNativeXML::SetValueAsDouble(double AValue) { SetValueAsString(DoubleToStorageString(AValue)); }

// --- BLOBs ---------------------------------------------------------------------

std::int64_t THSNativeXML::GetStoredBlobSize() {
  if (GetValueType() != svtBlob) return 0;
  return static_cast<std::int64_t>(BlobBytes(pugi::xml_node(FNode).text().get()).size());
}

void THSNativeXML::ReadStoredBlob(void* ABuffer) {
  if (GetValueType() != svtBlob) return;
  const std::vector<std::uint8_t> bytes = BlobBytes(pugi::xml_node(FNode).text().get());
  if (!bytes.empty()) std::memcpy(ABuffer, bytes.data(), bytes.size());
}

void THSNativeXML::WriteStoredBlob(const void* ABuffer, std::int32_t ABytesCount) {
  SetNamedValue(std::string(kNodeTypeBlob), "true");
  pugi::xml_node(FNode).text().set(
      EncodeBase64(static_cast<const std::uint8_t*>(ABuffer), static_cast<std::size_t>(ABytesCount)).c_str());
}

// --- Files ---------------------------------------------------------------------

void THSNativeXML::LoadFromStream(TStream& AStream, const std::string&, bool) {
  const std::string name = GetName();
  const std::int64_t size = std::max<std::int64_t>(0, AStream.Size() - AStream.Position());
  std::vector<char> buffer(static_cast<std::size_t>(size));
  if (size > 0) AStream.ReadBuffer(buffer.data(), size);

  auto doc = std::make_unique<pugi::xml_document>();
  // Without end-of-line normalisation: the writer leaves CR in text as it is, so
  // reading must keep it too for a value to come back unchanged.
  const unsigned options = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
  const pugi::xml_parse_result result = doc->load_buffer(buffer.data(), buffer.size(), options);
  if (!result)
    throw Exception(Format("XML parse error at offset %d: %s", {static_cast<std::int64_t>(result.offset),
                                                                std::string(result.description())}));
  pugi::xml_node element;
  if (name.empty()) {
    element = doc->document_element();
  } else {
    for (pugi::xml_node n = doc->first_child(); n; n = n.next_sibling())
      if (n.type() == pugi::node_element && SameTextAscii(n.name(), name)) {
        element = n;
        break;
      }
    if (!element) throw Exception(Format("Could not find node: %s", {name}));
  }
  if (!element) throw Exception("The XML document has no root element");
  if (!Parent()) {
    THierarchicStorage::Clear();
    FOwnedDoc = std::move(doc);
    FXMLDoc = FOwnedDoc.get();
    FNode = element.internal_object();
  } else {
    // A node below the root loads into its own element.
    THierarchicStorage::Clear();
    pugi::xml_node own(FNode);
    while (own.first_child()) own.remove_child(own.first_child());
    while (own.first_attribute()) own.remove_attribute(own.first_attribute());
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
      own.append_copy(a);
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) own.append_copy(n);
  }
  buildChildren(Depth());
}

void THSNativeXML::buildChildren(int ADepth) {
  if (ADepth > kMaxStorageDepth) throw Exception("The XML document is nested too deeply");
  for (pugi::xml_node n = pugi::xml_node(FNode).first_child(); n; n = n.next_sibling()) {
    if (n.type() != pugi::node_element) continue;
    n.set_name(AsciiLowerCase(n.name()).c_str());
    auto child = std::unique_ptr<THSNativeXML>(new THSNativeXML(TAdoptTag{}, *this, n.internal_object()));
    static_cast<THSNativeXML*>(AdoptChild(std::move(child)))->buildChildren(ADepth + 1);
  }
}

void THSNativeXML::SaveToStream(TStream& AStream) {
  TStreamWriter writer(AStream);
  FXMLDoc->save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
}

}  // namespace qvx
