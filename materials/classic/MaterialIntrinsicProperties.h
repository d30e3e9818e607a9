// The property kinds and declarations of classic materials: the identification
// kind, the property that publishes one of a material's parameters, the value
// property of a parameter, and the declarations that carry the parameter kind
// (TMatPropKind) a material property stands for, so that a changed property is
// traced back to its kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "materials/classic/MatPropKinds.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPObjects.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"

namespace qvx {

class TMatParameter;
class TQvxMaterial;

// The kind of a material's identification (ppMaterialName), so that views can
// tell identifications from other texts. A class of the classic materials of its
// own, apart from the identification kind of the object model (hence its namespace).
namespace classicmat {
class TIPIdentification : public TIPText {
  QVX_METACLASS(TIPIdentification, TIPText)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MaterialIdentification"; }
};
}  // namespace classicmat

// Publishes one parameter of the owning material. The parameter is the owner's
// parameter whose description is the property's name, unless SetValue binds
// another; it is kept by address and serial number and looked up among the
// owner's parameters on every read, so a parameter that is freed reads as none.
class TIPMatParameter : public TIPQvxObject {
  QVX_METACLASS(TIPMatParameter, TIPQvxObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "MatParameter"; }

  // The parameter, or none.
  TMatParameter* GetParameter() const;
  TQvxObject* GetValue() const override;
  // Binds a parameter of the owner (none unbinds); EIntrinsicPropertyAssignError
  // for an object that is no parameter.
  void SetValue(TQvxObject* AValue) override;

  // The parameter's presentation value as a floating record; false without parameter.
  bool SaveValue(TVarRec& AVarRec) const override;
  bool LoadValue(const TVarRec& AVarRec) override;
  // 0 unless both records are floating; 1 when left < right, -1 when left > right,
  // 0 when exactly equal.
  int CompareValues(const TVarRec& ALeftValue, const TVarRec& ARightValue) const override;
  // Both have parameters whose presentation values are exactly equal.
  bool HasSameValueAs(TQvxIntrinsicProperty* AOther) const override;
  bool IsEmpty() const override { return GetParameter() == nullptr; }

protected:
  // Takes the parameter's visibility and editability as published and read-only flags.
  void ConstructProperty(TQvxObservableObject* AOwner, TQvxIntrinsicPropertyDeclaration* ADeclaration) override;
  // Copies the source parameter's property values into this one's parameter.
  void DoAssign(TQvxObject* ASource) override;

private:
  TQvxMaterial* ownerMaterial() const;

  mutable TMatParameter* FParameter = nullptr;
  mutable std::uint64_t FParameterSerial = 0;
  // False until SetValue binds a parameter: until then the name decides.
  bool FBoundExplicitly = false;
};

// The value property ("MaterialParValue") of a parameter: a double in standard
// units that lives in the parameter's value object, so that every write passes
// the kind's limits and starts the material's update cycle.
class TIPMatParameterValue : public TIPDouble {
  QVX_METACLASS(TIPMatParameterValue, TIPDouble)

public:
  double GetValue() const override;
  void SetValue(double AValue) override;
};

// A material property declared for a parameter kind.
class TMaterialIntrinsicPropertyDeclaration : public TQvxIntrinsicPropertyDeclaration {
  QVX_IP_DECLARATION(TMaterialIntrinsicPropertyDeclaration, TQvxIntrinsicPropertyDeclaration)

public:
  using TQvxIntrinsicPropertyDeclaration::TQvxIntrinsicPropertyDeclaration;
  TMaterialIntrinsicPropertyDeclaration() = default;

  TMatPropKind MatPropKind() const { return FMatPropKind; }
  void SetMatPropKind(TMatPropKind AValue) { FMatPropKind = AValue; }
  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override;

private:
  TMatPropKind FMatPropKind = ppNull;
};

// A material enumeration declared for a parameter kind.
class TMaterialEnumerationIntrinsicPropertyDeclaration : public TIPEnumerationDeclaration {
  QVX_IP_DECLARATION(TMaterialEnumerationIntrinsicPropertyDeclaration, TIPEnumerationDeclaration)

public:
  using TIPEnumerationDeclaration::TIPEnumerationDeclaration;
  TMaterialEnumerationIntrinsicPropertyDeclaration() = default;

  TMatPropKind MatPropKind() const { return FMatPropKind; }
  void SetMatPropKind(TMatPropKind AValue) { FMatPropKind = AValue; }
  void Assign(const TQvxIntrinsicPropertyDeclaration* ASourceDeclaration) override;

private:
  TMatPropKind FMatPropKind = ppNull;
};

// The kind a declaration carries; ppNull for a declaration of no material kind.
TMatPropKind MatPropKindOfDeclaration(const TQvxIntrinsicPropertyDeclaration* ADeclaration);

// The position in ADeclarations of the declaration named by the kind's
// description, as GetIndexOfDeclarationFor finds it; -1 when there is none.
// Kept per list until the list changes: the sets find their properties by kind
// without looking names up.
int DeclarationIndexOfKind(const TQvxIntrinsicPropertyDeclarationList& ADeclarations, TMatPropKind AKind);

// The property an object's list AProperties holds for declaration AIndex of
// ADeclarations; none when it has not been made (or the list is not made).
TQvxIntrinsicProperty* MadePropertyAt(const TQvxIntrinsicPropertyDeclarationList& ADeclarations,
                                      const TQvxIntrinsicPropertyList* AProperties, int AIndex);

}  // namespace qvx
