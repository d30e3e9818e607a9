// Title, units and database name of a project as the project loaders read them
// from the project-information file or the project database, before they are
// copied into the general information.
#pragma once

#include <string>

namespace qvx {

struct TProjectData {
  std::string UnitL;
  std::string UnitF;
  std::string UnitT;
  std::string UnitTemp;
  std::string UnitMass;
  std::string UnitEnergy;
  std::string UnitPower;
  std::string Title;
  std::string Company;
  std::string Comment;
  std::string AssociatedProjectID;
  std::string DatabaseFileName;
  bool operator==(const TProjectData&) const = default;
};

}  // namespace qvx
