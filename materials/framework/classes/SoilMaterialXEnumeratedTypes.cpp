#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"

#include "runtime/Format.h"

namespace qvx {

namespace soil_materialx_enumerated_types {
#define QVX_MXSOIL_MATERIAL_MODEL_TEXT(value, text) text,
constexpr const char* kTexts[] = {QVX_MXSOIL_MATERIAL_MODEL(QVX_MXSOIL_MATERIAL_MODEL_TEXT)};
#undef QVX_MXSOIL_MATERIAL_MODEL_TEXT
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == 101, "the soil models number 0 to 100");
static_assert(static_cast<int>(mxsmmFirstUnused) == 16 && static_cast<int>(mxsmmLastUnused) == 99 &&
                  static_cast<int>(mxsmmUserDefined) == 100,
              "the placeholders keep the user-defined model at 100");
}  // namespace soil_materialx_enumerated_types

std::string SoilMaterialModelToText(std::uint8_t ASoilMaterialModel) {
  using namespace soil_materialx_enumerated_types;
  if (ASoilMaterialModel >= static_cast<std::uint8_t>(mxsmmFirstUnused) &&
      ASoilMaterialModel <= static_cast<std::uint8_t>(mxsmmLastUnused))
    return Format("Unused %d", {static_cast<int>(ASoilMaterialModel) - 16});
  if (ASoilMaterialModel < EnumCount<TMXSoil_MaterialModel>()) return kTexts[ASoilMaterialModel];
  // A byte beyond the type has no identifier: the message names its number.
  throw EUnexpectedSoilMaterialModel(
      Format("Unexpected soil model encountered: %s", {std::to_string(ASoilMaterialModel)}));
}

const std::vector<TMXSoil_MaterialModel>& SoilMaterialModelsInVisualOrder() {
  static const std::vector<TMXSoil_MaterialModel> order{
      mxsmmNone,          mxsmmLinearElastic,      mxsmmMohrCoulomb,     mxsmmHoekBrown,       mxsmmJointedRock,
      mxsmmHardeningSoil, mxsmmHardeningSoilSmall, mxsmmModifiedCamClay, mxsmmNGIADP,          mxsmmSoftSoil,
      mxsmmSoftSoilCreep, mxsmmSOInviscid,         mxsmmSOViscid,        mxsmmUDCAMSimplified, mxsmmConcrete,
      mxsmmUBC3DQLM,      mxsmmUserDefined};
  return order;
}

}  // namespace qvx
