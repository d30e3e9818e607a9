// What a chart keeps per graph type besides its curves: the settings and data
// that only that graph type needs (the cross-section curves are the one kind
// so far). The chart asks the state for its axis texts and units and has it
// save and load itself inside the chart's own XML, settings and data apart;
// the elements a state writes belong to its kind.
#pragma once

#include <string>

#include "features/curves/GlobalCurveDefinitions.h"

namespace pugi {
class xml_node;
}

namespace qvx {

class TSpecificGraphTypeState {
public:
  virtual ~TSpecificGraphTypeState() = default;

  // The title text of the axis.
  virtual std::string GetAxesDescription(TAxes AAxis) const = 0;
  // The unit text of the axis.
  virtual std::string GetUnit(TAxes AAxis) const = 0;
  virtual void LoadSettingsFromXML(const pugi::xml_node& AParentNode) = 0;
  virtual void SaveSettingsToXML(pugi::xml_node& AParentNode) const = 0;
  virtual void LoadDataFromXML(const pugi::xml_node& AParentNode) = 0;
  virtual void SaveDataToXML(pugi::xml_node& AParentNode) const = 0;
};

}  // namespace qvx
