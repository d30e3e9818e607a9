// The values converter over real structural materials and soils: a structure
// converts to the values that differ from a new one of its class and type,
// its type first; carrying one material's values onto another (intersection)
// records what it changed, and changes the other only when allowed; the
// construction parameters hold frozen copies in the converter's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "materials/framework/commands/MaterialXValuesConverter.h"
#include "materials/framework/config/MaterialXIPDependencyEvaluator.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "objects/QvxObjectManager.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace values_converter_structures_test {

using C = TMaterialXValuesConverter;
using T = TMaterialXTools;
using TNames = std::vector<std::string>;

struct ConverterStructures : testing::Test {
  test::ScopedStructuralMaterialsX Structures;
  TSystemOfUnits Units;
  TSystemOfUnitsQueryFunctionRegistration Registration{[this](TObject*) { return &Units; },
                                                       TSystemOfUnitsQueryFunctionRegistration::TPriority::Highest};
  ConverterStructures() { TMaterialXIPDependencyEvaluator::ClearCaches(); }
  ~ConverterStructures() override { TMaterialXIPDependencyEvaluator::ClearCaches(); }
};

TNames NamesOf(const TMaterialXValues& AValues) {
  TNames names;
  for (int i = 0; i < AValues.ParameterValuePairList().Count(); ++i)
    names.push_back(AValues.ParameterValuePairList().Items(i).Key);
  return names;
}

std::string Joined(const TNames& ANames) {
  std::string text;
  for (const std::string& name : ANames) text += name + " ";
  return text;
}

std::ptrdiff_t PositionOf(const TNames& ANames, const std::string& AName) {
  return std::find(ANames.begin(), ANames.end(), AName) - ANames.begin();
}

QvxPtr<TQvxMaterialX> Answering(QvxPtr<TQvxMaterialX> AMaterial, std::int64_t ANumber = 1) {
  AMaterial->SetPropertyQueryFunc(test::ProjectQuery(ANumber));
  return AMaterial;
}

TEST_F(ConverterStructures, StructuresConvertToTheirTypeFirstThenTheirTypedValues) {
  struct TCase {
    QvxPtr<TQvxMaterialX> Material;
    TNames Expected;
  };
  TCase cases[] = {
      {Answering(test::MakeRectangularBeamX(mxsmtElastoplastic)),
       {"MaterialType", "PredefinedCrossSectionType", "YieldStress", "E", "Identification"}},
      {Answering(test::MakeAnchorX(mxsmtElastoplastic)),
       {"MaterialType", "EA", "FMaxComp", "FMaxTens", "Identification"}},
      {Answering(test::MakeNEpsGeogridX()), {"MaterialType", "N1eps1", "Identification"}},
  };
  for (TCase& c : cases) {
    const TNames names = NamesOf(*C::ConvertMaterial(c.Material.get()));
    EXPECT_EQ(names, c.Expected) << Joined(names);
    EXPECT_EQ(C::SnapshotNamesOf(c.Material.get()), names);
  }
  // An isotropic 3D plate: the modulus typed is kept as the shear modulus it sets (E_1 follows from it once
  // applied), then the thickness; the stiffnesses derived from them are equal once they are applied.
  QvxPtr<TQvxMaterialX> plate =
      Answering(test::MakeStructuralMaterialX(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic));
  T::SetUserPropertyValueFrom(plate.get(), "E1", 3.0e7);
  T::SetUserPropertyValueFrom(plate.get(), "d", 0.3);
  const TNames names = NamesOf(*C::ConvertMaterial(plate.get()));
  EXPECT_EQ(names, (TNames{"MaterialType", "G12", "d", "Identification"})) << Joined(names);
  for (const char* derived : {"E1", "EA1", "EI"})
    EXPECT_EQ(PositionOf(names, derived), std::ssize(names)) << Joined(names);
}

TEST_F(ConverterStructures, EveryStructuralClassAndTypeConverts) {
  const TQvxMaterialXClass* classes[] = {
      &TQvxPlateMaterialX::StaticClassType(),        &TQvxGeogridMaterialX::StaticClassType(),
      &TQvxBeamMaterialX::StaticClassType(),         &TQvxEmbeddedBeamMaterialX::StaticClassType(),
      &TQvxCableMaterialX::StaticClassType(),        &TQvxAnchorMaterialX::StaticClassType(),
      &TQvxDiscontinuityMaterialX::StaticClassType()};
  int converted = 0;
  for (const TQvxMaterialXClass* materialClass : classes)
    for (std::size_t t = 1; t < EnumCount<TMXStructural_MaterialType>(); ++t) {
      const auto type = static_cast<TMXStructural_MaterialType>(t);
      try {
        (void)test::StructuralRootX(*materialClass, type);
      } catch (const EMaterialXRegistries&) {
        continue;  // no root of that type for the class
      }
      QvxPtr<TQvxMaterialX> material = Answering(test::MakeStructuralMaterialX(*materialClass, type));
      const TNames names = NamesOf(*C::ConvertMaterial(material.get()));
      // A new material of its class and type: only its type and identification differ from the template.
      EXPECT_EQ(names, (TNames{"MaterialType", "Identification"}))
          << materialClass->GetMaterialXTypeName() << " " << t << ": " << Joined(names);
      ++converted;
    }
  EXPECT_GE(converted, 12);
}

// A snapshot is what differs from the template of the material (a material of
// its class made without model, then given the material's root): the values of
// every soil model, the groundwater soils and every structural class and type,
// typed and default, against a template made so.
TEST_F(ConverterStructures, ASnapshotIsWhatDiffersFromTheMaterialsTemplate) {
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  std::vector<QvxPtr<TQvxMaterialX>> materials;
  for (TMXSoil_MaterialModel model : test::AllSoilModelsX()) {
    materials.push_back(Answering(test::MakeSoilMaterialX(model)));
    materials.push_back(Answering(test::ExampleSoilX(model, model == mxsmmMohrCoulomb ? &manager : nullptr)));
  }
  for (const test::TGroundwaterSoilX& soil : test::GroundwaterSoilsX())
    materials.push_back(Answering(test::MakeGroundwaterSoilX(soil)));
  materials.push_back(Answering(test::MakeRectangularBeamX(mxsmtElastoplastic)));
  materials.push_back(Answering(test::MakeAnchorX(mxsmtElastoplastic)));
  materials.push_back(Answering(test::MakeCirclePileX(mxsmtElastic)));
  materials.push_back(Answering(test::MakeNEpsGeogridX()));
  const TQvxMaterialXClass* classes[] = {
      &TQvxPlateMaterialX::StaticClassType(),        &TQvxGeogridMaterialX::StaticClassType(),
      &TQvxBeamMaterialX::StaticClassType(),         &TQvxEmbeddedBeamMaterialX::StaticClassType(),
      &TQvxCableMaterialX::StaticClassType(),        &TQvxAnchorMaterialX::StaticClassType(),
      &TQvxDiscontinuityMaterialX::StaticClassType()};
  for (const TQvxMaterialXClass* materialClass : classes)
    for (std::size_t t = 1; t < EnumCount<TMXStructural_MaterialType>(); ++t) {
      const auto type = static_cast<TMXStructural_MaterialType>(t);
      try {
        (void)test::StructuralRootX(*materialClass, type);
      } catch (const EMaterialXRegistries&) {
        continue;
      }
      materials.push_back(Answering(test::MakeStructuralMaterialX(*materialClass, type)));
    }
  for (const QvxPtr<TQvxMaterialX>& material : materials) {
    QvxPtr<TQvxMaterialX> templ = TMaterialXFactory::CreateTemplateMaterialX(nullptr, "", material.get());
    const std::unique_ptr<TMaterialXValues> expected = C::IntersectMaterials(material.get(), templ.get(), true);
    const std::unique_ptr<TMaterialXValues> snapshot = C::ConvertMaterial(material.get());
    const std::string what = material->GetMaterialXTypeName() + " " + material->RootAPGClass()->ClassName();
    EXPECT_EQ(NamesOf(*snapshot), NamesOf(*expected)) << what;
    EXPECT_EQ(snapshot->Compare(*expected)->ParameterValuePairList().Count(), 0) << what;
    EXPECT_EQ(expected->Compare(*snapshot)->ParameterValuePairList().Count(), 0) << what;
  }
  EXPECT_GE(materials.size(), 60u);
}

TEST_F(ConverterStructures, ASoilCarriedOntoAnotherModelRecordsWhatChanged) {
  QvxPtr<TQvxMaterialX> hardening = Answering(test::HardeningSoilX());
  QvxPtr<TQvxMaterialX> other = Answering(test::MakeSoilMaterialX(mxsmmMohrCoulomb), 2);
  const TNames expected = {"SoilModel", "phi", "EOedRef", "E50Ref", "Identification"};
  EXPECT_EQ(NamesOf(*C::IntersectMaterials(hardening.get(), other.get(), false)), expected);
  // Not allowed to change it: the other soil is as it was.
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(other.get(), "SoilModel"), mxsmmMohrCoulomb);
  EXPECT_EQ(NamesOf(*C::IntersectMaterials(hardening.get(), other.get(), true)), expected);
  EXPECT_EQ(T::GetInternalEnumValueFrom<TMXSoil_MaterialModel>(other.get(), "SoilModel"), mxsmmHardeningSoil);
  EXPECT_DOUBLE_EQ(T::GetUserPropertyValueFrom(other.get(), "E50Ref"), 40000.0);
  // Carried once, nothing is left to carry.
  EXPECT_EQ(NamesOf(*C::IntersectMaterials(hardening.get(), other.get(), true)), TNames{});
}

TEST_F(ConverterStructures, ConstructionParametersOfASoilHoldFrozenCopiesInConverterOrder) {
  // The names source the structural groups' start-up installs.
  InstallMaterialXConstructionParameterSources(true);
  QvxPtr<TQvxMaterialX> soil = Answering(test::HardeningSoilX());
  const TNames order = C::SnapshotNamesOf(soil.get());
  QvxPtr<TQvxMaterialConstructionParameters> parameters = TQvxMaterialConstructionParameters::CreateFrom(soil.get());
  InstallMaterialXConstructionParameterSources(false);
  const int declared = parameters->IntrinsicPropertyDeclarations()->Count();
  TNames names;
  for (int i = declared; i < parameters->GetIntrinsicPropertiesCount(); ++i)
    names.push_back(parameters->GetIntrinsicProperty(i)->Name());
  EXPECT_EQ(names, order);
  auto* e50 = dynamic_cast<TIPDouble*>(parameters->GetIntrinsicPropertyByName("E50Ref"));
  ASSERT_NE(e50, nullptr);
  T::SetUserPropertyValueFrom(soil.get(), "E50Ref", 55000.0);
  EXPECT_DOUBLE_EQ(e50->GetValue(), 40000.0);
}

}  // namespace values_converter_structures_test
}  // namespace qvx
