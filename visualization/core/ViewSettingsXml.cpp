/*
 * Converts between pugixml elements and typed values. Each ReadXml function goes through
 * ReadOptional, which joins a search, over the whole subtree or over direct children, with a
 * converter. Converters take trimmed text from ElementText and fail through RaiseInvalid, so a
 * missing element gives nullopt and a malformed one throws. Writers append an element and then set
 * its text; writing a name twice leaves two elements, of which the readers take the first. The
 * point functions are built from the double reader and writer.
 */
#include "visualization/core/ViewSettingsXml.h"

#include <pugixml.hpp>

#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"

namespace qvx {

namespace view_settings_xml {

// The result is a view and not a copy, so use it before the document is changed or destroyed.
std::string_view ElementText(const pugi::xml_node& AElement) { return Trim(std::string_view(AElement.text().get())); }

// Being noreturn lets XmlElementAsBoolean end on this call without a return value after it.
[[noreturn]] void RaiseInvalid(const pugi::xml_node& AElement, const char* AKind) {
  throw EConvertError(Format("'%s' is not a valid %s value (element %s)",
                             {std::string(ElementText(AElement)), AKind, std::string(AElement.name())}));
}

}  // namespace view_settings_xml

pugi::xml_node FindXmlElement(const pugi::xml_node& ANode, std::string_view AName);
pugi::xml_node FindXmlChild(const pugi::xml_node& ANode, std::string_view AName);

namespace view_settings_xml {

// Both functions are template arguments fixed at compile time. Naming just the type and the
// converter searches all descendants; passing FindXmlChild as well limits the search to direct
// children.
template <class T, T (*Convert)(const pugi::xml_node&),
          pugi::xml_node (*Find)(const pugi::xml_node&, std::string_view) = FindXmlElement>
std::optional<T> ReadOptional(const pugi::xml_node& ANode, std::string_view AName) {
  const pugi::xml_node element = Find(ANode, AName);
  // Absence is the one case that gives nullopt; Convert throws on a bad text, so callers may apply
  // a default with value_or without hiding damaged values.
  if (!element) return std::nullopt;
  return Convert(element);
}

}  // namespace view_settings_xml

using namespace view_settings_xml;

// From a in <a><b><c/></b><d/></a> the walk visits b, then c, climbs from c back to b, steps to d,
// climbs to a and stops.
pugi::xml_node FindXmlElement(const pugi::xml_node& ANode, std::string_view AName) {
  // Preorder walk without recursion: deeply nested documents must not exhaust the stack.
  pugi::xml_node node = ANode.first_child();
  while (node) {
    if (node.type() == pugi::node_element && SameTextAscii(node.name(), AName)) return node;
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node != ANode && !node.next_sibling()) node = node.parent();
    // Back at ANode the subtree is exhausted; without this stop the walk would go on into the
    // siblings of ANode.
    if (node == ANode) break;
    node = node.next_sibling();
  }
  return pugi::xml_node();
}

pugi::xml_node FindXmlChild(const pugi::xml_node& ANode, std::string_view AName) {
  for (pugi::xml_node child = ANode.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && SameTextAscii(child.name(), AName)) return child;
  return pugi::xml_node();
}

// Uses the walk of FindXmlElement, but runs to the end once. The index keeps node handles, so it
// must not outlive the document, and elements added later are not found.
TXmlElementIndex::TXmlElementIndex(const pugi::xml_node& ANode) {
  pugi::xml_node node = ANode.first_child();
  while (node) {
    // emplace leaves an existing entry alone, so the first element of a name in document order
    // wins, as in FindXmlElement.
    if (node.type() == pugi::node_element) FElements.emplace(AsciiLowerCase(node.name()), node);
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node != ANode && !node.next_sibling()) node = node.parent();
    if (node == ANode) break;
    node = node.next_sibling();
  }
}

pugi::xml_node TXmlElementIndex::Find(std::string_view AName) const {
  // Keys were lower-cased on insertion, so the name sought needs the same folding to match.
  const auto it = FElements.find(AsciiLowerCase(AName));
  return it == FElements.end() ? pugi::xml_node() : it->second;
}

std::optional<bool> TXmlElementIndex::ReadBoolean(std::string_view AName) const {
  const pugi::xml_node element = Find(AName);
  if (!element) return std::nullopt;
  return XmlElementAsBoolean(element);
}

pugi::xml_node AddXmlElement(pugi::xml_node& AParent, std::string_view AName) {
  // append_child takes a null-terminated string, which a string_view does not promise; hence the
  // temporary copy.
  return AParent.append_child(std::string(AName).c_str());
}

void WriteXmlBoolean(pugi::xml_node& AParent, std::string_view AName, bool AValue) {
  AddXmlElement(AParent, AName).text().set(AValue ? "true" : "false");
}

void WriteXmlInteger(pugi::xml_node& AParent, std::string_view AName, std::int64_t AValue) {
  AddXmlElement(AParent, AName).text().set(IntToStr(AValue).c_str());
}

void WriteXmlDouble(pugi::xml_node& AParent, std::string_view AName, double AValue) {
  AddXmlElement(AParent, AName).text().set(DoubleToXmlText(AValue).c_str());
}

void SavePointToXML(pugi::xml_node& AParent, const TQvxPointRec& APoint, std::string_view ANodeName) {
  // An xml_node is a handle, so the copy of AParent still refers to the same element and the
  // coordinates land in it.
  pugi::xml_node node = ANodeName.empty() ? AParent : AddXmlElement(AParent, ANodeName);
  WriteXmlDouble(node, "X", APoint.X);
  WriteXmlDouble(node, "Y", APoint.Y);
  WriteXmlDouble(node, "Z", APoint.Z);
}

TQvxPointRec LoadPointFromXML(const pugi::xml_node& AParent, std::string_view ANodeName) {
  TQvxPointRec point{0, 0, 0};
  const pugi::xml_node node = ANodeName.empty() ? AParent : FindXmlElement(AParent, ANodeName);
  if (!node) return point;
  // Each coordinate is sought through the whole subtree, so the first "X" in document order
  // counts, also when it is nested.
  point.X = ReadXmlDouble(node, "X").value_or(0);
  point.Y = ReadXmlDouble(node, "Y").value_or(0);
  point.Z = ReadXmlDouble(node, "Z").value_or(0);
  return point;
}

// Words are tried before numbers: "TRUE" and "2" give true, "0" gives false, and "yes" matches
// neither and raises.
bool XmlElementAsBoolean(const pugi::xml_node& AElement) {
  const std::string_view text = ElementText(AElement);
  if (SameTextAscii(text, "true")) return true;
  if (SameTextAscii(text, "false")) return false;
  std::int64_t number = 0;
  if (TryStrToInt64(text, number)) return number != 0;
  RaiseInvalid(AElement, "boolean");
}

std::int32_t XmlElementAsInteger(const pugi::xml_node& AElement) {
  std::int32_t value = 0;
  if (!TryStrToInt(ElementText(AElement), value)) RaiseInvalid(AElement, "integer");
  return value;
}

double XmlElementAsDouble(const pugi::xml_node& AElement) {
  double value = 0;
  if (!TryStrToFloat(ElementText(AElement), value, InvariantFormatSettings())) RaiseInvalid(AElement, "floating point");
  return value;
}

std::optional<bool> ReadXmlBoolean(const pugi::xml_node& ANode, std::string_view AName) {
  return ReadOptional<bool, XmlElementAsBoolean>(ANode, AName);
}

std::optional<std::int32_t> ReadXmlInteger(const pugi::xml_node& ANode, std::string_view AName) {
  return ReadOptional<std::int32_t, XmlElementAsInteger>(ANode, AName);
}

std::optional<double> ReadXmlDouble(const pugi::xml_node& ANode, std::string_view AName) {
  return ReadOptional<double, XmlElementAsDouble>(ANode, AName);
}

std::optional<bool> ReadXmlChildBoolean(const pugi::xml_node& ANode, std::string_view AName) {
  return ReadOptional<bool, XmlElementAsBoolean, FindXmlChild>(ANode, AName);
}

std::optional<std::int32_t> ReadXmlChildInteger(const pugi::xml_node& ANode, std::string_view AName) {
  return ReadOptional<std::int32_t, XmlElementAsInteger, FindXmlChild>(ANode, AName);
}

std::optional<double> ReadXmlChildDouble(const pugi::xml_node& ANode, std::string_view AName) {
  return ReadOptional<double, XmlElementAsDouble, FindXmlChild>(ANode, AName);
}

// Tries rising precision until the text reads back equal. 0.1 stops at 15 digits; 1.0/3 needs 16
// ("0.3333333333333333"); 0.1+0.2 needs 17 ("0.30000000000000004").
std::string DoubleToXmlText(double AValue) {
  const TFormatSettings& settings = InvariantFormatSettings();
  std::string text;
  for (int precision = 15; precision <= MaxDoublePrecision; ++precision) {
    text = FloatToStrF(AValue, ffGeneral, precision, 0, settings);
    double back = 0;
    // NaN is unequal to itself, so the second test accepts a NaN read back as NaN instead of
    // trying the remaining precisions.
    if (TryStrToFloat(text, back, settings) && (back == AValue || (back != back && AValue != AValue))) break;
  }
  return text;
}

}  // namespace qvx
