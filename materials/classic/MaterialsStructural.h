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
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "materials/classic/MaterialEnumerations.h"
#include "materials/classic/QvxMaterials.h"
#include "objects/QvxIPEnumerationTyped.h"

namespace qvx {

class TIPBoolean;
class TIPTable;
class TIPAdvancedTableDoubles;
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
  // What the plates declare first: the material type, isotropy and prevent punching.
  static void AddPlateDeclarations(TQvxIntrinsicPropertyDeclarationList* AList);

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

  // The value of an enumeration property by its ordinal (0 when the set lacks it).
  template <class E>
  E enumValue(TMatPropKind AKind) {
    auto* choice = propertyOf<TIPEnumerationTyped<E>>(AKind);
    return choice ? choice->GetValue() : E{};
  }
  template <class E>
  void setEnumValue(TMatPropKind AKind, E AValue) {
    if (auto* choice = propertyOf<TIPEnumerationTyped<E>>(AKind)) choice->SetValue(AValue);
  }
  // The text := the caption of ACaptionKind's property (when the text is empty, or always).
  void setTextToCaption(TMatPropKind AKind, TMatPropKind ACaptionKind, bool AOnlyWhenEmpty);
  // The direction vector (ppNormalX, ppNormalY, ppNormalZ) of sets that have one.
  void setDirection(double AX, double AY, double AZ);
  // A table's cells row by row.
  static std::vector<double> TableValues(const TIPAdvancedTableDoubles& ATable);
  // A table's rows as (x, y) pairs, row by row.
  void setTableRows(TMatPropKind AKind, std::initializer_list<double> AValues);

  // One check of the family: on ACondition an error of the kind, the problem and
  // advice texts (translated and formatted already) on two lines.
  static void ReportIssue(bool ACondition, TMatPropKind AKind, const std::string& AProblem, const std::string& AAdvice,
                          const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating, bool& AResult);
  // The checks of a class: Check(condition, kind, problem, advice) with literal texts, translated.
  struct TChecks {
    const TValidateEventFunc& Func;
    bool& Continue;
    bool& Result;
    void operator()(bool ACondition, TMatPropKind AKind, std::string_view AProblem, std::string_view AAdvice) const;
    // A table's own check (tolerance 1e-10), reported with its own message as advice.
    void Table(bool AApplies, TQvxIntrinsicProperty* ATable, TMatPropKind AKind, std::string_view AProblem) const;
  };
  // A value the checks take as missing: not above 1e-10 (negative values too).
  static bool IsNotPositive(double AValue) { return !(AValue > kNotPositiveTolerance); }
  static constexpr double kNotPositiveTolerance = 1e-10;
  // The tolerance of the tables' own checks.
  static constexpr double kTableTolerance = 1e-10;
  // Isotropy tests: the same value within this relative or absolute tolerance.
  static constexpr double kIsotropyTolerance = 1e-8;

  // The choice of material type, offering exactly AValues.
  void OfferElasticityValues(const std::vector<TElasticitySetting>& AValues);

  // A new parameter that keeps the visibility it is made with (the declaration of
  // its property would otherwise decide it).
  TMatParameter* addParameter(TMatPropKind AKind, std::int32_t AIndexInArray, bool AEditable, bool AVisible);

  // Helpers of the per-class steps (kinds the set lacks are passed over).
  double value(TMatPropKind AKind) const { return GetParameterValue(AKind); }
  // A presentation value with undo step and nested update (held back while an update runs).
  void setValue(TMatPropKind AKind, double AValue);
  // A value in standard units written into the parameter's value directly.
  void storeSilently(TMatPropKind AKind, double AStandardValue);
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
  TIPElastoplasticMKTable* MKTable();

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
// Geogrids

// A membrane in tension: EA1 and EA2, GA in 3D models, and by material type the
// plastic forces Np1 and Np2, an N-ε diagram per direction, or visco-elastic
// short- and long-term stiffnesses. An isotropic geogrid keeps direction 2 equal
// to direction 1.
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
  // The smaller axial stiffness, halved.
  double GetDefaultShearStiffness() const;
  // "EA" and "Np" (any case) name the first direction's properties, as older
  // commands and stored lists use them.
  TQvxIntrinsicProperty* GetIntrinsicPropertyByName(const std::string& AName) override;
  TQvxIntrinsicProperty* GetIntrinsicPropertyOfKind(TMatPropKind AKind) override;

  bool IsIsotropic() { return booleanValue(ppIsIsotropic); }
  void SetIsIsotropic(bool AValue) { setBooleanValue(ppIsIsotropic, AValue); }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  bool _Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind ATriggeringParameter) override;
};

// ---------------------------------------------------------------------------
// Anchors, ground anchors, springs

// A two-node spring of axial stiffness EA at a spacing out of plane, elastic or
// elastoplastic (with residual strengths); forces are also kept per unit spacing.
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
  // The per-length value := the total / spacing when the spacing is positive
  // (beyond 1e-5); otherwise it keeps its value.
  void UpdatePerLengthValue(TMatPropKind APerLengthKind, TMatPropKind ATotalKind);

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  bool _Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind ATriggeringParameter) override;
};

class TMatAnchor2D : public TMatAnchor {
  QVX_METACLASS(TMatAnchor2D, TMatAnchor)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "AnchorMat2D"; }

protected:
  bool _Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;
};

// In 3D models the spacing is 1 and locked.
class TMatAnchor3D : public TMatAnchor {
  QVX_METACLASS(TMatAnchor3D, TMatAnchor)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "AnchorMat3D"; }

protected:
  void DoUpdateParameters(TMatPropKind ATriggeringParameter) override;
};

// A circular bar: EA, strength, E, diameter (area and inertias follow) and skin resistances.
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
  bool _Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind ATriggeringParameter) override;
};

// A linear (EA/L) or non-linear (force against displacement) spring; no material type.
class TMatSpring : public TMatNonSoil {
  QVX_METACLASS(TMatSpring, TMatNonSoil)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "SpringMat"; }
  static std::string GetMaterialTypeName(const TQvxMaterialClass&) { return "Spring"; }
  static std::string GetMaterialGroupName(const TQvxMaterialClass&) { return "Springs"; }

  bool IsLinear() { return booleanValue(ppIsLinear); }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  bool _Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind ATriggeringParameter) override;
};

// ---------------------------------------------------------------------------
// Beams and embedded beams

// The abstract base of beams and embedded beams: a section typed in or computed
// from one of four predefined shapes, and for elastoplastic beams a yield stress,
// a critical direction and an equivalent rectangular section.
class TMatBeamWithPredefinedTypes : public TMatNonSoil {
  QVX_METACLASS(TMatBeamWithPredefinedTypes, TMatNonSoil)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  TBeamType BeamType();
  void SetBeamType(TBeamType AValue);
  TPredefinedBeamType PredefinedBeamType();
  void SetPredefinedBeamType(TPredefinedBeamType AValue);
  TCriticalDirection CriticalDirection();
  void SetCriticalDirection(TCriticalDirection AValue);
  double YieldStress() const { return value(ppSigy); }
  void SetYieldStress(double AValue) { SetParameterValue(ppSigy, AValue); }

  // The section of a predefined shape (A, Iyy, Izz, W2, W3), then the strength
  // values. EConvertError-like failure for a shape outside the four: "Unknown
  // predefined beam type: %d".
  void UpdatePredefinedGeometry();

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  bool _Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind ATriggeringParameter) override;

  // The strength parameters of the class (made once, after the dimensions).
  virtual void AddStrengthParameters();
  // The equivalent section and the strength parameters' states.
  virtual void UpdateStrengthParameters();
  virtual bool ValidateStrengthParameters(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating);
  bool ValidateGeometry(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating);
  // Offers exactly these predefined shapes.
  void OfferPredefinedShapes(const std::vector<TPredefinedBeamType>& AShapes);
};

// The beam of 3D models.
class TMatBeam : public TMatBeamWithPredefinedTypes {
  QVX_METACLASS(TMatBeam, TMatBeamWithPredefinedTypes)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "BeamMat"; }
  static std::string GetMaterialTypeName(const TQvxMaterialClass&) { return "Beam"; }
  static std::string GetMaterialGroupName(const TQvxMaterialClass&) { return "Beams"; }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind ATriggeringParameter) override;
};

// A beam running through soil elements: the beam section with skin and base
// resistance. Embedded beams never carry thermal values.
class TMatEmbeddedPile : public TMatBeamWithPredefinedTypes {
  QVX_METACLASS(TMatEmbeddedPile, TMatBeamWithPredefinedTypes)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "EmbeddedBeamMat"; }
  static std::string GetMaterialTypeName(const TQvxMaterialClass&) { return "Embedded beam"; }
  static std::string GetMaterialGroupName(const TQvxMaterialClass&) { return "Embedded beams"; }

  bool ThermalParametersEnabled() const override { return false; }
  TSkinResistance SkinResistanceType();
  void SetSkinResistanceType(TSkinResistance AValue);
  bool IsNonLinear() { return SkinResistanceType() == ipsrMultiLinear; }

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind ATriggeringParameter) override;
  // The parameters after the beam base's (the 2D row adds its own after these).
  void addEmbeddedParameters();
};

// A row of embedded beams at a spacing out of plane (2D models).
class TMatEmbeddedPile2D : public TMatEmbeddedPile {
  QVX_METACLASS(TMatEmbeddedPile2D, TMatEmbeddedPile)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "EmbeddedBeam2DMat"; }
  static std::string GetMaterialTypeName(const TQvxMaterialClass&) { return "Embedded beam row"; }
  static std::string GetMaterialGroupName(const TQvxMaterialClass&) { return "Embedded beam row"; }

  bool DefaultStiffnessFactors() { return booleanValue(ppDefaultStiffnessFactors); }
  void SetDefaultStiffnessFactors(bool AValue) { setBooleanValue(ppDefaultStiffnessFactors, AValue); }
  TLateralResistance LateralResistanceType();
  // The interface stiffness factors from the spacing and the equivalent diameter.
  void CalculateDefaultStiffnessFactors();

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  bool _Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating) override;
  void InitializeMaterialProps() override;
  void DoUpdateParameters(TMatPropKind ATriggeringParameter) override;
  void AddStrengthParameters() override;
  void UpdateStrengthParameters() override;
  bool ValidateStrengthParameters(const TValidateEventFunc&, bool&) override { return true; }
};

// With the hidden setting "USE_LEGACY_MATERIALS" on, the twelve concrete
// structural classes join the object class registry (so the command language
// knows their type names), in the family's order; otherwise nothing.
void RegisterLegacyStructuralMaterialClasses();
// Takes out of the registry those of them it holds.
void UnregisterLegacyStructuralMaterialClasses();

}  // namespace qvx
