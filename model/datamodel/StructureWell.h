// Wells: a line of n nodes with total discharge, head and the well's discharge.
#pragma once

#include "model/datamodel/Structure.h"
#include "model/datamodel/StructureDrain.h"

namespace qvx {

class TStructureWell : public TLinearStructure, public TDischargeValues {
public:
  TStructureWell(std::int32_t No, std::int32_t NrNodes) : TLinearStructure(No, NrNodes, TStructureType::fsWell) {}
  std::string ClassName() const override { return "TStructureWell"; }

  double QWell() const { return FQWell; }
  void SetQWell(double AValue) { FQWell = AValue; }

private:
  double FQWell = 0.0;
};

}  // namespace qvx
