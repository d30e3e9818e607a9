/*
 * Keeps a hierarchic storage tree in a pugixml document: a node is an element, its named values
 * are attributes and its value is the element's text. The root owns the document, while the nodes
 * below it hold plain pointers into it, so child objects have to go before the document or their
 * elements do. Names pass through an escaping step on the way in and are decoded on the way out,
 * since storage names may hold characters XML forbids. Loading parses the text first and then
 * builds one object for each child element; saving writes the whole document whichever node is
 * asked. Elements with many attributes get a lookup table that has to follow each change to the
 * attribute list.
 */
#include "storage/HSNativeXML.h"

#include <pugixml.hpp>

#include <cstring>
#include <vector>

#include "core/Base64.h"
#include "runtime/AsciiText.h"
#include "runtime/NameIndex.h"
#include "runtime/Utf.h"
#include "runtime/Format.h"
#include "runtime/Streams.h"

namespace qvx {

namespace hs_native_xml_detail {

[[noreturn]] void RaiseInvalidBase64() { throw EConvertError("The BLOB holds text that is not valid Base64"); }

// Raises EConvertError when the text does not decode, so callers never get a partly decoded BLOB.
std::vector<std::uint8_t> BlobBytes(std::string_view AText) {
  std::vector<std::uint8_t> bytes;
  if (!TryDecodeBase64(AText, bytes)) RaiseInvalidBase64();
  return bytes;
}

// Bytes from 0x80 up are accepted without decoding, so the lead and trailing bytes of a UTF-8
// character pass together and only ASCII characters are ever escaped.
bool IsNameStartByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameByte(unsigned char c) { return IsNameStartByte(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// Whether XML can hold the name as it is.
bool IsValidXmlName(std::string_view name) {
  if (name.empty()) return false;
  if (!IsNameStartByte(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name.substr(1))
    if (!IsNameByte(static_cast<unsigned char>(c))) return false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The character of an escape "_xHHHH_" at `at` (-1 when there is none there).
long EscapeAt(std::string_view name, std::size_t at) {
  // An escape takes exactly seven bytes, so the length test comes first and keeps the reads at `at
  // + 1` to `at + 6` inside the name.
  if (at + 7 > name.size() || name[at] != '_' || (name[at + 1] != 'x' && name[at + 1] != 'X') || name[at + 6] != '_')
    return -1;
  long code = 0;
  for (std::size_t k = at + 2; k < at + 6; ++k) {
    const int digit = HexDigit(name[k]);
    if (digit < 0) return -1;
    code = code * 16 + digit;
  }
  return code;
}

constexpr std::string_view kEmptyNameEscape = "_x0000_";

// Two hexadecimal digits after "_x00" are enough, because the bytes that reach this are below
// 0x80: a blank (0x20) becomes "_x0020_".
void AppendEscape(std::string& out, unsigned char c) {
  static const char digits[] = "0123456789ABCDEF";
  out += "_x00";
  out += digits[c >> 4];
  out += digits[c & 15];
  out += '_';
}

// Element and attribute names that XML cannot hold (and the empty name) are
// stored with each offending character as "_xHHHH_" (its code in hexadecimal),
// as other XML tools escape names; an underscore that would read as the start of
// such an escape is escaped itself, and the empty name is "_x0000_". Every
// other name is stored as it is.
std::string EncodeXmlName(std::string_view name) {
  if (name.empty()) return std::string(kEmptyNameEscape);
  // A valid name without an underscore can neither need an escape nor be mistaken for one, so it
  // skips the scan below.
  if (IsValidXmlName(name) && name.find('_') == std::string_view::npos) return std::string(name);
  std::string out;
  out.reserve(name.size() + 8);
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // The first character has the stricter rule: "1a" becomes "_x0031_a", while "a1" stays as it
    // is.
    const bool allowed = i == 0 ? IsNameStartByte(c) : IsNameByte(c);
    // Escaping the underscore keeps names reversible. The literal name "_x0041_" is stored as
    // "_x005F_x0041_"; decoding turns "_x005F_" into "_" and copies the remaining "x0041_"
    // unchanged. Without this it would come back as "A".
    if (!allowed || (c == '_' && EscapeAt(name, i) >= 0)) AppendEscape(out, c);
    else out += static_cast<char>(c);
  }
  return out;
}

// The name a stored name stands for (escapes in either letter case).
std::string DecodeXmlName(std::string_view stored) {
  if (stored.find('_') == std::string_view::npos) return std::string(stored);
  if (SameTextAscii(stored, kEmptyNameEscape)) return std::string();
  std::string out;
  out.reserve(stored.size());
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const long code = EscapeAt(stored, i);
    if (code <= 0) {  // no escape, or one of U+0000, which no name holds
      out += stored[i];
      continue;
    }
    AppendUtf8(out, static_cast<char32_t>(code));
    // Together with the loop's own step this skips the seven bytes of the escape, so its closing
    // underscore cannot open another one.
    i += 6;
  }
  return out;
}

// Text goes to pugixml as a C string, which ends at the first #0. Raising here prevents a value
// from being cut short silently.
void CheckText(const std::string& text) {
  if (text.find('\0') != std::string::npos) throw EConvertError("XML cannot hold text that contains the character #0");
}

bool IsBlobMarkerName(std::string_view name) { return SameTextAscii(name, kNodeTypeBlob); }

// The named value a stored attribute name stands for, compared without regard to case.
bool SameAttributeName(const char* stored, std::string_view normalizedName) {
  // A stored name without an underscore holds no escape, so it is compared in place and no decoded
  // string is built.
  const std::string_view raw(stored);
  if (raw.find('_') == std::string_view::npos) return SameTextAscii(raw, normalizedName);
  return SameTextAscii(DecodeXmlName(raw), normalizedName);
}

// Passes pugixml's output on to the stream piece by piece. It holds only a reference, so the
// stream must outlive the writer.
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

// The attributes of an element of many, in order, with their names decoded and
// an index of them by name, kept beside the element while it has them.
struct THSNativeXML::TAttributeTable {
  std::vector<pugi::xml_attribute> Items;
  std::vector<std::string> Names;
  TNameIndex Index;
  std::vector<std::size_t> Markers;  // positions of the BLOB markers

  void Append(const pugi::xml_attribute& AAttribute) {
    Names.push_back(DecodeXmlName(AAttribute.name()));
    // The marker's position is taken before the item is pushed, so it is the index the item is
    // about to get. Markers therefore stays in ascending order, which GetNamedValueName depends
    // on.
    if (IsBlobMarkerName(Names.back())) Markers.push_back(Items.size());
    Items.push_back(AAttribute);
  }
};

const THierarchicStorageClass& THSNativeXML::StaticClassType() {
  static const THierarchicStorageClassOf<THSNativeXML> info("THSNativeXML", nullptr);
  return info;
}

THSNativeXML::THSNativeXML(const std::string& AName, THSNativeXML* AParent) : THierarchicStorage(AName, AParent) {
  if (!AParent) {
    newDocument(AsciiLowerCase(AName));
  } else {
    // A child shares the root's document and adds its element at the end of the parent's content.
    // FOwnedDoc stays empty here.
    FXMLDoc = AParent->FXMLDoc;
    FNode = pugi::xml_node(AParent->FNode).append_child(EncodeXmlName(AName).c_str()).internal_object();
  }
}

// Wraps an element that is already in the parent's document, so nothing is appended. The base
// class gets an empty name because GetName reads the name from the element.
THSNativeXML::THSNativeXML(TAdoptTag, THSNativeXML& AParent, pugi::xml_node_struct* ANode)
    : THierarchicStorage(std::string(), &AParent), FXMLDoc(AParent.FXMLDoc), FNode(ANode) {}

// The members of this class are destroyed before the base class, so without this call the document
// would be freed while child objects still pointed into it.
THSNativeXML::~THSNativeXML() {
  // The children point into the document the root owns: they go first.
  THierarchicStorage::Clear();
}

void THSNativeXML::newDocument(const std::string& AName) {
  auto doc = std::make_unique<pugi::xml_document>();
  pugi::xml_node declaration = doc->append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  FNode = doc->append_child(EncodeXmlName(AName).c_str()).internal_object();
  // The assignment frees any earlier document, so no child object may still refer to it at this
  // point. FNode stays valid through the move, because only the pointer to the document changes
  // hands.
  FOwnedDoc = std::move(doc);
  FXMLDoc = FOwnedDoc.get();
  FAttributes.reset();
}

// --- Tree ----------------------------------------------------------------------

void THSNativeXML::Clear() {
  // Child objects go before their elements are removed. The root then starts a fresh document
  // under its old name, which GetName returns as a separate string; any other node keeps its
  // element and loses only the content and attributes.
  THierarchicStorage::Clear();
  if (!Parent()) {
    newDocument(GetName());
    return;
  }
  pugi::xml_node node(FNode);
  while (node.first_child()) node.remove_child(node.first_child());
  while (node.first_attribute()) node.remove_attribute(node.first_attribute());
  FAttributes.reset();
}

std::string THSNativeXML::GetName() { return AsciiLowerCase(DecodeXmlName(pugi::xml_node(FNode).name())); }

void THSNativeXML::SetName(const std::string& AName) {
  if (AName.find('\0') != std::string::npos) throw EInvalidName("Cannot specify a name with a #0 in it!");
  pugi::xml_node(FNode).set_name(EncodeXmlName(AName).c_str());
}

void THSNativeXML::RemoveChildByName(const std::string& AName) {
  auto* child = static_cast<THSNativeXML*>(GetChildByName(AName));
  if (!child) return;
  // The element is removed first because child->FNode has to be read while the child object is
  // still there.
  pugi::xml_node(FNode).remove_child(pugi::xml_node(child->FNode));
  RemoveChild(child);
}

// --- Named values --------------------------------------------------------------

THSNativeXML::TAttributeTable* THSNativeXML::attributeTable() {
  if (FAttributes) return FAttributes.get();
  std::size_t count = 0;
  // Counting stops one past the limit, so an element with a very long list is not walked in full
  // just to make the choice.
  for (pugi::xml_attribute a = pugi::xml_node(FNode).first_attribute(); a && count <= TNameIndex::kLinearLimit;
       a = a.next_attribute())
    ++count;
  if (count <= TNameIndex::kLinearLimit) return nullptr;  // few: searched along the element's own list
  FAttributes = std::make_unique<TAttributeTable>();
  for (pugi::xml_attribute a = pugi::xml_node(FNode).first_attribute(); a; a = a.next_attribute())
    FAttributes->Append(a);
  return FAttributes.get();
}

pugi::xml_attribute THSNativeXML::findAttribute(std::string_view ANormalizedName) {
  if (TAttributeTable* table = attributeTable()) {
    const std::size_t i = table->Index.Find(ANormalizedName, table->Items.size(),
                                            [&](std::size_t k) -> std::string_view { return table->Names[k]; });
    return i == TNameIndex::npos ? pugi::xml_attribute() : table->Items[i];
  }
  // When stored names differ only in letter case, the first in document order wins.
  for (pugi::xml_attribute a = pugi::xml_node(FNode).first_attribute(); a; a = a.next_attribute())
    if (SameAttributeName(a.name(), ANormalizedName)) return a;
  return pugi::xml_attribute();
}

void THSNativeXML::removeAttribute(const pugi::xml_attribute& AAttribute) {
  pugi::xml_node(FNode).remove_attribute(AAttribute);
  // Removing an attribute shifts the positions after it, in Names and Markers alike, so the table
  // is dropped and rebuilt when next needed.
  FAttributes.reset();
}

std::string THSNativeXML::GetNamedValue(const std::string& AName, const std::string& ADefault) {
  const pugi::xml_attribute attribute = findAttribute(NormalizedNamedValueName(AName));
  // A null attribute handle yields an empty string in pugixml, so a missing named value and one
  // stored empty both give the default.
  const char* value = attribute.value();
  return *value ? std::string(value) : ADefault;
}

void THSNativeXML::SetNamedValue(const std::string& AName, const std::string& AValue) {
  const std::string name = NormalizedNamedValueName(AName);
  if (name.empty()) throw EEmptyName();
  // Checked before the lookup and the append, so a refused value leaves no new empty attribute
  // behind.
  CheckText(AValue);
  pugi::xml_attribute attribute = findAttribute(name);
  if (!attribute) {
    attribute = pugi::xml_node(FNode).append_attribute(EncodeXmlName(name).c_str());
    // Keeps an existing table in step with the element. If this attribute takes the element past
    // the limit, no table exists yet and the next lookup builds one with it included.
    if (FAttributes) FAttributes->Append(attribute);
  }
  attribute.set_value(AValue.c_str());
}

int THSNativeXML::GetNamedValueCount() {
  if (TAttributeTable* table = attributeTable()) return static_cast<int>(table->Items.size() - table->Markers.size());
  int count = 0;
  for (pugi::xml_attribute a = pugi::xml_node(FNode).first_attribute(); a; a = a.next_attribute())
    if (!SameAttributeName(a.name(), kNodeTypeBlob)) ++count;
  return count;
}

std::string THSNativeXML::GetNamedValueName(int AIndex) {
  if (AIndex < 0) return std::string();
  if (TAttributeTable* table = attributeTable()) {
    // The AIndex-th attribute that is no BLOB marker.
    std::size_t position = static_cast<std::size_t>(AIndex);
    // Each marker at or before the position pushes it one further. With attributes marker, a,
    // marker, b the markers are at 0 and 2: index 1 moves to 2 and then to 3, which is b.
    for (const std::size_t marker : table->Markers)
      if (marker <= position) ++position;
    return position < table->Names.size() ? NormalizedNamedValueName(table->Names[position]) : std::string();
  }
  int i = 0;
  for (pugi::xml_attribute a = pugi::xml_node(FNode).first_attribute(); a; a = a.next_attribute()) {
    if (SameAttributeName(a.name(), kNodeTypeBlob)) continue;
    if (i++ == AIndex) return NormalizedNamedValueName(DecodeXmlName(a.name()));
  }
  return std::string();
}

// --- Values --------------------------------------------------------------------

TStorageValueType THSNativeXML::GetValueType() {
  // The marker's presence decides, not its value.
  return findAttribute(NormalizedNamedValueName(kNodeTypeBlob)) ? svtBlob : svtNone;
}

// Sets the element's own text and leaves child elements alone, so a node here can hold a value and
// children together.
void THSNativeXML::setText(const std::string& AText) {
  CheckText(AText);
  pugi::xml_node(FNode).text().set(AText.c_str());
}

void THSNativeXML::removeBlobMarker() {
  if (pugi::xml_attribute marker = findAttribute(NormalizedNamedValueName(kNodeTypeBlob))) removeAttribute(marker);
}

// Empty text counts as no value and gives the default. The BLOB marker is not consulted, so a BLOB
// node read this way returns its Base64 text.
std::string THSNativeXML::GetValueAsString(const std::string& ADefault) {
  const char* text = pugi::xml_node(FNode).text().get();
  return *text ? std::string(text) : ADefault;
}

void THSNativeXML::SetValueAsString(const std::string& AValue) {
  // The text is set first: if it holds a #0 the call raises here, and the node keeps both its old
  // value and its BLOB marker.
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
  // The size comes from decoding the whole text, so each call costs as much as reading the BLOB.
  return static_cast<std::int64_t>(BlobBytes(pugi::xml_node(FNode).text().get()).size());
}

// The buffer must have room for GetStoredBlobSize bytes, as no length is passed in. A node without
// the marker leaves the buffer untouched.
void THSNativeXML::ReadStoredBlob(void* ABuffer) {
  if (GetValueType() != svtBlob) return;
  const std::vector<std::uint8_t> bytes = BlobBytes(pugi::xml_node(FNode).text().get());
  if (!bytes.empty()) std::memcpy(ABuffer, bytes.data(), bytes.size());
}

void THSNativeXML::WriteStoredBlob(const void* ABuffer, std::int32_t ABytesCount) {
  SetNamedValue(std::string(kNodeTypeBlob), "true");
  // Written directly and not through SetValueAsString, which would remove the marker just set.
  pugi::xml_node(FNode).text().set(
      EncodeBase64(static_cast<const std::uint8_t*>(ABuffer), static_cast<std::size_t>(ABytesCount)).c_str());
}

// --- Files ---------------------------------------------------------------------

void THSNativeXML::LoadFromStream(TStream& AStream, const std::string&, bool) {
  // Taken before anything is replaced, because it selects which top-level element to load.
  const std::string name = GetName();
  const std::int64_t size = std::max<std::int64_t>(0, AStream.Size() - AStream.Position());
  std::vector<char> buffer(static_cast<std::size_t>(size));
  if (size > 0) AStream.ReadBuffer(buffer.data(), size);

  auto doc = std::make_unique<pugi::xml_document>();
  // Without end-of-line normalisation: the writer leaves CR in text as it is, so
  // reading must keep it too for a value to come back unchanged.
  const unsigned options =
      (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
  // Text made only of blanks is kept when it is an element's sole content, so a value of one space
  // survives, while the line breaks and indents between elements are dropped. A failed parse, or a
  // missing element below, raises before the current tree is touched.
  const pugi::xml_parse_result result = doc->load_buffer(buffer.data(), buffer.size(), options);
  if (!result)
    throw Exception(Format("XML parse error at offset %d: %s",
                           {static_cast<std::int64_t>(result.offset), std::string(result.description())}));
  pugi::xml_node element;
  if (name.empty()) {
    // A node without a name accepts whatever root element the document has.
    element = doc->document_element();
  } else {
    for (pugi::xml_node n = doc->first_child(); n; n = n.next_sibling())
      if (n.type() == pugi::node_element && SameTextAscii(DecodeXmlName(n.name()), name)) {
        element = n;
        break;
      }
    if (!element) throw Exception(Format("Could not find node: %s", {name}));
  }
  if (!element) throw Exception("The XML document has no root element");
  if (!Parent()) {
    // The child objects point into the old document, so they are dropped before the assignment
    // frees it.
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
    // Attributes and content are copied, because the parsed document is local and is freed when
    // this method returns.
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) own.append_copy(a);
    for (pugi::xml_node n = element.first_child(); n; n = n.next_sibling()) own.append_copy(n);
  }
  FAttributes.reset();
  // Must follow the replacement of the content, as it walks the elements FNode has now. Passing
  // Depth() makes the depth limit count from the root even when a lower node is loaded.
  buildChildren(Depth());
}

void THSNativeXML::buildChildren(int ADepth) {
  if (ADepth > kMaxStorageDepth) throw Exception("The XML document is nested too deeply");
  for (pugi::xml_node n = pugi::xml_node(FNode).first_child(); n; n = n.next_sibling()) {
    // Text, comments and other content stay in the document and are written again on saving, but
    // get no storage object.
    if (n.type() != pugi::node_element) continue;
    // The lower-cased name is written into the document itself, so a later save shows it. Escapes
    // still decode, since their letters are read in either case.
    n.set_name(AsciiLowerCase(n.name()).c_str());
    auto child = std::unique_ptr<THSNativeXML>(new THSNativeXML(TAdoptTag{}, *this, n.internal_object()));
    static_cast<THSNativeXML*>(AdoptChild(std::move(child)))->buildChildren(ADepth + 1);
  }
}

namespace native_xml {

// A document nested deeper than this is written one element a line without indenting: each line's indent grows with
// its depth, and writing a deep tree cost the square of its depth (a tree 2,000 levels deep made 4 MB of blanks
// alone). Readers of XML skip the blanks between elements, so the text reads back the same.
constexpr int kMaxIndentedLevels = 32;

// Walks the tree in document order without recursion, so its depth costs no stack, and stops at
// the first element that is too deep. `depth` counts the levels between the node and ARoot: with a
// limit of 32, the document's root element is level 1 and an element at level 33 gives true.
bool NestedDeeperThan(const pugi::xml_node& ARoot, int ALevels) {
  int depth = 0;
  for (pugi::xml_node node = ARoot.first_child(); node;) {
    if (node.type() == pugi::node_element && depth + 1 > ALevels) return true;
    if (pugi::xml_node child = node.first_child()) {
      ++depth;
      node = child;
      continue;
    }
    // Climbs until an ancestor has a next sibling. Reaching ARoot means the whole tree has been
    // visited.
    while (node && !node.next_sibling()) {
      node = node.parent();
      if (node == ARoot) return false;
      --depth;
    }
    if (node) node = node.next_sibling();
  }
  return false;
}

}  // namespace native_xml

void THSNativeXML::SaveToStream(TStream& AStream) {
  TStreamWriter writer(AStream);
  const bool deep = native_xml::NestedDeeperThan(*FXMLDoc, native_xml::kMaxIndentedLevels);
  // With an empty indent string, format_indent still puts elements on their own lines but adds no
  // blanks.
  FXMLDoc->save(writer, deep ? "" : "  ", pugi::format_indent, pugi::encoding_utf8);
}

}  // namespace qvx
