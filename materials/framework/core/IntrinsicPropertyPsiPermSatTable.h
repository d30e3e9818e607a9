// The groundwater table of suction against relative permeability and
// saturation (the parameter "TablePsiPermSat"): three double columns "Psi",
// "Permeability" and "Saturation" over the whole range of a double, at most
// twenty rows.
#pragma once

#include "objects/QvxAdvancedTables.h"

namespace qvx {

class TIPPsiPermSatTable : public TIPAdvancedTableLimitedToTwentyRows {
  QVX_METACLASS(TIPPsiPermSatTable, TIPAdvancedTableLimitedToTwentyRows)

public:
  void InitializeColumnDeclarations() override;
};

}  // namespace qvx
