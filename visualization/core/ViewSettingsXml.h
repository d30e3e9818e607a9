// Reading and writing the display settings a view keeps as XML subtrees
// ("DisplayManager", "Scaling", "Flags", "LegendData", the camera's "PlotWorld" ...), on pugixml.
//
// Each setting is an element whose text is its value. Numbers are written and
// read with the program's invariant number texts (never pugixml's conversions,
// which follow the C locale): doubles as the shortest general text that reads
// back to the same value ("0.1", "1E100", "NAN", "INF"), integers in decimal
// (hexadecimal "$FF" reads too), Booleans as "true" or "false" (any letter case,
// or an integer, non-zero meaning true, reads too). A value that is not a number
// of its kind raises EConvertError naming the element.
//
// Loaders find elements by name without regard to ASCII case anywhere below the
// given node, so "IsoColor" finds a saved "Isocolor".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <pugixml.hpp>

#include "core/QvxPoint.h"

namespace qvx {

// The first element below ANode (its descendants in document order, not ANode
// itself) named AName without regard to case; an empty node when there is none.
pugi::xml_node FindXmlElement(const pugi::xml_node& ANode, std::string_view AName);
// The first child element of ANode (its children only, not their descendants)
// named AName without regard to case; an empty node when there is none. For
// readers of elements whose values are their direct children: the cost of a
// look-up does not grow with what is nested below.
pugi::xml_node FindXmlChild(const pugi::xml_node& ANode, std::string_view AName);

// Appends a child element named AName (empty for the other writers' value).
pugi::xml_node AddXmlElement(pugi::xml_node& AParent, std::string_view AName);
void WriteXmlBoolean(pugi::xml_node& AParent, std::string_view AName, bool AValue);
void WriteXmlInteger(pugi::xml_node& AParent, std::string_view AName, std::int64_t AValue);
void WriteXmlDouble(pugi::xml_node& AParent, std::string_view AName, double AValue);

// The value of an element; EConvertError for a text that is no value of the kind.
bool XmlElementAsBoolean(const pugi::xml_node& AElement);
std::int32_t XmlElementAsInteger(const pugi::xml_node& AElement);
double XmlElementAsDouble(const pugi::xml_node& AElement);

// The value of AName below ANode (FindXmlElement); nothing when it is missing.
std::optional<bool> ReadXmlBoolean(const pugi::xml_node& ANode, std::string_view AName);
std::optional<std::int32_t> ReadXmlInteger(const pugi::xml_node& ANode, std::string_view AName);
std::optional<double> ReadXmlDouble(const pugi::xml_node& ANode, std::string_view AName);
// The value of the child AName of ANode (FindXmlChild); nothing when it is missing.
std::optional<bool> ReadXmlChildBoolean(const pugi::xml_node& ANode, std::string_view AName);
std::optional<std::int32_t> ReadXmlChildInteger(const pugi::xml_node& ANode, std::string_view AName);
std::optional<double> ReadXmlChildDouble(const pugi::xml_node& ANode, std::string_view AName);

// The first element of each name below a node (FindXmlElement's answer for every
// name at once), for readers that look up many names under one node.
class TXmlElementIndex {
public:
  explicit TXmlElementIndex(const pugi::xml_node& ANode);
  // An empty node when there is none.
  pugi::xml_node Find(std::string_view AName) const;
  std::optional<bool> ReadBoolean(std::string_view AName) const;

private:
  // By ASCII lower-cased name.
  std::unordered_map<std::string, pugi::xml_node> FElements;
};

// A point as the element ANodeName under AParent holding the elements "X",
// "Y" and "Z"; with an empty name the three go directly under AParent.
void SavePointToXML(pugi::xml_node& AParent, const TQvxPointRec& APoint, std::string_view ANodeName);
// The point of the element ANodeName below AParent (or of AParent itself for
// an empty name): (0, 0, 0) without the element, a missing coordinate 0;
// EConvertError for a coordinate that is no number.
TQvxPointRec LoadPointFromXML(const pugi::xml_node& AParent, std::string_view ANodeName);

// The text form of a double used above: the shortest of 15, 16 or 17 significant
// digits that reads back to the same value.
std::string DoubleToXmlText(double AValue);

}  // namespace qvx
