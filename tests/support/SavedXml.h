// The text an object's SaveToXML writes under a new root element, unindented:
// what tests and fuzz targets compare saved forms by.
//
//   EXPECT_EQ(test::SavedXml(view, "View"), test::SavedXml(copy, "View"));
#pragma once

#include <pugixml.hpp>
#include <sstream>
#include <string>

namespace qvx::test {

template <class T>
std::string SavedXml(const T& AObject, const char* ARootName) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child(ARootName);
  AObject.SaveToXML(root);
  std::ostringstream out;
  document.save(out, "", pugi::format_raw);
  return out.str();
}

}  // namespace qvx::test
