// Materials as a project holds them, for the tests of the material views:
// their derived values may ask the project for gravity, the water's weight
// and their identification number, which the query function here answers
// (9.81, 10 and the number given).
//
//   test::ScopedSoilMaterialsX soils;
//   QvxPtr<TQvxMaterialX> clay = MakeProjectSoilX(mxsmmSoftSoil, "Clay", 3);
//
// TEditableMaterialXTree is the generic material tree whose commands run as
// "setproperties" lines through an interpreter (the project's), so that its
// edits take the program's path: arguments in presentation units, converted
// back by the command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "materials/framework/core/QvxMaterialX.h"
#include "materials/views/mx/MaterialXTree.h"
#include "commands/QvxInterpreter.h"
#include "materials/framework/core/MaterialXTools.h"
#include "objects/QvxIntrinsicProperty.h"
#include "materials/framework/classes/QvxAnchorMaterialX.h"
#include "materials/framework/classes/QvxCableMaterialX.h"
#include "materials/framework/classes/QvxEmbeddedBeamMaterialX.h"
#include "materials/framework/classes/QvxGeogridMaterialX.h"
#include "materials/framework/classes/QvxPlateMaterialX.h"
#include "tests/support/SoilMaterialsX.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx::test {

inline QvxPtr<TQvxMaterialX> MakeProjectSoilX(TMXSoil_MaterialModel AModel, const std::string& AName,
                                              std::int64_t AIdentificationNumber = 1) {
  QvxPtr<TQvxMaterialX> material = MakeSoilMaterialX(AModel, {}, nullptr, AName);
  material->SetPropertyQueryFunc(ProjectQuery(AIdentificationNumber));
  return material;
}

// A project's materials (inside a ScopedStructuralMaterialsX of the geometry
// wanted): soils "Sand" (Mohr-Coulomb), "Clay" (Hardening Soil), "Peat" (Soft
// Soil), "Rock" (Hoek-Brown), plates "Wall" and "Floor", geogrid "Grid",
// anchor "Anchor", embedded beam "Pile" and cable "Cable", each answering the
// project's query, identification numbers 1 to 10 in that order. No
// discontinuity: its groups declare nothing yet, so the builder refuses it.
inline QvxPtr<TQvxMaterialXList> MakeProjectMaterialsX(TQvxObjectManager* AManager = nullptr) {
  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(AManager, true);
  std::int64_t number = 0;
  auto add = [&](QvxPtr<TQvxMaterialX> AMaterial) {
    AMaterial->SetPropertyQueryFunc(ProjectQuery(++number));
    list->Add(AMaterial.release());
  };
  add(MakeSoilMaterialX(mxsmmMohrCoulomb, {}, AManager, "Sand"));
  add(MakeSoilMaterialX(mxsmmHardeningSoil, {}, AManager, "Clay"));
  add(MakeSoilMaterialX(mxsmmSoftSoil, {}, AManager, "Peat"));
  add(MakeSoilMaterialX(mxsmmHoekBrown, {}, AManager, "Rock"));
  add(MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic, {}, AManager, "Wall"));
  add(MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic, {}, AManager, "Floor"));
  add(MakeStructuralMaterialX(TQvxGeogridMaterialX::StaticClassType(), mxsmtElastic, {}, AManager, "Grid"));
  add(MakeStructuralMaterialX(TQvxAnchorMaterialX::StaticClassType(), mxsmtElastic, {}, AManager, "Anchor"));
  add(MakeStructuralMaterialX(TQvxEmbeddedBeamMaterialX::StaticClassType(), mxsmtElastic, {}, AManager, "Pile"));
  add(MakeStructuralMaterialX(TQvxCableMaterialX::StaticClassType(), mxsmtElastic, {}, AManager, "Cable"));
  return list;
}

// ACount soils over the sixteen models in turn (user-defined last), drainage
// types in turn, identified and named "sand_1", "Clay_2", "PEAT_3", "gravel_4",
// "Silt_5", "lOAM_6", "sand_7" ...: mixed case, so that grouping by name and
// sorting meet both cases.
inline QvxPtr<TQvxMaterialXList> MakeManySoilsX(int ACount, TQvxObjectManager* AManager = nullptr) {
  static constexpr TMXSoil_MaterialModel kModels[] = {
      mxsmmLinearElastic, mxsmmMohrCoulomb,   mxsmmHardeningSoil,   mxsmmHardeningSoilSmall,
      mxsmmSoftSoil,      mxsmmSoftSoilCreep, mxsmmJointedRock,     mxsmmModifiedCamClay,
      mxsmmNGIADP,        mxsmmHoekBrown,     mxsmmSOInviscid,      mxsmmSOViscid,
      mxsmmConcrete,      mxsmmUBC3DQLM,      mxsmmUDCAMSimplified, mxsmmUserDefined};
  static constexpr const char* kStems[] = {"sand", "Clay", "PEAT", "gravel", "Silt", "lOAM"};
  QvxPtr<TQvxMaterialXList> list = TQvxMaterialXList::Create(AManager, true);
  for (int i = 0; i < ACount; ++i) {
    const std::string name = std::string(kStems[i % 6]) + "_" + std::to_string(i + 1);
    QvxPtr<TQvxMaterialX> soil =
        MakeSoilMaterialX(kModels[i % 16], {{"Identification", TValue::FromString(name)}}, AManager, name);
    soil->SetPropertyQueryFunc(ProjectQuery(i + 1));
    list->Add(soil.release());
  }
  return list;
}

class TEditableMaterialXTree : public TMaterialXTree_Virtual {
public:
  TEditableMaterialXTree(IModelTreeView* AView, TQvxInterpreter* AInterpreter)
      : TMaterialXTree_Virtual(AView), FInterpreter(AInterpreter) {}
  std::string ClassName() const override { return "TEditableMaterialXTree"; }
  void ExecuteSetPropertyCommand(TQvxIntrinsicProperty* AProperty,
                                 const std::vector<std::string>& AArguments) override {
    TQvxMaterialX* material = TMaterialXTools::GetRootMaterialXFrom(AProperty);
    std::string line = "setproperties " + material->GetName() + " \"" + AProperty->GetName() + "\"";
    for (const std::string& argument : AArguments) line += " " + argument;
    run(line);
  }
  void ExecuteSetPropertiesCommand(TQvxMaterialX* AMaterial, const std::vector<std::string>& AArguments) override {
    std::string line = "setproperties " + AMaterial->GetName();
    for (const std::string& argument : AArguments) line += " " + argument;
    run(line);
  }
  TEditLinkRef CreateEditLink(TQvxIntrinsicProperty*, TQvxObservableObject*) override {
    return std::make_shared<TIPVirtualTreeViewEditLink>();
  }
  // The lines run and the interpreter's message of the last one that failed.
  std::vector<std::string> Lines;
  std::string LastError;

private:
  void run(const std::string& ALine) {
    Lines.push_back(ALine);
    std::int32_t position = 0;
    std::string message, comments;
    if (!FInterpreter->Interpret(ALine, position, message, comments)) LastError = message;
  }
  TQvxInterpreter* FInterpreter;
};

}  // namespace qvx::test
