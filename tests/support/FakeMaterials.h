// Stand-ins for the material sets the data model refers to: a name, a colour,
// a material class (by default the soil class of each kind) and parameter
// values by name; and owning lists of them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/datamodel/Materials.h"

namespace qvx::test {

// Class references of the material classes the lookups select by, with the
// parents the material subsystems give them.
struct TFakeMaterialClasses {
  ClassInfo MatBase{"TQvxMaterial", nullptr};
  ClassInfo MatSoil{"TMatSoil", &MatBase};
  ClassInfo MatBeam{"TMatBeam", &MatBase};
  ClassInfo MatPlate3D{"TMatPlate3D", &MatBase};
  ClassInfo MatPlate2D{"TMatPlate2D", &MatBase};
  ClassInfo MatGeoGrid{"TMatGeoGrid", &MatBase};
  ClassInfo MatSpring{"TMatSpring", &MatBase};
  ClassInfo MatAnchor{"TMatAnchor", &MatBase};
  ClassInfo MatAnchor2D{"TMatAnchor2D", &MatAnchor};
  ClassInfo MatEmbeddedPile{"TMatEmbeddedPile", &MatBase};
  ClassInfo MatEmbeddedPile2D{"TMatEmbeddedPile2D", &MatEmbeddedPile};
  ClassInfo MaterialXBase{"TQvxMaterialX", nullptr};
  ClassInfo SoilMaterialX{"TQvxSoilMaterialX", &MaterialXBase};
  ClassInfo BeamMaterialX{"TQvxBeamMaterialX", &MaterialXBase};
  ClassInfo GeogridMaterialX{"TQvxGeogridMaterialX", &MaterialXBase};
  ClassInfo PlateMaterialX{"TQvxPlateMaterialX", &MaterialXBase};
  ClassInfo DiscontinuityMaterialX{"TQvxDiscontinuityMaterialX", &MaterialXBase};
  ClassInfo EmbeddedBeamMaterialX{"TQvxEmbeddedBeamMaterialX", &MaterialXBase};
  ClassInfo AnchorMaterialX{"TQvxAnchorMaterialX", &MaterialXBase};
  ClassInfo CableMaterialX{"TQvxCableMaterialX", &MaterialXBase};
  ClassInfo MatGroundAnchor{"TMatGroundAnchor", &MatBase};
};

inline const TFakeMaterialClasses& FakeMaterialClasses() {
  static const TFakeMaterialClasses classes;
  return classes;
}

// Values by name, set with Set.
class TFakeValues {
public:
  void Set(std::string AName, double AValue) { FValues[std::move(AName)] = AValue; }
  std::optional<double> Find(std::string_view AName) const {
    const auto it = FValues.find(std::string(AName));
    return it == FValues.end() ? std::nullopt : std::optional<double>(it->second);
  }

private:
  std::map<std::string, double> FValues;
};

// The user-defined soil model a fake material reports: none until a model name is set.
struct TFakeUserModel {
  std::string DLLName;
  std::string ModelName;
  // What the library declares for the model (0: it does not know the model).
  std::int32_t DeclaredCount = 0;
  // Name and unit per state parameter; missing entries are unnamed.
  std::vector<std::pair<std::string, std::string>> Parameters;
};

template <class TMaterialBase>
class TFakeUserModelOf : public TMaterialBase {
public:
  TFakeUserModel UserModel;

  std::string UserDLLName() const override { return UserModel.DLLName; }
  std::string UserModelName() const override { return UserModel.ModelName; }
  std::int32_t UserModelStateParameterCount() const override { return UserModel.DeclaredCount; }
  void GetUserStateParameterNameAndUnit(std::int32_t AIndex, std::string& AName, std::string& AUnit) const override {
    const bool named = AIndex >= 0 && static_cast<std::size_t>(AIndex) < UserModel.Parameters.size();
    AName = named ? UserModel.Parameters[static_cast<std::size_t>(AIndex)].first : std::string();
    AUnit = named ? UserModel.Parameters[static_cast<std::size_t>(AIndex)].second : std::string();
  }
};

class TFakeMaterial : public TFakeUserModelOf<TQvxMaterial_Virtual>, public TFakeValues {
public:
  TFakeMaterial(std::string AName, std::int32_t AColor, const ClassInfo* AClass = nullptr)
      : FName(std::move(AName)), FColor(AColor), FClass(AClass ? AClass : &FakeMaterialClasses().MatSoil) {}
  std::string Name() const override { return FName; }
  std::string GetMaterialTypeName() const override { return "Soil and interfaces"; }
  std::int32_t GetColor() const override { return FColor; }
  const ClassInfo& MaterialClass() const override { return *FClass; }
  std::optional<double> GetParameterValue(std::string_view AKind) const override { return Find(AKind); }

private:
  std::string FName;
  std::int32_t FColor;
  const ClassInfo* FClass;
};

class TFakeMaterialX : public TFakeUserModelOf<TQvxMaterialX_Virtual>, public TFakeValues {
public:
  TFakeMaterialX(std::string AName, std::int32_t AColor, const ClassInfo* AClass = nullptr)
      : FName(std::move(AName)), FColor(AColor), FClass(AClass ? AClass : &FakeMaterialClasses().SoilMaterialX) {}
  std::string Name() const override { return FName; }
  std::string GetMaterialXTypeName() const override { return "Soil"; }
  std::int32_t GetColor() const override { return FColor; }
  const ClassInfo& MaterialClass() const override { return *FClass; }
  std::optional<double> GetPropertyValue(std::string_view AName, const TSystemOfUnits*) const override {
    return Find(AName);
  }

private:
  std::string FName;
  std::int32_t FColor;
  const ClassInfo* FClass;
};

// Owning lists with a shorthand for adding a material of a name, colour and class.
class TFakeMaterialList : public TOwningMaterialList {
public:
  TFakeMaterial* Add(std::string AName, std::int32_t AColor, const ClassInfo* AClass = nullptr) {
    return static_cast<TFakeMaterial*>(
        TOwningMaterialList::Add(std::make_unique<TFakeMaterial>(std::move(AName), AColor, AClass)));
  }
};

class TFakeMaterialXList : public TOwningMaterialXList {
public:
  TFakeMaterialX* Add(std::string AName, std::int32_t AColor, const ClassInfo* AClass = nullptr) {
    return static_cast<TFakeMaterialX*>(
        TOwningMaterialXList::Add(std::make_unique<TFakeMaterialX>(std::move(AName), AColor, AClass)));
  }
};

// Puts makers of the stub materials in place for its lifetime: one fake
// material of each class the stub model's elements use, the soil linear
// elastic (soil model 1) and the framework discontinuity Mohr-Coulomb (2).
class ScopedStubMaterials {
public:
  ScopedStubMaterials() {
    FPrevious = SetStubMaterialFactories(
        {[] {
           const TFakeMaterialClasses& c = FakeMaterialClasses();
           auto list = std::make_unique<TFakeMaterialList>();
           list->Add("StubSoil", 0, &c.MatSoil)->Set("ppSoilModel", 1);
           for (const ClassInfo* k : {&c.MatPlate3D, &c.MatPlate2D, &c.MatBeam, &c.MatGeoGrid, &c.MatSpring,
                                      &c.MatEmbeddedPile, &c.MatAnchor, &c.MatGroundAnchor, &c.MatEmbeddedPile2D})
             list->Add(k->ClassName(), 0, k);
           return std::unique_ptr<TQvxMaterialList_Virtual>(std::move(list));
         },
         [] {
           const TFakeMaterialClasses& c = FakeMaterialClasses();
           auto list = std::make_unique<TFakeMaterialXList>();
           list->Add("StubResultDataSoilMX", 0, &c.SoilMaterialX)->Set("SoilModel", 1);
           list->Add("StubResultDataAnchorMX", 0, &c.AnchorMaterialX);
           list->Add("StubResultDataBeamMX", 0, &c.BeamMaterialX);
           list->Add("StubResultDataEmbeddedBeamMX", 0, &c.EmbeddedBeamMaterialX);
           list->Add("StubResultDataCableMX", 0, &c.CableMaterialX);
           list->Add("StubResultDataGeogridMX", 0, &c.GeogridMaterialX);
           list->Add("StubResultDataPlateMX", 0, &c.PlateMaterialX);
           list->Add("StubResultDataDiscontinuityMX", 0, &c.DiscontinuityMaterialX)->Set("SoilModel", 2);
           return std::unique_ptr<TQvxMaterialXList_Virtual>(std::move(list));
         }});
  }
  ~ScopedStubMaterials() { SetStubMaterialFactories(std::move(FPrevious)); }
  ScopedStubMaterials(const ScopedStubMaterials&) = delete;
  ScopedStubMaterials& operator=(const ScopedStubMaterials&) = delete;

private:
  TStubMaterialFactories FPrevious;
};

}  // namespace qvx::test
