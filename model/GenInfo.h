// The general information of a loaded calculation model: title, file name, the
// unit texts the project was calculated in, gravity and water weight, mesh
// counts, element type, dimension and analysis type. It owns the three systems
// of units every value of the model is converted through: storage (the units of
// the stored results), presentation (the units the user wants) and backup (the
// presentation units before the user last changed them).
//
// Its values are class properties; the tagged ones are published as read-only
// intrinsic properties (Filename is unpublished instead), those with a unit
// carry their quantity kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/QvxPoint.h"
#include "model/IntrinsicFromPropertyWithUnit.h"
#include "model/ProjectData.h"
#include "model/SystemOfUnits_DataModel.h"
#include "objects/QvxObservableObject.h"
#include "project/GlobalDataModelDefinitions.h"
#include "project/ProjectEnvironmentDefinitions.h"
#include "project/TypeInfoRegisters.h"

namespace qvx {

class TGenInfo : public TQvxObservableObject {
  QVX_METACLASS(TGenInfo, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "GenInfo"; }
  static const TClassTypeInfo& ClassTypeInfo();
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  // A new object whose storage system copies the units of AStorageSystemOfUnits
  // (when given; else the default storage units) and whose gravity is 9.81 m/s^2
  // in those units.
  static QvxPtr<TGenInfo> CreateWithStorageUnits(TQvxObjectManager* AObjectManager,
                                                 const TSystemOfUnits* AStorageSystemOfUnits);

  // The kind a unit text names ("_", "@", "#" and blanks removed, compared
  // without regard to case); qtdmUndefined when it names none.
  static TQuantityType_DataModel GetQuantityTypeFromString(const std::string& AQuantityTypeText);

  // ---- values
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& AValue) { FTitle = AValue; }
  const std::string& Filename() const { return FFilename; }
  void SetFilename(const std::string& AValue) { FFilename = AValue; }
  const std::string& UnitF() const { return FUnitF; }
  const std::string& UnitL() const { return FUnitL; }
  const std::string& UnitT() const { return FUnitT; }
  const std::string& UnitTemp() const { return FUnitTemp; }
  const std::string& UnitMass() const { return FUnitMass; }
  const std::string& UnitEnergy() const { return FUnitEnergy; }
  const std::string& UnitPower() const { return FUnitPower; }
  // A text that is empty once trimmed gives the default ("kN", "m", "day", "K",
  // "kg", "J", "kW"); otherwise the text is kept as given. The text becomes the
  // presentation unit of the presentation and backup systems (a unit text they
  // do not accept raises and changes nothing).
  void SetUnitF(const std::string& Value);
  void SetUnitL(const std::string& Value);
  void SetUnitT(const std::string& Value);
  void SetUnitTemp(const std::string& Value);
  void SetUnitMass(const std::string& Value);
  void SetUnitEnergy(const std::string& Value);
  void SetUnitPower(const std::string& Value);

  TSystemOfUnits_DataModel* PresentationSystemOfUnits() const { return FPresentationSystemOfUnits.get(); }
  TSystemOfUnits_DataModel* StorageSystemOfUnits() const { return FStorageSystemOfUnits.get(); }
  TSystemOfUnits_DataModel* BackupSystemOfUnits() const { return FBackupSystemOfUnits.get(); }
  const TGetStateParamInfoFunction& StateParamInfoGetter() const { return FStateParamInfoGetter; }
  void SetStateParamInfoGetter(TGetStateParamInfoFunction AValue) { FStateParamInfoGetter = std::move(AValue); }

  double GravityAngle() const { return FGravityAngle; }
  void SetGravityAngle(double AValue) { FGravityAngle = AValue; }
  double AccelerationX() const { return FAccelerationX; }
  void SetAccelerationX(double AValue) { FAccelerationX = AValue; }
  double AccelerationY() const { return FAccelerationY; }
  void SetAccelerationY(double AValue) { FAccelerationY = AValue; }
  double Gravity() const { return FGravity; }
  void SetGravity(double AValue) { FGravity = AValue; }
  double WWater() const { return FWWater; }
  void SetWWater(double AValue) { FWWater = AValue; }
  double Declination() const { return FDeclination; }
  void SetDeclination(double AValue) { FDeclination = AValue; }

  std::int32_t NrStressPointsPerElement() const { return FNInt; }
  void SetNrStressPointsPerElement(std::int32_t AValue) { FNInt = AValue; }
  std::int32_t NrNodes() const { return FNTot; }
  void SetNrNodes(std::int32_t AValue) { FNTot = AValue; }
  std::int32_t NTot2D() const { return FNTot2D; }
  void SetNTot2D(std::int32_t AValue) { FNTot2D = AValue; }
  std::int32_t NumIntEl() const { return FNumIntEl; }
  void SetNumIntEl(std::int32_t AValue) { FNumIntEl = AValue; }
  std::int32_t NumClus2D() const { return FNumClus2D; }
  void SetNumClus2D(std::int32_t AValue) { FNumClus2D = AValue; }
  std::int32_t NumClus3D() const { return FNumClus3D; }
  void SetNumClus3D(std::int32_t AValue) { FNumClus3D = AValue; }
  std::int32_t NrSoilElements() const { return FNrSoilElements; }
  void SetNrSoilElements(std::int32_t AValue) { FNrSoilElements = AValue; }
  double SmallestElem() const { return FSmallestElem; }
  void SetSmallestElem(double AValue) { FSmallestElem = AValue; }
  std::int32_t NumSeg() const { return FNumSeg; }
  void SetNumSeg(std::int32_t AValue) { FNumSeg = AValue; }
  std::int32_t NrNodesPerElement() const { return FNrNodesPerElement; }
  void SetNrNodesPerElement(std::int32_t AValue) { FNrNodesPerElement = AValue; }
  std::int32_t NrMaterialPointsPerElement() const { return FNrMaterialPointsPerElement; }
  void SetNrMaterialPointsPerElement(std::int32_t AValue) { FNrMaterialPointsPerElement = AValue; }
  std::int32_t NrSideNodes() const { return FSideNodes; }
  void SetNrSideNodes(std::int32_t AValue) { FSideNodes = AValue; }
  std::int32_t NrSideStressPoints() const { return FNrSideStressPoints; }
  void SetNrSideStressPoints(std::int32_t AValue) { FNrSideStressPoints = AValue; }

  bool Is3D() const { return FIs3D; }
  // Also the Is3D flag of the three systems of units.
  void SetIs3D(bool AValue);
  TProjectType ProjectType() const { return FProjectType; }
  void SetProjectType(TProjectType AValue) { FProjectType = AValue; }
  bool HasEffectiveSaturation() const { return FHasEffectiveSaturation; }
  void SetHasEffectiveSaturation(bool AValue) { FHasEffectiveSaturation = AValue; }
  TAnalysisType AnalysisType() const { return FAnalysisType; }
  // Then the IsAxisymmetric flag of the three systems becomes Axisymmetric().
  void SetAnalysisType(TAnalysisType AValue);
  bool IsOld2D() const { return FIsOld2D; }
  void SetIsOld2D(bool AValue) { FIsOld2D = AValue; }
  // Not 3D and analysed axisymmetrically.
  bool Axisymmetric() const { return !FIs3D && FAnalysisType == TAnalysisType::atAxisymmetric; }
  // From Is3D and NrNodesPerElement; Exception "TGenInfo.GetSoilElemType Unknown
  // Type" for a node count with no element type.
  TSoilElemType SoilElemType() const;

  // ---- conversions
  // A stored value in the units of ASystemOfUnits.
  double GetPresentationValueFor(double AStorageValue, const TSystemOfUnits_DataModel* ASystemOfUnits,
                                 TQuantityType_DataModel AQuantityType) const;
  // The same with the unit of a contour type.
  double GetPresentationValueFor(double AValue, const TSystemOfUnits_DataModel* ASystemOfUnits,
                                 TContourType AContourType, std::int32_t AStateParamIndex) const;
  // X, Y and Z as lengths (ctLength).
  TQvxPointRec GetPresentationValueFor(const TQvxPointRec& AStorageValue,
                                       const TSystemOfUnits_DataModel* ASystemOfUnits) const;
  TQvxPointRec GetPresentationValueFor(const TQvxPointRec& AStorageValue,
                                       const TSystemOfUnits_DataModel* ASystemOfUnits,
                                       TQuantityType_DataModel AQuantityType) const;
  double GetPresentationValueFromStorage(double AStorageValue, TQuantityType_DataModel AQuantityType) const;
  // A value in the units of ASystemOfUnits, in storage units.
  double GetStorageValueFor(double APresentationValue, const TSystemOfUnits_DataModel* ASystemOfUnits,
                            TQuantityType_DataModel AQuantityType) const;
  void ApplyUnitConversion(double& AValue, TQuantityType_DataModel AQuantityType) const;
  double GetStorageValueFromSIFor(double ASIValue, TQuantityType AQuantityType) const;
  double GetSIValueFromStorage(double AStorageValue, TQuantityType AQuantityType) const;
  // The factor from storage lengths to presentation lengths.
  double GetDistancePresentationCoefficient() const;
  // A length in storage units in the presentation system of units, and back.
  double GetPresentationDistance(double AValue) const;
  double GetStorageDistance(double AValue) const;
  // The translated symbolic presentation unit of the kind.
  std::string QuantityTypeToString(TQuantityType_DataModel AQuantityType) const;
  // The value of ATarget's double property AIPName declared from a class
  // property, in presentation units of its kind; EInvalidCast "Invalid class
  // typecast" when there is no such property.
  double GetPresentationValueForIntrinsicProperty(TQvxObservableObject* ATarget, const std::string& AIPName) const;
  // The presentation unit text (not translated, not symbolic) of that property's kind.
  std::string GetQuantityTypeStringForIntrinsicProperty(TQvxObservableObject* ATarget,
                                                        const std::string& AIPName) const;
  // The unit of a contour type in ASystemOfUnits; for ctStateParameter the kind
  // comes from StateParamInfoGetter (Exception "StateParamInfoGetter not
  // assigned." without one).
  TUnit_Abstract* GetUnitForContourType(const TSystemOfUnits_DataModel* ASystemOfUnits, TContourType AContourType,
                                        std::int32_t AStateParamIndex) const;
  // The quantity kind of a contour type, asked once per conversion (same errors).
  TQuantityType_DataModel GetQuantityKindForContourType(TContourType AContourType, std::int32_t AStateParamIndex) const;

protected:
  // Creates the three systems of units (storage with the default storage units)
  // and the initial values.
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void _Destroy() override;

private:
  void setUnit(std::string& AField, const std::string& Value, const char* ADefault, TQuantityType AUnit);
  void setStorageUnits(const TSystemOfUnits* AStorageSystemOfUnits);

  std::string FTitle;
  std::string FFilename;
  std::string FUnitF;
  std::string FUnitL;
  std::string FUnitT;
  std::string FUnitTemp;
  std::string FUnitMass;
  std::string FUnitEnergy;
  std::string FUnitPower;
  std::unique_ptr<TSystemOfUnits_DataModel> FPresentationSystemOfUnits;
  std::unique_ptr<TSystemOfUnits_DataModel> FStorageSystemOfUnits;
  std::unique_ptr<TSystemOfUnits_DataModel> FBackupSystemOfUnits;
  TGetStateParamInfoFunction FStateParamInfoGetter;
  double FGravityAngle = 0.0;
  double FAccelerationX = 0.0;
  double FAccelerationY = 0.0;
  double FGravity = 0.0;
  double FWWater = 0.0;
  double FDeclination = 0.0;
  std::int32_t FNInt = 0;
  std::int32_t FNTot = 0;
  std::int32_t FNTot2D = 0;
  std::int32_t FNumIntEl = 0;
  std::int32_t FNumClus2D = 0;
  std::int32_t FNumClus3D = 0;
  std::int32_t FNrSoilElements = 0;
  double FSmallestElem = 0.0;
  std::int32_t FNumSeg = 0;
  std::int32_t FNrNodesPerElement = 0;
  std::int32_t FNrMaterialPointsPerElement = 0;
  std::int32_t FSideNodes = 0;
  std::int32_t FNrSideStressPoints = 0;
  bool FIs3D = false;
  TProjectType FProjectType = TProjectType::ptUndefined;
  bool FHasEffectiveSaturation = false;
  TAnalysisType FAnalysisType = TAnalysisType::atPlaneStrain;
  bool FIsOld2D = false;
};

// Registers the value texts of the analysis types, project types and soil
// element types for the intrinsic properties.
void InitializeGenInfo();

}  // namespace qvx
