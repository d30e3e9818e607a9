// The classic structural material sets: one class per kind of structural
// element (plates of 2D models; plates, walls and floors of 3D models; geogrids,
// anchors, ground anchors, springs, beams, embedded beams and embedded beam rows).
//
// Every set is an observable classic material holding only parameters and a few
// choice, flag, text and table properties. The family base TMatNonSoil gives each
// set the thermal values of its solid (shown in 2D models only) and the common
// shapes: the material type choice, updates that run the base's step first, and
// validation that reports through the caller's event function.
//
// The plates are complete here. The geogrid, anchor, spring, beam and embedded
// beam classes carry their names, their thermal behaviour and their material type
// choice; their own parameters come with their sets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "materials/classic/MaterialEnumerations.h"
#include "materials/classic/QvxMaterials.h"

namespace qvx {

class TIPBoolean;
class TIPElastoplasticMKTable;

// The constants that stand for an unlimited strength (presentation values).
inline constexpr double kUnlimitedAxialForce = 1e10;
inline constexpr double kUnlimitedMoment = 1e15;

// The abstract base of the structural sets.
class TMatNonSoil : public TQvxMaterial {
  QVX_METACLASS(TMatNonSoil, TQvxMaterial)

public:
  // The material type choice (ppElasticity) of the sets that offer one.
  static void AddElasticityDeclaration(TQvxIntrinsicPropertyDeclarationList* AList);

  // Whether the set keeps a cross-section area among its thermal values.
  virtual bool HasThermalArea() const { return false; }
  // Switches the thermal values on in 2D models and off in 3D models; acts on
  // ppInitialize only.
  virtual void UpdateThermalParameters(TMatPropKind ATriggeringParameter);
  // True in 2D models.
  virtual bool ThermalParametersEnabled() const;

  // The material type; esElastic for a set without the choice.
  TElasticitySetting ElasticityType();
  void SetElasticityType(TElasticitySetting AValue);

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void DoUpdateParameters(TMatPropKind ATriggeringParameter) override;
  // The copy runs as one update and tells observers once.
  void DoAssign(TQvxObject* ASource) override;

  // One check of the family: on ACondition an error of the kind, with the
  // translated problem and advice texts on two lines.
  static void ReportIssue(bool ACondition, TMatPropKind AKind, std::string_view AProblem, const std::string& AAdvice,
                          const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating, bool& AResult);
  // A value the checks take as missing: not above 1e-10 (negative values too).
  static bool IsNotPositive(double AValue) { return !(AValue > kNotPositiveTolerance); }
  static constexpr double kNotPositiveTolerance = 1e-10;

  // The choice of material type, offering exactly AValues.
  void OfferElasticityValues(const std::vector<TElasticitySetting>& AValues);

  // A new parameter that keeps the visibility it is made with (the declaration of
  // its property would otherwise decide it).
  TMatParameter* addParameter(TMatPropKind AKind, std::int32_t AIndexInArray, bool AEditable, bool AVisible);

  // Helpers of the per-class steps (kinds the set lacks are passed over).
  template <class T>
  T* propertyOf(TMatPropKind AKind) {
    return dynamic_cast<T*>(GetIntrinsicPropertyByName(PropertyName(AKind)));
  }
  double value(TMatPropKind AKind) const { return GetParameterValue(AKind); }
  // A presentation value with undo step and nested update (held back while an update runs).
  void setValue(TMatPropKind AKind, double AValue);
  // A presentation value written while the set is made (no undo step).
  void initialValue(TMatPropKind AKind, double AValue);
  // A value in standard units written into the parameter's value directly.
  void storeSilently(TMatPropKind AKind, double AStandardValue);
  void setEditable(TMatPropKind AKind, bool AValue);
  void setVisible(TMatPropKind AKind, bool AValue);
  // A non-parameter property published and read-only as told (when the set has it).
  void setPublished(TMatPropKind AKind, bool APublished);
  void setReadOnly(TMatPropKind AKind, bool AReadOnly);
  bool booleanValue(TMatPropKind AKind);
  void setBooleanValue(TMatPropKind AKind, bool AValue);
};

// The four thermal kinds every structural set carries.
inline constexpr TMatPropKind kNonSoilThermalKinds[] = {ppNonSoilSpecificHeatCapacity, ppNonSoilThermalConductivity,
                                                        ppNonSoilDensity, ppThermalExpansion};

// ---------------------------------------------------------------------------
// Plates of 2D models

// A plate per unit width: EA, EI, ν, weight, optional plastic limits and an M-K
// diagram. The legacy file stores it by G, ν and d; EA and EI are derived.
class TMatPlate2D : public TMatNonSoil {
  QVX_METACLASS(TMatPlate2D, TMatNonSoil)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "PlateMat2D"; }
  static std::string GetMaterialTypeName(const TQvxMaterialClass&) { return "Plate"; }
  static std::string GetMaterialGroupName(const TQvxMaterialClass&) { return "Plates"; }

  bool IsIsotropic() { return booleanValue(ppIsIsotropic); }
  void SetIsIsotropic(bool AValue) { setBooleanValue(ppIsIsotropic, AValue); }
  bool PreventPunching() { return booleanValue(ppPreventPunching); }
  void SetPreventPunching(bool AValue) { setBooleanValue(ppPreventPunching, AValue); }
  TIPElastoplasticMKTable* MKTable() { return propertyOf<TIPElastoplasticMKTable>(ppElastoplasticMKTable); }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  bool _Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind ATriggeringParameter) override;

private:
  // EA, EI, d and G kept consistent after a change of one of them.
  void updateStiffness(TMatPropKind ATriggeringParameter, bool AMK);
};

// ---------------------------------------------------------------------------
// Plates, walls and floors of 3D models

// An orthotropic plate of thickness d (E1, E2, ν12, G12, G13, G23) with yield
// values per direction; an isotropic plate keeps direction 2 equal to 1.
class TMatPlate3D : public TMatNonSoil {
  QVX_METACLASS(TMatPlate3D, TMatNonSoil)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "PlateMat3D"; }
  static std::string GetMaterialTypeName(const TQvxMaterialClass&) { return "Plate"; }
  static std::string GetMaterialGroupName(const TQvxMaterialClass&) { return "Plates"; }

  bool IsIsoTropic() { return booleanValue(ppIsIsotropic); }
  void SetIsIsoTropic(bool AValue) { setBooleanValue(ppIsIsotropic, AValue); }
  bool PreventPunching() { return booleanValue(ppPreventPunching); }
  void SetPreventPunching(bool AValue) { setBooleanValue(ppPreventPunching, AValue); }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  bool _Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind ATriggeringParameter) override;
  // The yield checks of an elastoplastic plate.
  bool ValidateYieldParameters(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating);
};

// The eight generalised stress-strain lists (N1-ε1 … M12-κ12), never published.
inline constexpr TMatPropKind kPlate3DXYListKinds[] = {ppXYListNXXEpsilonXX, ppXYListNYYEpsilonYY, ppXYListQXYGammaXX,
                                                       ppXYListQXZPsiXX,     ppXYListQYZPsiYX,     ppXYListMXXKappaXX,
                                                       ppXYListMYYKappaYY,   ppXYListMXYKappaXY};

class TMatPlate3DWithXYLists : public TMatPlate3D {
  QVX_METACLASS(TMatPlate3DWithXYLists, TMatPlate3D)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

protected:
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind ATriggeringParameter) override;
};

class TMatWall : public TMatPlate3DWithXYLists {
  QVX_METACLASS(TMatWall, TMatPlate3DWithXYLists)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "WallMat"; }
  static std::string GetMaterialTypeName(const TQvxMaterialClass&) { return "Wall"; }
  static std::string GetMaterialGroupName(const TQvxMaterialClass&) { return "Walls"; }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void InitializeMaterialProps() override;
};

class TMatFloor : public TMatPlate3DWithXYLists {
  QVX_METACLASS(TMatFloor, TMatPlate3DWithXYLists)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "FloorMat"; }
  static std::string GetMaterialTypeName(const TQvxMaterialClass&) { return "Floor"; }
  static std::string GetMaterialGroupName(const TQvxMaterialClass&) { return "Floors"; }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void InitializeMaterialProps() override;
};

// ---------------------------------------------------------------------------
// The other kinds: names, thermal behaviour and material type choice

class TMatGeoGrid : public TMatNonSoil {
  QVX_METACLASS(TMatGeoGrid, TMatNonSoil)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "GeogridMat"; }
  static std::string GetMaterialTypeName(const TQvxMaterialClass&) { return "Geogrid"; }
  static std::string GetMaterialGroupName(const TQvxMaterialClass&) { return "Geogrids"; }

  bool HasThermalArea() const override { return true; }
  // Also shows the area in 2D models.
  void UpdateThermalParameters(TMatPropKind ATriggeringParameter) override;

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void InitializeMaterialProps() override;
};

class TMatAnchor : public TMatNonSoil {
  QVX_METACLASS(TMatAnchor, TMatNonSoil)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static std::string GetMaterialTypeName(const TQvxMaterialClass&) { return "Anchor"; }
  static std::string GetMaterialGroupName(const TQvxMaterialClass&) { return "Anchors"; }

  bool HasThermalArea() const override { return true; }
  // Also shows the area in 2D models.
  void UpdateThermalParameters(TMatPropKind ATriggeringParameter) override;

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void InitializeMaterialProps() override;
};

class TMatAnchor2D : public TMatAnchor {
  QVX_METACLASS(TMatAnchor2D, TMatAnchor)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "AnchorMat2D"; }
};

class TMatAnchor3D : public TMatAnchor {
  QVX_METACLASS(TMatAnchor3D, TMatAnchor)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "AnchorMat3D"; }
};

class TMatGroundAnchor : public TMatNonSoil {
  QVX_METACLASS(TMatGroundAnchor, TMatNonSoil)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "GroundAnchorMat"; }
  static std::string GetMaterialTypeName(const TQvxMaterialClass&) { return "Ground anchor"; }
  static std::string GetMaterialGroupName(const TQvxMaterialClass&) { return "Ground anchors"; }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void InitializeMaterialProps() override;
};

// Springs have no material type.
class TMatSpring : public TMatNonSoil {
  QVX_METACLASS(TMatSpring, TMatNonSoil)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "SpringMat"; }
  static std::string GetMaterialTypeName(const TQvxMaterialClass&) { return "Spring"; }
  static std::string GetMaterialGroupName(const TQvxMaterialClass&) { return "Springs"; }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
};

// The abstract base of beams and embedded beams.
class TMatBeamWithPredefinedTypes : public TMatNonSoil {
  QVX_METACLASS(TMatBeamWithPredefinedTypes, TMatNonSoil)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

protected:
  void InitializeMaterialProps() override;
};

class TMatBeam : public TMatBeamWithPredefinedTypes {
  QVX_METACLASS(TMatBeam, TMatBeamWithPredefinedTypes)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "BeamMat"; }
  static std::string GetMaterialTypeName(const TQvxMaterialClass&) { return "Beam"; }
  static std::string GetMaterialGroupName(const TQvxMaterialClass&) { return "Beams"; }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
};

// Embedded beams never carry thermal values.
class TMatEmbeddedPile : public TMatBeamWithPredefinedTypes {
  QVX_METACLASS(TMatEmbeddedPile, TMatBeamWithPredefinedTypes)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "EmbeddedBeamMat"; }
  static std::string GetMaterialTypeName(const TQvxMaterialClass&) { return "Embedded beam"; }
  static std::string GetMaterialGroupName(const TQvxMaterialClass&) { return "Embedded beams"; }

  bool ThermalParametersEnabled() const override { return false; }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
};

class TMatEmbeddedPile2D : public TMatEmbeddedPile {
  QVX_METACLASS(TMatEmbeddedPile2D, TMatEmbeddedPile)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "EmbeddedBeam2DMat"; }
  static std::string GetMaterialTypeName(const TQvxMaterialClass&) { return "Embedded beam row"; }
  static std::string GetMaterialGroupName(const TQvxMaterialClass&) { return "Embedded beam row"; }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void InitializeMaterialProps() override;
};

// With the hidden setting "USE_LEGACY_MATERIALS" on, the twelve concrete
// structural classes join the object class registry (so the command language
// knows their type names), in the family's order; otherwise nothing.
void RegisterLegacyStructuralMaterialClasses();
// Takes out of the registry those of them it holds.
void UnregisterLegacyStructuralMaterialClasses();

}  // namespace qvx
