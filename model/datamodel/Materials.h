// The material sets the data model refers to, as far as it uses them. Their
// classes belong to the material subsystems: the classic material sets and the
// materials of the material-model framework. The data model, its clusters and
// its soil elements know them only through these interfaces; the material
// subsystems derive their classes from them and put factories of their lists
// in place (SetMaterialListFactories).
//
// Materials are compared by identity only. A material tells its class (TMatSoil,
// TMatBeam, TQvxSoilMaterialX, ...) through a class reference, so that the
// lookups can number the materials of one class; classes are matched by name
// along the parent chain, since class names are unique in the program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/QvxPoint.h"
#include "runtime/ClassInfo.h"
#include "runtime/Lists.h"

namespace qvx {

class TGenInfo;
struct TMaterialProperties;
struct TRoundedCylinder;
struct TTensor;

class TQvxObjectManager;
class TSystemOfUnits;

// What a soil material tells of the user-defined soil model (a model in a
// user library) it uses; the defaults answer for every other material.
class TUserSoilModelInfo {
public:
  virtual ~TUserSoilModelInfo() = default;

  // The library's and the model's name; both empty for a material of another model.
  virtual std::string UserDLLName() const { return {}; }
  virtual std::string UserModelName() const { return {}; }
  // How many state parameters the library declares for the model; 0 when the
  // library does not know the model.
  virtual std::int32_t UserModelStateParameterCount() const { return 0; }
  // The name and the unit of the model's state parameter AIndex (0-based);
  // empty when the model does not name it.
  virtual void GetUserStateParameterNameAndUnit(std::int32_t AIndex, std::string& AName, std::string& AUnit) const {
    (void)AIndex;
    AName.clear();
    AUnit.clear();
  }
};

// A classic material set, held by a cluster.
class TQvxMaterial_Virtual : public TUserSoilModelInfo {
public:
  ~TQvxMaterial_Virtual() override = default;

  virtual std::string Name() const = 0;
  // The name the user gave the material ("Sand"), which tables and the model's
  // description show; the object name where it has none.
  virtual std::string Identification() const { return Name(); }
  // The text that names the material's kind.
  virtual std::string GetMaterialTypeName() const = 0;
  // The display colour (red in the lowest byte).
  virtual std::int32_t GetColor() const = 0;
  // The material's class (TMatSoil, TMatBeam, TMatAnchor2D, ...).
  virtual const ClassInfo& MaterialClass() const = 0;
  // The value of a parameter named by its kind ("ppPhi", "ppSoilModel",
  // "ppDrainage", ...), in the material's units; empty when the material has no
  // such parameter.
  virtual std::optional<double> GetParameterValue(std::string_view AKind) const = 0;
};

// A list of classic material sets; positions are 0-based.
class TQvxMaterialList_Virtual {
public:
  virtual ~TQvxMaterialList_Virtual() = default;

  virtual std::int32_t Count() const = 0;
  virtual TQvxMaterial_Virtual* GetMaterial(std::int32_t AIndex) const = 0;
  virtual void SetName(const std::string& AName) = 0;
};

// A material of the material-model framework, held by a cluster.
class TQvxMaterialX_Virtual : public TUserSoilModelInfo {
public:
  ~TQvxMaterialX_Virtual() override = default;

  virtual std::string Name() const = 0;
  // The name the user gave the material ("Sand"); the object name where it has none.
  virtual std::string Identification() const { return Name(); }
  // The text that names the material's kind.
  virtual std::string GetMaterialXTypeName() const = 0;
  // The display colour (red in the lowest byte).
  virtual std::int32_t GetColor() const = 0;
  // The material's class (TQvxSoilMaterialX, TQvxPlateMaterialX, ...).
  virtual const ClassInfo& MaterialClass() const = 0;
  // The value of a derived property by name ("phi", "nInit", "SoilModel",
  // "DrainageType", ...) in the presentation units of ASystemOfUnits (numbers
  // as they are without one); empty when the material has no such property or
  // it cannot be read as a number.
  virtual std::optional<double> GetPropertyValue(std::string_view AName,
                                                 const TSystemOfUnits* ASystemOfUnits) const = 0;
  // Runs AReads, which reads many of the material's values by name: a material
  // whose lookups by name walk its tree finds each name through an index of
  // its tree made once for the run.
  virtual void ReadPropertyValues(const std::function<void()>& AReads) const { AReads(); }
};

// The value of a property of the project's general information that a
// framework material asks for by a name of its own; NaN when there is none.
using TIPDoubleValueGetter = std::function<double(const std::string& AIntPropName)>;

// A list of framework materials; positions are 0-based.
class TQvxMaterialXList_Virtual {
public:
  virtual ~TQvxMaterialXList_Virtual() = default;

  virtual std::int32_t Count() const = 0;
  virtual TQvxMaterialX_Virtual* GetMaterialX(std::int32_t AIndex) const = 0;
  virtual void SetName(const std::string& AName) = 0;

  // Where the list's materials ask for values of the general information (the
  // data model that owns the list binds it; empty until then).
  const TIPDoubleValueGetter& OnGetMXPropertyValue() const { return FOnGetMXPropertyValue; }
  void SetOnGetMXPropertyValue(TIPDoubleValueGetter AValue) { FOnGetMXPropertyValue = std::move(AValue); }

private:
  TIPDoubleValueGetter FOnGetMXPropertyValue;
};

// Owning lists of materials in the order they are added: what a data model
// holds until a material subsystem puts its own lists in place.
template <class TBase, class TItem>
class TOwningMaterialListOf : public TBase {
public:
  TItem* Add(std::unique_ptr<TItem> AMaterial) {
    FItems.push_back(std::move(AMaterial));
    return FItems.back().get();
  }
  std::int32_t Count() const override { return static_cast<std::int32_t>(FItems.size()); }
  void SetName(const std::string& AName) override { FName = AName; }
  const std::string& Name() const { return FName; }

protected:
  // EArgumentOutOfRangeException outside 0 .. Count - 1.
  TItem* At(std::int32_t AIndex) const {
    if (AIndex < 0 || AIndex >= Count()) lists_detail::RaiseArgumentOutOfRange();
    return FItems[static_cast<std::size_t>(AIndex)].get();
  }

private:
  std::string FName;
  std::vector<std::unique_ptr<TItem>> FItems;
};

class TOwningMaterialList : public TOwningMaterialListOf<TQvxMaterialList_Virtual, TQvxMaterial_Virtual> {
public:
  TQvxMaterial_Virtual* GetMaterial(std::int32_t AIndex) const override { return At(AIndex); }
};

class TOwningMaterialXList : public TOwningMaterialListOf<TQvxMaterialXList_Virtual, TQvxMaterialX_Virtual> {
public:
  TQvxMaterialX_Virtual* GetMaterialX(std::int32_t AIndex) const override { return At(AIndex); }
};

// Makers of the material lists of a new data model, given its object manager.
struct TMaterialListFactories {
  std::function<std::unique_ptr<TQvxMaterialList_Virtual>(TQvxObjectManager*)> Classic;
  std::function<std::unique_ptr<TQvxMaterialXList_Virtual>(TQvxObjectManager*)> Framework;
};

// Puts factories in place (an empty one restores the owning lists above); the previous ones.
TMaterialListFactories SetMaterialListFactories(TMaterialListFactories AFactories);
std::unique_ptr<TQvxMaterialList_Virtual> CreateMaterialList(TQvxObjectManager* AObjectManager);
std::unique_ptr<TQvxMaterialXList_Virtual> CreateMaterialXList(TQvxObjectManager* AObjectManager);

// Makers of the materials of the stub model on which the result subsystem
// probes which results a project offers: a list holding one material of each
// kind the stub's elements use (each the first of its kind, so number 1). The
// classic list holds a linear elastic soil, a 3D plate, a 2D plate, a beam, a
// geogrid, a spring, an embedded pile, an anchor, a ground anchor and a 2D
// embedded pile; the framework list a linear elastic soil, an anchor, a beam,
// an embedded beam, a cable, a geogrid and a plate (all elastic) and a
// Mohr-Coulomb discontinuity. The material subsystems put their makers in
// place; without one the list is empty.
struct TStubMaterialFactories {
  std::function<std::unique_ptr<TQvxMaterialList_Virtual>()> Classic;
  std::function<std::unique_ptr<TQvxMaterialXList_Virtual>()> Framework;
};

// Puts makers in place (empty ones: none); the previous ones.
TStubMaterialFactories SetStubMaterialFactories(TStubMaterialFactories AFactories);
// The stub materials; an empty list without a maker.
std::unique_ptr<TQvxMaterialList_Virtual> CreateStubMaterialList();
std::unique_ptr<TQvxMaterialXList_Virtual> CreateStubMaterialXList();

// The six stress components of one point.
struct TStressRec {
  double Sxx = 0.0;
  double Syy = 0.0;
  double Szz = 0.0;
  double Sxy = 0.0;
  double Syz = 0.0;
  double Szx = 0.0;

  void Clear() { *this = TStressRec{}; }
  void Multiply(double AFactor) {
    Sxx *= AFactor;
    Syy *= AFactor;
    Szz *= AFactor;
    Sxy *= AFactor;
    Syz *= AFactor;
    Szx *= AFactor;
  }
  // Scales the values into another unit.
  void ConvertResultValues(double AFactor) { Multiply(AFactor); }
  // Adds AWeight times AOther, component by component.
  void WeightAdd(double AWeight, const TStressRec& AOther) {
    Sxx += AWeight * AOther.Sxx;
    Syy += AWeight * AOther.Syy;
    Szz += AWeight * AOther.Szz;
    Sxy += AWeight * AOther.Sxy;
    Syz += AWeight * AOther.Syz;
    Szx += AWeight * AOther.Szx;
  }

  // Ascending principal stresses, on the eigen solver of the strains.
  void DeterminePrincipalStresses(double& AEigenValue1, double& AEigenValue2, double& AEigenValue3) const;
  // Unit principal directions of the smallest, middle and largest principal stress.
  void DeterminePrincipalDirections(TQvxPointRec& AEigenVector1, TQvxPointRec& AEigenVector2,
                                    TQvxPointRec& AEigenVector3) const;

  // The three principal directions, of σ1, σ2 and σ3 in turn.
  TTensor Tensor() const;

  // --- stress measures (StressMeasures.cpp) ---------------------------------------------

  // Principal stresses by the same solver as DeterminePrincipalStresses, ordered
  // σ1 <= σ2 <= σ3; a nearly isotropic or zero state gives the normal components
  // in x, y, z order.
  double Sigma1() const;
  double Sigma2() const;
  double Sigma3() const;
  // p = (Sxx + Syy + Szz) / 3, 0 when |p| < 1e-10.
  double GetMeanEffectiveStress() const;
  // q = sqrt(½ [(Sxx−Syy)² + (Syy−Szz)² + (Szz−Sxx)² + 6 (Sxy² + Syz² + Szx²)]).
  double GetDeviatoricStress() const;
  // sqrt(½ [(Sxx−Syy)² + (Syy−Szz)² + (Szz−Sxx)² + 6 (Sxy² + Syz² + Szx²)]), as q.
  double VerticalShearStress() const;
  // The principal angle in the x-y plane (radians, in (−π/2, π/2]): 0 when Sxx
  // and Syy are equal; ½ arctan(2 Sxy / (Syy − Sxx)), turned by π/2 when Syy > Sxx.
  double GetSigmaAngle2D() const;
  // The angle (0..π) between the x axis and the direction of σ2 laid into the
  // x-z plane; 0 when that direction is (nearly) vertical.
  double GetSigmaRotation() const;
  // Half the largest difference of two principal stresses.
  double MobilizedShearStrength() const;
  double GetSigmaESum2() const;
  double GetSigmaTMin2() const;
  double GetSigmaTSum2(double APActive) const;
  // The mobilised friction angle (radians): 0 without material or when
  // |σ1 + σ3| <= 1e-10, NaN beyond failure.
  double GetMobilizedPhi(const TMaterialProperties& AMaterialProperties) const;
  // The shear strength at the point: 0 without material, NaN for a user-defined
  // soil model, +Infinity inside an elastic zone, the Hoek-Brown strength for
  // such materials, else Mohr-Coulomb with strength reduction by ΣMsf.
  double GetTauMax(const TMaterialProperties& AMaterialProperties, double ASumMSF, double AYValue,
                   const TQvxPointRec& ACoordinate, std::span<const TRoundedCylinder> AElasticZones) const;
  // Mobilised shear over shear strength, at most 1 (1 when the strength is not positive).
  double GetRelativeShearStress(const TMaterialProperties& AMaterialProperties, double AMSF, double AYValue,
                                const TQvxPointRec& ACoordinate, std::span<const TRoundedCylinder> AElasticZones) const;
  // The isotropic stress of the cap or critical-state surface through this
  // state; 0 when the material has none.
  double GetEquivalentIsotropicStress(const TMaterialProperties& AMaterialProperties, double ACRef,
                                      const TGenInfo* AGenInfo) const;
  // Preconsolidation over equivalent isotropic stress, capped at 1000.
  double GetIsotropicOCR(const TMaterialProperties& AMaterialProperties, double ACRef,
                         double AIsotropicPreconsolidationStress, const TGenInfo* AGenInfo) const;

  // The normal stress on a plane of unit normal ANormal: n·σ·n = nx²·Sxx + ny²·Syy
  // + nz²·Szz + 2·nx·ny·Sxy + 2·ny·nz·Syz + 2·nz·nx·Szx.
  double CalculateEffectiveNormalStress(const TQvxPointRec& ANormal) const {
    const double nx = ANormal.X, ny = ANormal.Y, nz = ANormal.Z;
    return nx * nx * Sxx + ny * ny * Syy + nz * nz * Szz + 2 * nx * ny * Sxy + 2 * ny * nz * Syz + 2 * nz * nx * Szx;
  }

  friend bool operator==(const TStressRec&, const TStressRec&) = default;
};

}  // namespace qvx
