// The start's registration of every data provider and collection: which
// collection each soil model and structural type finds, what the legacy
// materials switch leaves out, and every soil collection's slots (kind and
// quantity type) against the listing transcribed from the binding tables.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/HiddenSettings.h"
#include "materials/framework/bindings/MaterialXDataProviders.h"
#include "materials/framework/classes/SoilMaterialXFactoryFunctions.h"
#include "materials/framework/classes/StructuralMaterialXFactoryFunctions.h"
#include "materials/framework/core/MaterialFrameworkInit.h"
#include "materials/framework/core/MaterialXTools.h"
#include "materials/structural/StructuralGroupsInit.h"
#include "materials/structural/providers/MaterialXDataProviderCollectionsSoil.h"
#include "materials/structural/providers/MaterialXDataProvidersSoil.h"
#include "materials/structural/providers/MaterialXDataProvidersSoilModels.h"
#include "materials/structural/providers/MaterialXDataProvidersStructural.h"
#include "objects/SystemOfUnits.h"
#include "tests/support/MaterialXBindingFixtures.h"
#include "tests/support/MessageOf.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx {
namespace {

using test::MessageOf;

// Sets the legacy materials switch for one scope and puts the former value back at its end, also
// when an exception leaves the scope. The setting is shared by the whole program, so a value left
// behind would change what later starts register.
class SoilProvidersLegacySwitch {
public:
  // The former value is read in the initializer, before the body overwrites it.
  explicit SoilProvidersLegacySwitch(bool AOn) : FBefore(GetHiddenSetting(UseLegacyMaterialsSetting)) {
    SetHiddenSetting(UseLegacyMaterialsSetting, AOn);
  }
  ~SoilProvidersLegacySwitch() { SetHiddenSetting(UseLegacyMaterialsSetting, FBefore); }

private:
  bool FBefore;
};

// The start of the program in a test: the framework's registries of before
// and no registration left behind afterwards.
void RunTheStart() {
  // Finalizing does not take back the data provider collections: the last block of the test below
  // still finds one after this function has returned. That an earlier block finds none is
  // therefore the doing of the legacy switch and not of the finalization.
  initializeStructuralGroups();
  finalizeStructuralGroups();
  InstallMaterialXConstructionParameterSources(false);
}

TEST(SoilRegisteredProviders, TheStartRegistersTheCollectionsAndProvidersUnlessTheLegacyMaterialsAreOn) {
  // Lives through all three blocks, so the second block sees just what the start in the first one
  // registered. Declared inside a block it would hide a registration that wrongly took place.
  test::mxbind::ScopedMaterialXBindings bindings;
  {
    // Declared before the framework, so the switch is on during the whole start and is put back
    // only after the framework has been torn down.
    SoilProvidersLegacySwitch legacy(true);
    test::ScopedMaterialXFramework framework(mxcgt3D);
    RunTheStart();
  }
  {
    // A separate environment to make materials in. It registers no providers, so whatever the
    // lookups below find could only come from the start above.
    test::ScopedStructuralMaterialsX materials;
    QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
    EXPECT_EQ(MessageOf([&] { TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(soil.get()); }),
              "No data provider was registered for this material!");
    QvxPtr<TQvxMaterialX> anchor = test::MakeAnchorX(mxsmtElastic);
    EXPECT_EQ(MessageOf([&] { TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(anchor.get()); }),
              "No data provider was registered for this material!");
    // A missing collection does not prove that the providers stayed empty, because the two are
    // registered separately. Three providers are sampled, and the callback runs once per entry, so
    // a single entry is a failure. The casts give the list one common pointer type, which a braced
    // list needs.
    for (TMaterialXDataProviderClass provider :
         {static_cast<TMaterialXDataProviderClass>(&TMaterialXDataProviderSoil_Common::StaticClassType()),
          static_cast<TMaterialXDataProviderClass>(&TMaterialXDataProviderSoil_UDSM::StaticClassType()),
          static_cast<TMaterialXDataProviderClass>(&TMaterialXDataProviderAnchor_Common::StaticClassType())})
      for (std::size_t type = 0; type < EnumCount<TMX_DataProviderDataType>(); ++type)
        provider->EnumerateDataIndicesOfType(static_cast<TMX_DataProviderDataType>(type),
                                             [&](TMX_DataProviderIndex) { ADD_FAILURE() << provider->ClassName(); });
  }
  {
    // The same start with the switch back at its former value. Without this block the checks above
    // would also pass if the start never registered anything.
    test::ScopedMaterialXFramework framework(mxcgt3D);
    RunTheStart();
    QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(mxsmmMohrCoulomb);
    EXPECT_EQ(TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(soil.get()),
              &TMaterialXDataProviderCollectionSoil_MohrCoulomb::StaticClassType());
    TMaterialXRegisters_Soil::ResetEnabledSoilMaterialModels();
  }
}

// Makes both soils and structural materials available and registers the collections and providers
// directly, without going through the program's start. Tests of this suite therefore do not depend
// on the legacy switch.
struct SoilRegisteredProvidersTest : ::testing::Test {
  test::ScopedStructuralMaterialsX Materials{mxcgt3D};
  test::mxbind::ScopedMaterialXBindings Bindings;

  SoilRegisteredProvidersTest() {
    RegisterDataProviderCollections();
    RegisterDataProvidersInternalData();
  }
};

TEST_F(SoilRegisteredProvidersTest, EveryStructuralTypeFindsItsCollectionAndOnlyItsClassDoes) {
  // Owns the material for the length of the test and names the collection it has to find.
  struct Case {
    QvxPtr<TQvxMaterialX> Material;
    const TMaterialXDataProviderCollection* Collection;
  };
  // Geogrids and plates share one maker that takes the class, hence the two shorthands. The other
  // structural materials have makers of their own.
  const auto* plate = &TQvxPlateMaterialX::StaticClassType();
  const auto* geogrid = &TQvxGeogridMaterialX::StaticClassType();
  // The same material type occurs with several classes, for example elastic with anchor, geogrid,
  // beam and plate, and leads to a different collection in each. The lookup therefore has to use
  // the class and the type together.
  Case cases[] = {
      {test::MakeAnchorX(mxsmtElastic), &TMaterialXDataProviderCollectionAnchor_Elastic::StaticClassType()},
      {test::MakeAnchorX(mxsmtElastoplastic), &TMaterialXDataProviderCollectionAnchor_Elastoplastic::StaticClassType()},
      {test::MakeAnchorX(mxsmtElastoplasticWithResidualStrength),
       &TMaterialXDataProviderCollectionAnchor_ElastoplasticRes::StaticClassType()},
      {test::MakeStructuralMaterialX(*geogrid, mxsmtElastic),
       &TMaterialXDataProviderCollectionGeogrid_Elastic::StaticClassType()},
      {test::MakeStructuralMaterialX(*geogrid, mxsmtElastoplastic),
       &TMaterialXDataProviderCollectionGeogrid_Elastoplastic::StaticClassType()},
      {test::MakeNEpsGeogridX(), &TMaterialXDataProviderCollectionGeogrid_ElastoplasticNEps::StaticClassType()},
      {test::MakeStructuralMaterialX(*geogrid, mxsmtViscoelastic),
       &TMaterialXDataProviderCollectionGeogrid_Viscoelastic::StaticClassType()},
      {test::MakeCirclePileX(mxsmtElastic), &TMaterialXDataProviderCollectionEmbeddedBeam_Elastic::StaticClassType()},
      {test::MakeCirclePileX(mxsmtElastoplastic),
       &TMaterialXDataProviderCollectionEmbeddedBeam_Elastoplastic::StaticClassType()},
      {test::MakeCirclePileX(mxsmtElastoplasticMK),
       &TMaterialXDataProviderCollectionEmbeddedBeam_ElastoplasticMK::StaticClassType()},
      {test::MakeCableX(mxsmtElastic, test::TCableBondX::Uniform),
       &TMaterialXDataProviderCollectionCable_Elastic::StaticClassType()},
      {test::MakeCableX(mxsmtElastoplastic, test::TCableBondX::Uniform),
       &TMaterialXDataProviderCollectionCable_Elastoplastic::StaticClassType()},
      {test::MakeStructuralMaterialX(*plate, mxsmtElastic),
       &TMaterialXDataProviderCollectionPlate_Elastic::StaticClassType()},
      {test::MakeStructuralMaterialX(*plate, mxsmtElastoplastic),
       &TMaterialXDataProviderCollectionPlate_Elastoplastic::StaticClassType()},
      {test::MakeRectangularBeamX(mxsmtElastic), &TMaterialXDataProviderCollectionBeam_Elastic::StaticClassType()},
      {test::MakeRectangularBeamX(mxsmtElastoplastic),
       &TMaterialXDataProviderCollectionBeam_Elastoplastic::StaticClassType()},
      {test::MakeDiscontinuityX(mxsmtMohrCoulomb),
       &TMaterialXDataProviderCollectionDiscontinuity_MC::StaticClassType()},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(c.Material.get()), c.Collection)
        << c.Collection->ClassName();
  // A plate given the anchors' residual-strength type: only anchors have a collection for it.
  QvxPtr<TQvxMaterialX> residualPlate = test::MakeStructuralMaterialX(*plate, mxsmtElastic);
  TMaterialXTools::SetInternalEnumValueFrom<TMXStructural_MaterialType>(residualPlate.get(), "MaterialType",
                                                                        mxsmtElastoplasticWithResidualStrength);
  EXPECT_EQ(MessageOf([&] { TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(residualPlate.get()); }),
            "No data provider was registered for this material!");
}

// Material classes derived from the soil and the plate class.
class TTestDerivedSoilMaterialX : public TQvxSoilMaterialX {
  QVX_METACLASS(TTestDerivedSoilMaterialX, TQvxSoilMaterialX)
};
// The structural counterpart, needed because plates are matched by another predicate than soils.
class TTestDerivedPlateMaterialX : public TQvxPlateMaterialX {
  QVX_METACLASS(TTestDerivedPlateMaterialX, TQvxPlateMaterialX)
};

TEST_F(SoilRegisteredProvidersTest, ThePredicatesTakeTheClassItselfAndTheRegistryAsksWithTheBaseClass) {
  const auto mohrCoulomb = TMaterialXSubIdentifier::Of(mxsmmMohrCoulomb);
  // The predicate is called directly here, without the registry, to see how it judges a class that
  // the registry would replace before asking.
  const auto soilPredicate = SoilDataProviderRegistrationFunc(mxsmmMohrCoulomb);
  // Class and model must both match: the first check has both right, the next two change the class
  // and the last one changes the model.
  EXPECT_TRUE(soilPredicate(&TQvxSoilMaterialX::StaticClassType(), mohrCoulomb));
  EXPECT_FALSE(soilPredicate(&TTestDerivedSoilMaterialX::StaticClassType(), mohrCoulomb));
  EXPECT_FALSE(soilPredicate(&TQvxPlateMaterialX::StaticClassType(), mohrCoulomb));
  EXPECT_FALSE(soilPredicate(&TQvxSoilMaterialX::StaticClassType(), TMaterialXSubIdentifier::Of(mxsmmHardeningSoil)));
  const auto elastic = TMaterialXSubIdentifier::Of(mxsmtElastic);
  // Unlike the soil predicate this one is given its class, since the structural collections are
  // told apart by class as well as by type.
  const auto platePredicate =
      StructuralDataProviderRegistrationFunc(&TQvxPlateMaterialX::StaticClassType(), mxsmtElastic);
  EXPECT_TRUE(platePredicate(&TQvxPlateMaterialX::StaticClassType(), elastic));
  EXPECT_FALSE(platePredicate(&TQvxPlateMaterialX::StaticClassType(), TMaterialXSubIdentifier::Of(mxsmtElastoplastic)));
  // The refused classes lie in each direction from the plate: its base, a class derived from it, a
  // sibling and one from the soil branch. The base is refused too, so the test is for equality and
  // not for kinship.
  for (const TQvxMaterialXClass* other :
       {static_cast<const TQvxMaterialXClass*>(&TQvxStructuralMaterialX::StaticClassType()),
        static_cast<const TQvxMaterialXClass*>(&TTestDerivedPlateMaterialX::StaticClassType()),
        static_cast<const TQvxMaterialXClass*>(&TQvxGeogridMaterialX::StaticClassType()),
        static_cast<const TQvxMaterialXClass*>(&TQvxSoilMaterialX::StaticClassType())})
    EXPECT_FALSE(platePredicate(other, elastic)) << other->ClassName();
  // Through the registry materials of the derived classes find their base class's collections.
  TMaterialXRegistries::RegisterFactoryFunctions(&TTestDerivedSoilMaterialX::StaticClassType(),
                                                 &TSoilMaterialXFactoryFunctions::StaticClassType());
  TMaterialXRegistries::RegisterFactoryFunctions(&TTestDerivedPlateMaterialX::StaticClassType(),
                                                 &TStructuralMaterialXFactoryFunctions::StaticClassType());
  // The root group is requested for the ordinary soil class and not for the derived one; just the
  // class of the created object is the derived one.
  QvxPtr<TQvxMaterialX> soil = TMaterialXFactory::CreateMaterialXOfClass(
      nullptr, "Derived soil", &TTestDerivedSoilMaterialX::StaticClassType(),
      TMaterialXRegistries::GetRootAPGFor(&TQvxSoilMaterialX::StaticClassType(),
                                          TValue::FromInteger(static_cast<std::int64_t>(mxsmmMohrCoulomb))),
      nullptr);
  // The model is set explicitly because the lookup reads it from the material, so the result does
  // not depend on what creation has stored.
  TMaterialXTools::SetInternalEnumValueFrom<TMXSoil_MaterialModel>(soil.get(), "SoilModel", mxsmmMohrCoulomb);
  // The predicate refused this derived class above, yet the lookup succeeds. The registry must
  // therefore have passed on the base class, and a change to either side alone would break this.
  EXPECT_EQ(TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(soil.get()),
            &TMaterialXDataProviderCollectionSoil_MohrCoulomb::StaticClassType());
  // The same path for the plate: refused by its predicate as a derived class, but found through
  // the registry.
  QvxPtr<TQvxMaterialX> plate = TMaterialXFactory::CreateMaterialXOfClass(
      nullptr, "Derived plate", &TTestDerivedPlateMaterialX::StaticClassType(),
      test::StructuralRootX(TQvxPlateMaterialX::StaticClassType(), mxsmtElastic), nullptr);
  TMaterialXTools::SetInternalEnumValueFrom<TMXStructural_MaterialType>(plate.get(), "MaterialType", mxsmtElastic);
  EXPECT_EQ(TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(plate.get()),
            &TMaterialXDataProviderCollectionPlate_Elastic::StaticClassType());
}

// Each of the 46 providers registered its own entries: at least one each, and
// none of another's (a provider's class is the key of its functions).
TEST_F(SoilRegisteredProvidersTest, EveryConcreteProviderRegisteredItsEntries) {
  using P = TMaterialXDataProviderClass;
  // The list is kept by hand, so a new concrete provider has to be added here and in the count
  // below to be covered by this test.
  const P providers[] = {
      &TMaterialXDataProviderSoil_Common::StaticClassType(),
      &TMaterialXDataProviderSoil_Concrete::StaticClassType(),
      &TMaterialXDataProviderSoil_ElasticInc::StaticClassType(),
      &TMaterialXDataProviderSoil_Elastic_HB_LE_MC::StaticClassType(),
      &TMaterialXDataProviderSoil_MCFailureCriteria::StaticClassType(),
      &TMaterialXDataProviderSoil_NGIADP::StaticClassType(),
      &TMaterialXDataProviderSoil_RefLevel::StaticClassType(),
      &TMaterialXDataProviderSoil_Strength_HS_HSS_MC::StaticClassType(),
      &TMaterialXDataProviderSoil_JR::StaticClassType(),
      &TMaterialXDataProviderSoil_SS_SSC::StaticClassType(),
      &TMaterialXDataProviderSoil_SSC::StaticClassType(),
      &TMaterialXDataProviderSoil_SOI_SOV_SS_SSC::StaticClassType(),
      &TMaterialXDataProviderSoil_SOI_SOV::StaticClassType(),
      &TMaterialXDataProviderSoil_SOV::StaticClassType(),
      &TMaterialXDataProviderSoil_MCC::StaticClassType(),
      &TMaterialXDataProviderSoil_HS_HSS::StaticClassType(),
      &TMaterialXDataProviderSoil_HSS::StaticClassType(),
      &TMaterialXDataProviderSoil_HB::StaticClassType(),
      &TMaterialXDataProviderSoil_UBC3DQLM::StaticClassType(),
      &TMaterialXDataProviderSoil_UDSM::StaticClassType(),
      &TMaterialXDataProviderSoil_UndrainedBehaviour::StaticClassType(),
      &TMaterialXDataProviderAnchor_Common::StaticClassType(),
      &TMaterialXDataProviderAnchor_E::StaticClassType(),
      &TMaterialXDataProviderAnchor_Ep_EpRes::StaticClassType(),
      &TMaterialXDataProviderAnchor_EpRes::StaticClassType(),
      &TMaterialXDataProviderBeam_Common::StaticClassType(),
      &TMaterialXDataProviderBeam_Ep::StaticClassType(),
      &TMaterialXDataProviderEmbeddedBeam_Common::StaticClassType(),
      &TMaterialXDataProviderEmbeddedBeam_Ep::StaticClassType(),
      &TMaterialXDataProviderEmbeddedBeam_EpMK::StaticClassType(),
      &TMaterialXDataProviderCable_Common::StaticClassType(),
      &TMaterialXDataProviderCable_Ep::StaticClassType(),
      &TMaterialXDataProviderGeogrid_Common::StaticClassType(),
      &TMaterialXDataProviderGeogrid_NonVe::StaticClassType(),
      &TMaterialXDataProviderGeogrid_Ve::StaticClassType(),
      &TMaterialXDataProviderGeogrid_E_Ep::StaticClassType(),
      &TMaterialXDataProviderGeogrid_NEps::StaticClassType(),
      &TMaterialXDataProviderGeogrid_Ep_Ve::StaticClassType(),
      &TMaterialXDataProviderGeogrid_E::StaticClassType(),
      &TMaterialXDataProviderPlate_Common::StaticClassType(),
      &TMaterialXDataProviderPlate_E::StaticClassType(),
      &TMaterialXDataProviderPlate_Ep::StaticClassType(),
      &TMaterialXDataProviderPlate_EpMK::StaticClassType(),
      &TMaterialXDataProviderSoil_Interfaces_MCC_SO_UDSM::StaticClassType(),
      &TMaterialXDataProviderSoil_Interfaces_StrengthParameters::StaticClassType(),
      &TMaterialXDataProviderDiscontinuity_MC::StaticClassType(),
  };
  // Guards the list itself: a provider dropped from it by accident would otherwise go unnoticed,
  // as the loop checks just what is listed.
  EXPECT_EQ(std::size(providers), 46u);
  for (P provider : providers) {
    // Entries are summed over all data types, because a provider may have its slots in just one of
    // them. The total has to be above zero; the exact number is left to the listing test.
    int entries = 0;
    for (std::size_t type = 0; type < EnumCount<TMX_DataProviderDataType>(); ++type)
      provider->EnumerateDataIndicesOfType(static_cast<TMX_DataProviderDataType>(type),
                                           [&](TMX_DataProviderIndex) { ++entries; });
    EXPECT_GT(entries, 0) << provider->ClassName();
  }
}

// Every bound slot of every soil collection's example soil (3D), with its
// slot kind and quantity type, against the listing transcribed from the
// binding tables.
TEST_F(SoilRegisteredProvidersTest, EverySoilCollectionsSlotsListAsTranscribed) {
  // One line is added per bound slot, ordered by soil model, then data type, then index. The order
  // is part of the comparison, so a change to the enumerations or to the order of the root group
  // bindings shows up as a difference too.
  std::string listing;
  for (const auto& binding : SoilRootGroupBindings()) {
    QvxPtr<TQvxMaterialX> soil = test::MakeSoilMaterialX(binding.first);
    const TMaterialXDataProviderCollection* collection =
        TMaterialXDataProviderRegistry::GetDataProviderCollectionClassFor(soil.get());
    for (std::size_t type = 0; type < EnumCount<TMX_DataProviderDataType>(); ++type)
      for (std::size_t index = 0; index < EnumCount<TMX_DataProviderIndex>(); ++index) {
        const auto dataType = static_cast<TMX_DataProviderDataType>(type);
        const auto dataIndex = static_cast<TMX_DataProviderIndex>(index);
        TMXDataValueFunction function;
        // An unbound slot leaves no line, so a slot that is lost or gained appears as a missing or
        // an extra line.
        if (!collection->TryGetFunctionForIndex(dataType, dataIndex, function)) continue;
        // Written before the evaluation, so a slot that raises has the same start of its line as
        // one that answers.
        listing += std::string(collection->ClassName()) + " " + std::string(EnumName(dataType)) + " " +
                   std::string(EnumName(dataIndex)) + " ";
        try {
          // Evaluated in full before anything is appended, so an exception cannot leave half an
          // answer in the line. Only the kind and the quantity type are listed and not the value,
          // which leaves the listing unaffected by different numbers in the example soils.
          const TValueWithQuantityType value = function(soil.get());
          listing += std::string(EnumName(value.RecordedKind())) + " " +
                     std::string(QuantityTypeNames[static_cast<std::size_t>(value.QuantityType)]) + "\n";
        } catch (const Exception& e) {
          // A raised message is an expected result like any other: its text is compared with the
          // listing, so a reworded message needs a new listing.
          listing += "raises " + e.Message() + "\n";
        }
      }
  }
  const std::string path = std::string(QVX_STRUCTGROUPS_LISTINGS) + "/SoilDataProviders.txt";
  std::ifstream file(path);
  // Fatal, because with an unreadable file the comparison below would report a difference and hide
  // the real cause.
  ASSERT_TRUE(file) << path;
  std::stringstream expected;
  expected << file.rdbuf();
  // The whole text has to match character by character, including spaces and the line break at the
  // end.
  if (listing != expected.str()) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the failure is reported. It is written beside the expected listing, where the two can be
    // compared line by line; the expected one is left as it is.
    std::ofstream(path + ".actual") << listing;
    FAIL() << "the listing differs; see " << path << ".actual";
  }
}

}  // namespace
}  // namespace qvx
