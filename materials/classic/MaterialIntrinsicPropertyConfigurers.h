// Property configurers a material passes through right after its creation (the
// material client runs them): here, the one that takes soil models out of a soil
// material's choice of models.
#pragma once

#include <memory>

#include "materials/classic/MaterialClient.h"
#include "materials/classic/MaterialEnumerations.h"

namespace qvx {

// Disables the excluded soil models (values up to 103) in a soil material's
// model choice; with change allowed, a current value that is now disabled
// becomes the first enabled one (and the configurer reports a change).
class TMaterialIPCExcludeSoilModel : public TMaterialIPConfigurer {
public:
  explicit TMaterialIPCExcludeSoilModel(TSoilModelEnumerationValueSet AExcludedMatSets)
      : FExcludedMatSets(AExcludedMatSets) {}
  void Configure(TQvxMaterial* AMaterial, bool AAllowChangePropValues, bool& AHasChangedPropValues) override;

  // A configurer excluding the values 3 to 100: only none, linear elastic and
  // Mohr-Coulomb stay selectable (material-point projects).
  static std::unique_ptr<TMaterialIPCExcludeSoilModel> GetMPMSoilMaterialsConfigurer();

private:
  TSoilModelEnumerationValueSet FExcludedMatSets;
};

}  // namespace qvx
