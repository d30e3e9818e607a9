/*
 * Finds elements in a chart's XML and converts their text to and from values. A typed read first
 * locates the element, either by a fresh walk or in the index of TFirstElements, and then passes
 * it to a shared converter, so both ways treat missing and malformed text alike. Element writers
 * turn their value into text and end in WriteString.
 */
#include "features/curves/CurveXml.h"

#include <cstring>

#include "runtime/AsciiText.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "runtime/FormatSettings.h"

namespace qvx::curve_xml {

namespace {

constexpr int kSignificantDigits = 6;

// Differs from the invariant settings in the decimal separator alone; built on first use and then
// shared.
const TFormatSettings& CommaSettings() {
  static const TFormatSettings settings = [] {
    TFormatSettings s = InvariantFormatSettings();
    s.DecimalSeparator = ",";
    return s;
  }();
  return settings;
}

// Tries "." first and "," second, so "2.5" and "2,5" both give 2.5. Blanks around the number are
// ignored.
bool TryReadFloat(std::string_view AText, double& AValue) {
  const std::string_view text = Trim(AText);
  return TryStrToFloat(text, AValue, InvariantFormatSettings()) || TryStrToFloat(text, AValue, CommaSettings());
}

}  // namespace

namespace {
// The node after ACurrent in a preorder walk below ARoot (none after the last): an iterative walk, so that deep
// documents from users cannot exhaust the stack.
pugi::xml_node NextInPreorder(pugi::xml_node ACurrent, const pugi::xml_node& ARoot) {
  // Children come first; without any, the walk climbs until a node has a next sibling. Below a
  // root holding a (with child b) and c, the order is a, b, c: b has neither child nor sibling, so
  // its parent a leads on to c.
  if (pugi::xml_node child = ACurrent.first_child()) return child;
  while (ACurrent && !ACurrent.next_sibling() && ACurrent != ARoot) ACurrent = ACurrent.parent();
  // Back at the root the walk is over; the root's own siblings lie outside it and must not be
  // entered.
  if (!ACurrent || ACurrent == ARoot) return {};
  return ACurrent.next_sibling();
}
}  // namespace

// Starting at the first child keeps ANode itself from matching. Text and comment nodes are walked
// through but not compared.
pugi::xml_node FindNode(const pugi::xml_node& ANode, std::string_view AName) {
  for (pugi::xml_node current = ANode.first_child(); current; current = NextInPreorder(current, ANode))
    if (current.type() == pugi::node_element && AName == current.name()) return current;
  return {};
}

TFirstElements::TFirstElements(const pugi::xml_node& ANode) {
  // The walk of FindNode; each name is kept where it first appears. Runs of one
  // name (the points of a curve) are passed over with one comparison each.
  const char* previous = nullptr;
  for (pugi::xml_node current = ANode.first_child(); current; current = NextInPreorder(current, ANode)) {
    if (current.type() != pugi::node_element) continue;
    const char* name = current.name();
    if (!previous || std::strcmp(previous, name) != 0) {
      // An existing entry is left alone, so a name that returns after other names still maps to
      // its first element. The key is a view of the name inside the document, which therefore has
      // to outlive this index.
      FFirst.try_emplace(std::string_view(name), current);
      previous = name;
    }
  }
}

pugi::xml_node TFirstElements::Find(std::string_view AName) const {
  const auto it = FFirst.find(AName);
  return it == FFirst.end() ? pugi::xml_node() : it->second;
}

// Rounds to six significant digits, so 0.1234567 becomes 0.123457 and reading it back does not
// restore the exact double.
std::string FloatText(double AValue) {
  return FloatToStrF(AValue, TFloatFormat::ffGeneral, kSignificantDigits, 0, InvariantFormatSettings());
}

// Returns the new element so that the caller can add attributes or children to it.
pugi::xml_node WriteString(pugi::xml_node& AParent, const char* AName, const std::string& AValue) {
  pugi::xml_node node = AParent.append_child(AName);
  node.text().set(AValue.c_str());
  return node;
}

pugi::xml_node WriteBool(pugi::xml_node& AParent, const char* AName, bool AValue) {
  return WriteString(AParent, AName, AValue ? "true" : "false");
}

pugi::xml_node WriteInteger(pugi::xml_node& AParent, const char* AName, std::int64_t AValue) {
  return WriteString(AParent, AName, std::to_string(AValue));
}

pugi::xml_node WriteFloat(pugi::xml_node& AParent, const char* AName, double AValue) {
  return WriteString(AParent, AName, FloatText(AValue));
}

// Appends without looking for an attribute of that name, so a second call would add a duplicate.
void WriteAttributeInteger(pugi::xml_node& ANode, const char* AName, std::int64_t AValue) {
  ANode.append_attribute(AName).set_value(std::to_string(AValue).c_str());
}

void WriteAttributeFloat(pugi::xml_node& ANode, const char* AName, double AValue) {
  ANode.append_attribute(AName).set_value(FloatText(AValue).c_str());
}

// The first character after trimming decides alone: "yes" and "10" are true, "no" is false, while
// "2" and an empty text raise the error.
bool ElementAsBool(const pugi::xml_node& AElement) {
  const std::string_view text = Trim(std::string_view(AElement.text().get()));
  if (!text.empty()) switch (text.front()) {
      case 'T':
      case 't':
      case 'Y':
      case 'y':
      case '1': return true;
      case 'F':
      case 'f':
      case 'N':
      case 'n':
      case '0': return false;
      default: break;
    }
  throw EConvertError("Cannot convert value to bool");
}

std::int32_t ElementAsInteger(const pugi::xml_node& AElement) {
  return StrToInt(Trim(std::string_view(AElement.text().get())));
}

namespace {

// A missing element gives nothing, but one with unusable text lets the exception through, as in
// IntegerOf.
std::optional<bool> BoolOf(const pugi::xml_node& AElement) {
  if (!AElement) return std::nullopt;
  return ElementAsBool(AElement);
}

std::optional<std::int32_t> IntegerOf(const pugi::xml_node& AElement) {
  if (!AElement) return std::nullopt;
  return ElementAsInteger(AElement);
}

// Unlike the two above, treats text that is no number the same as a missing element.
std::optional<double> FloatOf(const pugi::xml_node& AElement) {
  double value = 0.0;
  if (!AElement || !TryReadFloat(AElement.text().get(), value)) return std::nullopt;
  return value;
}

}  // namespace

// Each call walks the tree again; the overloads taking TFirstElements avoid that when many names
// are read.
std::optional<bool> ReadBool(const pugi::xml_node& ANode, std::string_view AName) {
  return BoolOf(FindNode(ANode, AName));
}

std::optional<std::int32_t> ReadInteger(const pugi::xml_node& ANode, std::string_view AName) {
  return IntegerOf(FindNode(ANode, AName));
}

std::optional<double> ReadFloat(const pugi::xml_node& ANode, std::string_view AName) {
  return FloatOf(FindNode(ANode, AName));
}

std::optional<bool> ReadBool(const TFirstElements& AElements, std::string_view AName) {
  return BoolOf(AElements.Find(AName));
}

std::optional<std::int32_t> ReadInteger(const TFirstElements& AElements, std::string_view AName) {
  return IntegerOf(AElements.Find(AName));
}

std::optional<double> ReadFloat(const TFirstElements& AElements, std::string_view AName) {
  return FloatOf(AElements.Find(AName));
}

// The text is returned untrimmed, and an element that is present but empty gives an empty string,
// not nothing.
std::optional<std::string> ReadString(const pugi::xml_node& ANode, std::string_view AName) {
  const pugi::xml_node node = FindNode(ANode, AName);
  if (!node) return std::nullopt;
  return std::string(node.text().get());
}

// Malformed text falls back to the default here, where an integer element would raise an error.
std::int32_t ReadAttributeInteger(const pugi::xml_node& ANode, const char* AName, std::int32_t ADefault) {
  const pugi::xml_attribute attribute = ANode.attribute(AName);
  std::int32_t value = 0;
  if (!attribute || !TryStrToInt(Trim(std::string_view(attribute.value())), value)) return ADefault;
  return value;
}

double ReadAttributeFloat(const pugi::xml_node& ANode, const char* AName, double ADefault) {
  const pugi::xml_attribute attribute = ANode.attribute(AName);
  double value = 0.0;
  if (!attribute || !TryReadFloat(attribute.value(), value)) return ADefault;
  return value;
}

}  // namespace qvx::curve_xml
