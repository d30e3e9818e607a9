// Wells: a line of n nodes with total discharge, head and the well's discharge.
#pragma once

#include "model/datamodel/Structure.h"

namespace qvx {

class TStructureWell : public TLinearStructure {
public:
  TStructureWell(std::int32_t No, std::int32_t NrNodes) : TLinearStructure(No, NrNodes, TStructureType::fsWell) {}
  std::string ClassName() const override { return "TStructureWell"; }

  double TotalDischarge() const { return FTotalDischarge; }
  void SetTotalDischarge(double AValue) { FTotalDischarge = AValue; }
  double Head() const { return FHead; }
  void SetHead(double AValue) { FHead = AValue; }
  double QWell() const { return FQWell; }
  void SetQWell(double AValue) { FQWell = AValue; }

private:
  double FTotalDischarge = 0.0;
  double FHead = 0.0;
  double FQWell = 0.0;
};

}  // namespace qvx
