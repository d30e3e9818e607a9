// The units of the ParaView export's result arrays: the label of a database
// result variable is the unit, in the project's units, of the quantity kind of
// the contour types that the result-variable mapping table makes from it
// ("kN/m²" for effective stresses, "m" for displacements). A variable that no
// contour type reads, or whose contour types are plain numbers (ratios,
// strains), gets no label.
//
// The project's units come from the database's unit properties: each gives the
// size of the project's unit of force, time, length, temperature, mass, energy
// or power in SI units (1000 for kN, 0.001 for mm). A property that is absent,
// or whose factor names no unit the program knows, leaves the default of a
// database project (kN, s, m, K, kg, J, W).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "features/export/ParaViewExportUtils.h"
#include "projectdb/ProjectDBTypes.h"

namespace qvx {

class TFMOProject;
class TProjectDBFacade_Abstract;
class TSystemOfUnits_DataModel;

class TParaViewResultUnits {
public:
  // The project's units from the facade's project properties; AIs3D chooses
  // the units of the kinds that depend on the model's dimension.
  TParaViewResultUnits(TProjectDBFacade_Abstract& AFacade, TFMOProject* AProject, bool AIs3D);
  // The default units of a database project.
  explicit TParaViewResultUnits(bool AIs3D);
  ~TParaViewResultUnits();
  TParaViewResultUnits(const TParaViewResultUnits&) = delete;
  TParaViewResultUnits& operator=(const TParaViewResultUnits&) = delete;

  // The units label of a variable's arrays; empty for none.
  std::string LabelOf(TProjectDB::TResultVariable AVariable) const;
  // LabelOf as a function for the piece builders; valid while this lives.
  TResultUnitsLabelFunc Labels() const;

  const TSystemOfUnits_DataModel& Units() const { return *FUnits; }

private:
  std::unique_ptr<TSystemOfUnits_DataModel> FUnits;
  mutable std::map<TProjectDB::TResultVariable, std::string> FLabels;
};

// The text of the unit whose size in SI units is AFactor among the texts that
// values stored in ASIUnit accept ("N": 1000 gives "kN"); empty for none.
std::string UnitTextForFactor(const std::string& ASIUnit, double AFactor);

}  // namespace qvx
