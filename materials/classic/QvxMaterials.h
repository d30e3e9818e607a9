// The observable classic material: one soil or structural material set of the
// older material model, published as an observable object whose values are
// typed intrinsic properties.
//
// Numeric values are parameter objects (TMatParameter), one per parameter kind
// the concrete class registers, each published on the material as a
// TIPMatParameter property named by the kind's description. Values are held in
// standard units (angles of friction and dilatancy as their sine, the initial
// void ratio as porosity: stored files rely on it) and shown in the material's
// presentation system of units. Choices, flags, texts and tables are ordinary
// properties whose declarations carry their kind.
//
// After every change a material recomputes its derived values in one update
// cycle (UpdateParameters, with the changed kind as trigger); cycles never nest.
// Construction and loading end with one cycle triggered by ppInitialize.
// Findings about a user's values go to the caller's validation function; a
// material never shows a message itself.
//
// A material's properties are made when first asked for, so a material that is
// only loaded and read keeps to its parameters. Materials have no locks: the
// loading task fills them while the user-interface thread waits, and the user
// interface thread alone uses them afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Observers.h"
#include "materials/classic/MatPropKinds.h"
#include "materials/classic/MaterialIntrinsicProperties.h"
#include "materials/classic/UserDLLs.h"
#include "model/datamodel/Materials.h"
#include "objects/QvxObservableObject.h"
#include "objects/SystemOfUnits.h"

namespace qvx {

class TMatParameter;
class TMatParameterClass;
class TQvxMaterial;

#define QVX_VALIDATE_EVENT_TYPE(X) X(veWarning) X(veError)
QVX_ENUM(TValidateEventType, std::uint8_t, QVX_VALIDATE_EVENT_TYPE)
#undef QVX_VALIDATE_EVENT_TYPE
using enum TValidateEventType;

// Receives one finding; true lets validation go on.
using TValidateEventFunc =
    std::function<bool(TValidateEventType AEventType, const std::string& AEventString, TMatPropKind AEventParameter,
                       std::int32_t AIndexer, const std::string& AAdditionalMessage)>;

// The indexer of an ordinary parameter (one of its kind).
inline constexpr std::int32_t kNoIndexer = -1;
// The index in the array of doubles of a derived (not stored) parameter.
inline constexpr std::int32_t kDerivedIndexInArray = -1;
// The largest index in the array of doubles and the largest indexer a parameter keeps.
inline constexpr std::int32_t kMaxParameterIndex = 32767;

// ---------------------------------------------------------------------------
// Values

// The value of a parameter in standard units, with its presentation. The value
// a parameter publishes is bound: a store that changes it tells the parameter
// (and so starts the material's update cycle); limit holders are unbound.
class TMatValue {
public:
  // ABound: the value the parameter publishes (it becomes the parameter's Value).
  TMatValue(TMatParameter* AParameter, bool ABound);
  virtual ~TMatValue() = default;
  TMatValue(const TMatValue&) = delete;
  TMatValue& operator=(const TMatValue&) = delete;

  virtual double GetPresentationValue() const;
  virtual void SetPresentationValue(double AValue);
  double GetValueInStandardUnits() const { return FValue; }
  // The kind's limits applied (TIPDouble's rule); a bound value that changes
  // (exactly; NaN and -0.0 count as changes) tells its parameter.
  void SetValueInStandardUnits(double AValue);
  // The parameter's presentation unit; none without one.
  TUnit_Abstract* GetPresentationUnit() const;
  // "%s %s": the presentation value (invariant) and the unit's presentation text.
  std::string GetPresentationAsText() const;
  TMatParameter* Parameter() const { return FParameter; }

protected:
  // The parameter's published value (not a limit holder or a temporary).
  bool isBound() const;

  double FValue = 0.0;
  TMatParameter* FParameter = nullptr;
};

// Angles (ppPhi, ppPsi) in degrees, stored as their sine; units do not apply.
class TMatValueAngle : public TMatValue {
public:
  using TMatValue::TMatValue;
  double GetPresentationValue() const override;
  void SetPresentationValue(double AValue) override;
};

// The void ratio e (ppEinit), stored as the porosity e / (e + 1).
class TMatValueVoidRatio : public TMatValue {
public:
  using TMatValue::TMatValue;
  double GetPresentationValue() const override;
  void SetPresentationValue(double AValue) override;
  double e() const { return GetPresentationValue(); }
  void Set_e(double AValue) { SetPresentationValue(AValue); }
};

// ---------------------------------------------------------------------------
// Parameters

// The metaclass of parameters: the constructor with parent, kind, index in the
// array of doubles, editability, visibility and indexer.
class TMatParameterClass : public TQvxObservableObjectClass {
public:
  using TQvxObservableObjectClass::Create;
  using TQvxObservableObjectClass::TQvxObservableObjectClass;
  virtual QvxPtr<TQvxObject> Create(TQvxMaterial* AParentMaterial, TMatPropKind AParType, std::int32_t AIndex,
                                    bool AEditable, bool AVisible, std::int32_t AIndexer) const;
};

template <class C>
class TMatParameterClassOf : public TQvxObjectClassOf<C, TMatParameterClass> {
public:
  using TQvxObjectClassOf<C, TMatParameterClass>::TQvxObjectClassOf;
  TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations() const override {
    return C::CreateIntrinsicPropertyDeclarations(*this);
  }
  void RegisterLegacyIPNameMappings() const override { C::RegisterLegacyIPNameMappings(*this); }
};

// One numeric parameter of a material (made without object manager).
class TMatParameter : public TQvxObservableObject {
  QVX_METACLASS_AS(TMatParameter, TQvxObservableObject, TMatParameterClassOf<TMatParameter>)

public:
  template <class C>
  using TMetaClassOf = TMatParameterClassOf<C>;

  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  TMatPropKind ParameterType() const { return FParameterType; }
  std::int32_t Indexer() const { return FIndexer; }
  std::int32_t IndexInArray() const { return FIndexInArray; }
  // EArgumentOutOfRangeException beyond kMaxParameterIndex (or below kDerivedIndexInArray).
  void SetIndexInArray(std::int32_t AValue) { FIndexInArray = checkedIndex(AValue, "index in the array"); }
  bool IsDerived() const { return FIndexInArray == kDerivedIndexInArray; }
  TQvxMaterial* ParentMaterial() const { return FParentMaterial; }
  void SetParentMaterial(TQvxMaterial* AValue) {
    if (AValue != FParentMaterial) FDeclarationIndex = kDeclarationIndexUnknown;
    FParentMaterial = AValue;
  }

  TMatValue* Value() const { return FValue.get(); }
  // Holders of the kind's limits as presentation values, made on first use.
  TMatValue* MinValue();
  TMatValue* MaxValue();

  // The kind's description, with the indexer appended when there is one: the
  // name of the parameter's property on the material.
  std::string GetDescription() const;
  // The kind's caption, with a blank and the indexer when there is one.
  std::string GetExtendedDescription() const;
  std::string Description() const { return GetDescription(); }
  std::string ExtendedDescription() const { return GetExtendedDescription(); }
  TQuantityType GetQuantityType() const { return ParameterInfoArray[FParameterType].QuantityType; }

  bool GetVisible();
  void SetVisible(bool AValue);
  // Editable and visible.
  bool GetEditable();
  void SetEditable(bool AValue);
  bool Editable_IgnoreVisibility() const { return FEditable; }

  // The unit of the kind's quantity in the system; none without system.
  virtual TUnit_Abstract* GetUnit(const TSystemOfUnits* ASystemOfUnits) const;
  virtual TUnit_Abstract* GetPresentationUnit() const;
  virtual std::string GetPresentationUnitSymbol() const;
  std::string PresentationUnitSymbol() const { return GetPresentationUnitSymbol(); }

  double ValueInSI(double APresentationValue, const TSystemOfUnits* ASourceSystemOfUnits) const;
  double SIValueInTargetUnits(double ASIValue, const TSystemOfUnits* ATargetSystemOfUnits) const;
  // AMaterialCaseValue taken as presentation value of a value of this
  // parameter's value class, its standard value in the target units.
  double MaterialCaseValueInTargetUnits(double AMaterialCaseValue, const TSystemOfUnits* ATargetSystemOfUnits) const;
  // No load preprocessing, no update cycle of its own.
  void SetStorageValue(double AStorageValue, const TSystemOfUnits* AStorageSystemOfUnits);

  // Material name, ".", description (without indexer); the inherited name without parent.
  std::string GetName() const override;
  // The caption of the material's property of this parameter; empty without one.
  std::string GetCaption() const override;
  void IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) override;

  // Called by the bound value after it changed.
  void ValueChanged();

protected:
  friend class TMatParameterClass;
  friend class TIPMatParameter;
  friend class TQvxMaterial;

  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  // A parameter made by another route than its own constructor (an undo backup,
  // the class registry) gets its value too.
  void AfterConstruction() override;
  virtual void ConstructParameter(TQvxMaterial* AParentMaterial, TMatPropKind AParType, std::int32_t AIndex,
                                  bool AEditable, bool AVisible, std::int32_t AIndexer);
  // Makes the bound value.
  virtual void CreateValues();
  // A value of this parameter's value class (bound or not).
  virtual std::unique_ptr<TMatValue> CreateValueObject(bool ABound);
  void DoAssign(TQvxObject* ASource) override;
  void _Destroy() override;

  // The material's property of this parameter when it has been made; else none.
  TQvxIntrinsicProperty* existingProperty() const;

  static constexpr std::int32_t kDeclarationIndexUnknown = -2;
  // Positions of declarations kept with the parameter (a class has far fewer
  // declarations); a later one is looked up by name each time.
  static constexpr std::int32_t kMaxKeptDeclarationIndex = 2047;

  // Ordered to pack into one word: a material holds many parameters. Indexes
  // and indexers are small numbers (see checkedIndex).
  std::int16_t FIndexer = kNoIndexer;
  std::int16_t FIndexInArray = kDerivedIndexInArray;
  TMatPropKind FParameterType = ppNull;
  bool FEditable : 1 = false;
  bool FVisible : 1 = false;
  // Whether the limit holders have been made (they are kept apart, see limits()).
  bool FHasLimits : 1 = false;
  // The position of the declaration of the parameter's property in the parent's
  // class (kDeclarationIndexUnknown until looked up; -1: none).
  mutable std::int16_t FDeclarationIndex : 12 = kDeclarationIndexUnknown;
  TQvxMaterial* FParentMaterial = nullptr;
  std::unique_ptr<TMatValue> FValue;

  // AValue as a stored index or indexer; EArgumentOutOfRangeException "Parameter
  // %s out of range: %d" outside -1..kMaxParameterIndex.
  static std::int16_t checkedIndex(std::int32_t AValue, const char* AWhat);

private:
  // The limit holders, made together on first use. Few parameters are asked for
  // them, so they are kept apart, by parameter (FHasLimits tells whether there are any).
  struct TLimits {
    std::unique_ptr<TMatValue> Min;
    std::unique_ptr<TMatValue> Max;
  };
  struct TLimitsTable;
  static TLimitsTable& limitsTable();
  TLimits& limits();
  void freeLimits() noexcept;
};

// ppPhi and ppPsi.
class TMatParameterAngle : public TMatParameter {
  QVX_METACLASS(TMatParameterAngle, TMatParameter)

protected:
  std::unique_ptr<TMatValue> CreateValueObject(bool ABound) override;
};

// ppEinit: the published value is the void ratio; only it takes the porosity form.
class TMatParameterVoidRatio : public TMatParameter {
  QVX_METACLASS(TMatParameterVoidRatio, TMatParameter)

protected:
  void CreateValues() override;
};

// The ppUser parameters of a user-defined soil model: caption and unit come from
// the model the parent material selects (Indexer is the 1-based parameter number).
class TMatParameterUserDefined : public TMatParameter {
  QVX_METACLASS(TMatParameterUserDefined, TMatParameter)

public:
  std::string GetCaption() const override;
  TUnit_Abstract* GetUnit(const TSystemOfUnits* ASystemOfUnits) const override;
  std::string GetPresentationUnitSymbol() const override;

private:
  // The unit text of parameter Indexer; empty when the model has no such parameter.
  std::string userUnitText(PUserModel AModel) const;
};

// The quantity of a unit text a user library reports: "_", "@", "#", "^" and
// blanks removed, upper-cased, looked up; qtDummy for an unknown text.
TQuantityType UserParameterUnitQuantityType(std::string_view AUnitText);

// ---------------------------------------------------------------------------
// The material

// The metaclass of materials: the class-level names of the material's type and group.
class TQvxMaterialClass : public TQvxObservableObjectClass {
public:
  using TQvxObservableObjectClass::TQvxObservableObjectClass;
  virtual std::string GetMaterialTypeName() const = 0;
  virtual std::string GetMaterialGroupName() const = 0;
};

template <class C>
class TQvxMaterialClassOf : public TQvxObjectClassOf<C, TQvxMaterialClass> {
public:
  using TQvxObjectClassOf<C, TQvxMaterialClass>::TQvxObjectClassOf;
  TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations() const override {
    return C::CreateIntrinsicPropertyDeclarations(*this);
  }
  void RegisterLegacyIPNameMappings() const override { C::RegisterLegacyIPNameMappings(*this); }
  std::string GetMaterialTypeName() const override { return C::GetMaterialTypeName(*this); }
  std::string GetMaterialGroupName() const override { return C::GetMaterialGroupName(*this); }
};

using TQvxMaterialClassRef = const TQvxMaterialClass*;

class TQvxMaterial : public TQvxObservableObject, public TQvxMaterial_Virtual {
  QVX_METACLASS_AS(TQvxMaterial, TQvxObservableObject, TQvxMaterialClassOf<TQvxMaterial>)

public:
  template <class C>
  using TMetaClassOf = TQvxMaterialClassOf<C>;

  const TQvxMaterialClass& MaterialClassType() const { return static_cast<const TQvxMaterialClass&>(ClassType()); }

  // ---- class level
  // The observable declarations, then "MaterialName" (identification),
  // "Comments" marked advanced, "Colour" and "MaterialNumber" (read-only).
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "Material"; }
  // Exception "Implement GetMaterialTypeName for %s" / "Implement
  // GetMaterialGroupName for %s" unless a concrete class gives them.
  static std::string GetMaterialTypeName(const TQvxMaterialClass& Self);
  static std::string GetMaterialGroupName(const TQvxMaterialClass& Self);
  // The description of the kind's row.
  static std::string PropertyName(TMatPropKind AParameter);

  // A new material of this class in the manager, with this one's presentation
  // units and water weight, assigned from this one.
  QvxPtr<TQvxMaterial> CreateCopy(TQvxObjectManager* AObjectManager);

  // ---- the data model's view of a material
  std::string Name() const override { return TQvxObject::Name(); }
  std::string Identification() const override;
  std::string GetMaterialTypeName() const override { return MaterialClassType().GetMaterialTypeName(); }
  std::int32_t GetColor() const override;
  const ClassInfo& MaterialClass() const override { return ClassType(); }
  // The presentation value of the parameter of a kind named "ppPhi" and so on;
  // for other properties of the kind their number (enumerations their ordinal);
  // empty when the material has neither.
  std::optional<double> GetParameterValue(std::string_view AKind) const override;

  // ---- identification, colour, number, soil model
  std::string GetIdentification() const;
  void SetIdentification(const std::string& AValue);
  // "%s [%s]": identification and object name.
  std::string IdentificationAndName() const;
  void SetColor(std::int32_t AValue);
  std::int32_t GetNumber() const;
  void SetNumber(std::int32_t AValue);
  // The ppSoilModel value; 0 without such a property.
  std::uint8_t GetSoilModel() const;
  void SetSoilModel(std::uint8_t AValue);
  const std::string& NameOfMaterial() const { return FNameOfMaterial; }
  virtual std::string GetNameOfMaterial() const { return FNameOfMaterial; }
  std::int32_t MatIndex() const { return FMatIndex; }
  void SetMatIndex(std::int32_t AValue) { FMatIndex = AValue; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool AValue) { FReadOnly = AValue; }

  // ---- units and environment
  const TSystemOfUnits* PresentationSystemOfUnits() const { return FPresentationSystemOfUnits; }
  // Stores the reference only.
  void SetPresentationSystemOfUnits(const TSystemOfUnits* AValue) { FPresentationSystemOfUnits = AValue; }
  double GetProjectWaterWeight() const { return FProjectWaterWeight; }
  virtual void SetProjectWaterWeight(double AValue) { FProjectWaterWeight = AValue; }
  // The user-defined soil model the material selects; none here (the soil set
  // with the user-defined model answers it).
  virtual PUserModel SelectedUserModel() const { return nullptr; }

  // ---- parameters
  // Every parameter the material lists: its own, then those another object
  // (a soil set's strategy) attached.
  const std::vector<TMatParameter*>& MaterialParameters() const { return FMaterialParameters; }
  // Changes with every parameter added, attached or detached.
  std::uint32_t ParameterListVersion() const { return FParameterListVersion; }
  // Lists a parameter another object owns (its parent becomes this material);
  // the owner detaches it before freeing it.
  void AttachParameter(TMatParameter* AParameter);
  // Takes an attached parameter out of the list without freeing it.
  void DetachParameter(TMatParameter* AParameter);
  // The first parameter of the kind, whatever its indexer; none when absent.
  TMatParameter* GetParameter(TMatPropKind AParType) const;
  TMatParameter* GetParameterWithID(TMatPropKind AParType, std::int32_t AIndexer) const;
  using TQvxMaterial_Virtual::GetParameterValue;
  double GetParameterValue(TMatPropKind AParType) const;
  double GetParameterWithIdValue(TMatPropKind AParType, std::int32_t AIndexer) const;
  // A changed presentation value, as one undo step, then one update cycle; the
  // same value does nothing (NaN always applies).
  void SetParameterValue(TMatPropKind AParType, double ANewVal);
  // The presentation value and one update cycle; no undo step, no comparison.
  void SetParameterWithIdValue(TMatPropKind AParType, std::int32_t AIndexer, double ANewVal);
  // The parameter's property, else the property named by the kind; none.
  TQvxIntrinsicProperty* GetIntrinsicPropertyByEnum(TMatPropKind AMatPropKind);
  // The property GetIntrinsicPropertyByName finds under the kind's description,
  // found by kind: made when first asked for; none when the class declares no
  // property of that name (the others are not made to search them).
  virtual TQvxIntrinsicProperty* GetIntrinsicPropertyOfKind(TMatPropKind AKind);
  // Kinds the material lacks are skipped.
  void SetParametersVisibleAndEditable(std::span<const TMatPropKind> AKinds, bool AVisible, bool AEditable);

  // ---- stored values
  double GetSaveValue(const TMatParameter* AParameter, const TSystemOfUnits* ASystemOfUnits) const;
  double GetSaveValue(TMatPropKind APropKind, const TSystemOfUnits* ASystemOfUnits) const;
  void SetValueFromSaved(TMatParameter* AParameter, const TSystemOfUnits* ASystemOfUnits, double ASavedValue);
  void SetValueFromSaved(TMatPropKind APropKind, const TSystemOfUnits* ASystemOfUnits, double ASavedValue);
  void LoadFromArrayOfDoubles(std::span<const double> AReadArr, const TSystemOfUnits* ASystemOfUnits);
  void LoadFromArrayOfPresentationValues(std::span<const double> AReadArr);
  virtual void SaveToArrayOfDoubles(std::span<double> AWriteArr, const TSystemOfUnits* ASystemOfUnits);
  void SaveToArrayOfPresentationValues(std::span<double> AWriteArr);
  void Read(const TMaterialReaderMethod& AMaterialReaderMethod);

  // ---- update cycle
  // Recomputes derived values once (nothing while suspended or running).
  virtual void UpdateParameters(TMatPropKind ATriggeringParameter);
  bool SuspendUpdatingParameters() const { return FSuspendUpdatingParameters; }
  void SetSuspendUpdatingParameters(bool AValue) { FSuspendUpdatingParameters = AValue; }
  TObservable* BeginUpdateObservable() const { return FBeginUpdateObservable.get(); }
  TObservable* EndUpdateObservable() const { return FEndUpdateObservable.get(); }
  TObservable* PropertyUnitObservable() const { return FPropertyUnitObservable.get(); }
  const TNotifyEvent& OnMaterialPropertyChanged() const { return FOnMaterialPropertyChanged; }
  void SetOnMaterialPropertyChanged(TNotifyEvent AValue) { FOnMaterialPropertyChanged = std::move(AValue); }

  // ---- validation and state
  bool Validate(const TValidateEventFunc& AValidateEventFunc);
  virtual bool CheckDesignValues(bool ADoMonitor) { return true; }
  virtual TQvxObject* TreeTargetObject() { return this; }
  void MakeAllPropertiesWritable(bool ASkipIfDeclaredAsReadonly) override;
  // Every parameter and declared property becomes read-only (a set with properties of its own beyond
  // the declared ones marks those too). The material keeps the state, so that every property it
  // makes or remakes afterwards (a rebuilt soil model, a recomputed default) reads as read-only too;
  // MakeAllPropertiesWritable lifts it.
  virtual void MakeAllPropertiesReadOnly();
  bool AllPropertiesReadOnly() const { return FAllPropertiesReadOnly; }

  // ---- overrides
  std::string GetCaption() const override { return GetIdentification(); }
  bool IsCompatibleObject(const TQvxObject* AObject) const override;
  void IntrinsicPropertyChanged(TQvxIntrinsicProperty* AProperty) override;

protected:
  void ConstructCreate(TQvxObjectManager* AObjectManager) override;
  void AfterConstruction() override;
  void _InitializeIntrinsicPropsWithoutRevert() override;
  void DoBeforeAssign() override;
  void DoAfterAssign() override;
  void DoAssign(TQvxObject* ASource) override;
  void _Destroy() override;
  // Refused while all properties are read-only, with the material named.
  bool DoAllowModification(std::string& AErrorText) override;

  // Base: the identification must not be blank.
  virtual bool _Validate(const TValidateEventFunc& AValidateEventFunc, bool& AContinueValidating);
  // Base: identification := "<NoName>" (translated).
  virtual void InitializeMaterialProps();
  // Base: "Comments" published.
  virtual void DoUpdateParameters(TMatPropKind ATriggeringParameter);
  virtual void PreprocessLoadValue(TMatPropKind AMatPropKind, double& AValue) {}

  // Helpers of the sets' update steps; a kind the material lacks is passed over.
  // The property of the kind's name as a T; none.
  template <class T>
  T* propertyOf(TMatPropKind AKind) {
    return dynamic_cast<T*>(GetIntrinsicPropertyOfKind(AKind));
  }
  // The property of a kind the class does not declare: none here (a soil set
  // asks its strategy; a class with names of its own answers for them).
  virtual TQvxIntrinsicProperty* undeclaredPropertyOfKind(TMatPropKind AKind) { return nullptr; }
  // A presentation value written while the material is made (no undo step).
  void initialValue(TMatPropKind AKind, double AValue);
  void setEditable(TMatPropKind AKind, bool AValue);
  void setVisible(TMatPropKind AKind, bool AValue);

  // Takes the parameter over; declares its property (TIPMatParameter, advanced,
  // captioned by the kind) when the class has none of that name yet.
  TMatParameter* AddParameter(QvxPtr<TMatParameter> AParameter);
  // A new parameter of the class (TMatParameter by default), added.
  TMatParameter* AddNewParameter(TMatPropKind AParType, std::int32_t AIndexInArray, bool AEditable = true,
                                 bool AVisible = true, std::int32_t AIndexer = kNoIndexer,
                                 const TMatParameterClass* AClass = nullptr);
  static void AddDeclaration(TQvxIntrinsicPropertyDeclarationList* AList, TMatPropKind AMatPropKind,
                             const TQvxIntrinsicPropertyClass* AIntrinsicPropertyClass,
                             TQvxIntrinsicPropertyConfig AConfig);
  static void AddDeclaration(TQvxIntrinsicPropertyDeclarationList* AList, TMatPropKind AMatPropKind,
                             const TQvxIntrinsicPropertyClass* AIntrinsicPropertyClass,
                             const std::vector<std::string>& AEnumerationStrings, TQvxIntrinsicPropertyConfig AConfig);
  static void AddDeclaration(TQvxIntrinsicPropertyDeclarationList* AList, TMatPropKind AMatPropKind,
                             const TQvxIntrinsicPropertyClass* AIntrinsicPropertyClass,
                             const std::vector<std::string>& AEnumerationStrings,
                             const std::vector<std::string>& AEnumerationStringsVisualOrder,
                             TQvxIntrinsicPropertyConfig AConfig);

  std::string FNameOfMaterial;

private:
  friend class TMatParameter;
  friend class TIPMatParameter;

  // The property of that name when it has been made; else none.
  TQvxIntrinsicProperty* existingPropertyByName(const std::string& AName) const;
  // The property of one of the material's parameters when it has been made; else none.
  TQvxIntrinsicProperty* existingPropertyOfParameter(const TMatParameter& AParameter) const;
  // The position of the declaration of the parameter's property; -1 when none.
  int declarationIndexOfParameter(const TMatParameter& AParameter) const;
  bool isParameterDeclaration(const TQvxIntrinsicPropertyDeclaration* ADeclaration) const;
  void assignFrom(TQvxObject* ASource);

  // The parameters in list order; the first FOwnedParameters.size() are the
  // material's own (in the same order), the rest attached.
  std::vector<TMatParameter*> FMaterialParameters;
  // The kind of each parameter of FMaterialParameters, in the same order (the kind of a parameter never changes).
  std::vector<TMatPropKind> FParameterKinds;
  // The position in FParameterKinds of each kind's first parameter, kept from
  // the end of the construction on (lookups change nothing, so that readers on
  // several threads may share a material): kFirstPositionNone for a kind the
  // material lacks, kFirstPositionFar for one that lies beyond (searched).
  static constexpr std::uint8_t kFirstPositionNone = 255;
  static constexpr std::uint8_t kFirstPositionFar = 254;
  std::array<std::uint8_t, EnumCount<TMatPropKind>()> FFirstPositions{};
  std::uint32_t FParameterListVersion = 1;
  bool FFirstPositionsValid = false;
  void keepFirstPositions();
  // The position of the first parameter of the kind; FParameterKinds.size() when none.
  std::size_t firstPositionOf(TMatPropKind AKind) const;
  std::vector<QvxPtr<TMatParameter>> FOwnedParameters;
  const TSystemOfUnits* FPresentationSystemOfUnits = nullptr;
  double FProjectWaterWeight = 0.0;
  bool FReadOnly = false;
  bool FAllPropertiesReadOnly = false;
  TNotifyEvent FOnMaterialPropertyChanged;
  std::unique_ptr<TObservable> FBeginUpdateObservable;
  std::unique_ptr<TObservable> FEndUpdateObservable;
  std::unique_ptr<TObservable> FPropertyUnitObservable;
  std::int32_t FMatIndex = 0;
  bool FSuspendUpdatingParameters = false;
};

// The abstract base of the soil set.
class TMatSoil_Virtual : public TQvxMaterial {
  QVX_METACLASS(TMatSoil_Virtual, TQvxMaterial)

public:
  // The default K0 of the soil's model (EAbstractError here; the soil set computes it).
  virtual double CalcDefaultK0();
};

// ---------------------------------------------------------------------------
// Routines

// Exception "Property %s has no description in ParameterInfoArray
// (MaterialsTypes)" for a kind whose description is empty.
void CheckParameterDescription(TMatPropKind AMatPropKind);
void AddMaterialIntrinsicPropertyDeclaration(TQvxIntrinsicPropertyDeclarationList* AList, TMatPropKind AMatPropKind,
                                             const TQvxIntrinsicPropertyClass* AIntrinsicPropertyClass,
                                             TQvxIntrinsicPropertyConfig AConfig);
void AddMaterialEnumerationIntrinsicPropertyDeclaration(TQvxIntrinsicPropertyDeclarationList* AList,
                                                        TMatPropKind AMatPropKind,
                                                        const TQvxIntrinsicPropertyClass* AIntrinsicPropertyClass,
                                                        const std::vector<std::string>& AEnumerationStrings,
                                                        const std::vector<std::string>& AEnumerationStringsVisualOrder,
                                                        TQvxIntrinsicPropertyConfig AConfig);

// The step every check takes: with ACondition and AContinueValidating, the
// function (when given) hears of the finding and decides whether validation goes
// on; AResult stays true only for a warning after which validation goes on.
void ReportValidationIssue(bool ACondition, TValidateEventType AEventType, const std::string& AEventString,
                           const TValidateEventFunc& AValidateEventFunc, TMatPropKind AEventParameter,
                           bool& AContinueValidating, bool& AResult, std::int32_t AIndexer = kNoIndexer,
                           const std::string& AAdditionalMessage = {});

// Runs AWork inside an undo snapshot of AObject's manager when the manager keeps
// undo stacks and none is open: a change of the choices an enumeration offers
// needs one, also while the object is locked (assignment) and so opens none of
// its own. An empty snapshot is dropped again.
void WithChoicesSnapshot(TQvxObject& AObject, const std::function<void()>& AWork);

// True when the material holds a ppUser parameter (a user-defined soil model).
bool HasUserDefinedParameters(const TQvxMaterial* AMaterial);

}  // namespace qvx
