// The material class of soils and interfaces: its parameters live in the soil
// property collections; it answers its soil model and, when one user-defined
// soil is assigned from another, makes sure it holds the parameter set of its
// user-defined model before the values are copied.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "materials/framework/classes/SoilMaterialXEnumeratedTypes.h"
#include "materials/framework/core/QvxMaterialX.h"

namespace qvx {

// What an assignment between user-defined soils needs of the user-defined soil
// model parameters; their unit installs it (none: nothing is created).
class IUDSMParametersService {
public:
  virtual ~IUDSMParametersService() = default;
  // The parameter names ("User1", "User2", ...) of the model of the DLL, in
  // order; nothing for a DLL or model nobody knows.
  virtual void EnumerateUserParametersDeclarations(const std::string& ADLLName, const std::string& AModelName,
                                                   const std::function<void(const std::string& AName)>& AEnumProc) = 0;
  // Creates the persistent and derived user parameters of the model in the
  // material of AObjectInHierarchy, values taken from AValuesContainer (may be null).
  virtual void CreateUserParameters(TQvxObject* AObjectInHierarchy, const std::string& ADLLName,
                                    const std::string& AModelName, TQvxObject* AValuesContainer) = 0;
};

class TQvxSoilMaterialX : public TQvxMaterialX {
  QVX_METACLASS(TQvxSoilMaterialX, TQvxMaterialX)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "SoilMat"; }
  static std::string DoGetMaterialXTypeName(const TQvxMaterialXClass&) { return "Soil"; }
  static std::string DoGetMaterialGroupName(const TQvxMaterialXClass&) { return "Soil and interfaces"; }

  // The persistent "SoilModel"; EMaterialXTools when the material has none of
  // the soil-model kind (before a root group has been applied).
  TMXSoil_MaterialModel GetSoilModel();
  // Its text: "Hardening Soil", "User-defined", ...
  std::string GetSoilModelName();

  static void SetUDSMParametersService(std::shared_ptr<IUDSMParametersService> AService);
  static IUDSMParametersService* UDSMParametersService();

protected:
  void InternalAssign(TQvxMaterialX* ASource) override;
  // A soil model of the root group the soil is built for keeps its tree (the
  // model's change switches the root group only when it names another).
  bool StructuralWriteKeepsRoot(const TQvxIntrinsicProperty* AProperty, std::int64_t AOrdinal) const override;

private:
  // Between two user-defined soils: the user parameters of this material's
  // DLL and model are (re)created with the source's values when the source
  // names another DLL or model, or when this material lacks any of them.
  void InternalAssign_UDSMParameters(TQvxMaterialX* AValuesContainer);
};

}  // namespace qvx
