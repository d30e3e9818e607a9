// The XML conventions of curves and chart files, on pugixml: elements are found
// depth first below a node (the first in document order, names compared
// exactly); a value element's text is its value. Doubles are written with six
// significant digits and "." whatever the locale; Booleans as "true"/"false"
// and read as true when the text begins with T, Y or 1 and false when it begins
// with F, N or 0 (either letter case); integers in decimal. A Boolean or
// integer element whose text is no such value raises EConvertError ("Cannot
// convert value to bool", "'%s' is not a valid integer value"); a double
// element that is no number leaves the value. Attributes that are missing or
// no number read as the default given; attribute doubles accept "," too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <pugixml.hpp>

namespace qvx::curve_xml {

// The first element below ANode of that name (not ANode itself); empty when none.
pugi::xml_node FindNode(const pugi::xml_node& ANode, std::string_view AName);

// The first element of each name below a node, found in one walk: what
// FindNode finds, for many names looked up below a node of many elements (a
// curve and its points). The node must not change while this is used.
class TFirstElements {
public:
  explicit TFirstElements(const pugi::xml_node& ANode);
  pugi::xml_node Find(std::string_view AName) const;

private:
  std::unordered_map<std::string_view, pugi::xml_node> FFirst;
};

std::string FloatText(double AValue);
pugi::xml_node WriteBool(pugi::xml_node& AParent, const char* AName, bool AValue);
pugi::xml_node WriteInteger(pugi::xml_node& AParent, const char* AName, std::int64_t AValue);
pugi::xml_node WriteFloat(pugi::xml_node& AParent, const char* AName, double AValue);
pugi::xml_node WriteString(pugi::xml_node& AParent, const char* AName, const std::string& AValue);
void WriteAttributeInteger(pugi::xml_node& ANode, const char* AName, std::int64_t AValue);
void WriteAttributeFloat(pugi::xml_node& ANode, const char* AName, double AValue);

bool ElementAsBool(const pugi::xml_node& AElement);
std::int32_t ElementAsInteger(const pugi::xml_node& AElement);

// The value of the element AName below ANode (FindNode); nothing when it is missing.
std::optional<bool> ReadBool(const pugi::xml_node& ANode, std::string_view AName);
std::optional<std::int32_t> ReadInteger(const pugi::xml_node& ANode, std::string_view AName);
// Nothing also for a text that is no number.
std::optional<double> ReadFloat(const pugi::xml_node& ANode, std::string_view AName);
std::optional<std::string> ReadString(const pugi::xml_node& ANode, std::string_view AName);
// The same with the element found in AElements.
std::optional<bool> ReadBool(const TFirstElements& AElements, std::string_view AName);
std::optional<std::int32_t> ReadInteger(const TFirstElements& AElements, std::string_view AName);
std::optional<double> ReadFloat(const TFirstElements& AElements, std::string_view AName);

// Reads into AValue when present.
template <class T, class U>
void ReadInto(const std::optional<U>& AValue, T& ATarget) {
  if (AValue) ATarget = static_cast<T>(*AValue);
}

std::int32_t ReadAttributeInteger(const pugi::xml_node& ANode, const char* AName, std::int32_t ADefault);
double ReadAttributeFloat(const pugi::xml_node& ANode, const char* AName, double ADefault);

}  // namespace qvx::curve_xml
