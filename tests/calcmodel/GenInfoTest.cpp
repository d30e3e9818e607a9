/*
 * Exercises the general information object of a model, whose values pass between a storage, a
 * presentation and a backup system of units. Unit setters change the presentation and backup
 * systems, and conversions then go from storage to presentation units or back. The dimension and
 * analysis type decide which unit a quantity such as a point force has, so they must reach all
 * three systems. Further cases cover the soil element type, parsing of quantity texts and access
 * to the same data through intrinsic properties.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/GenInfo.h"
#include "project/GlobalDataModelDefinitions.h"

namespace qvx::gen_info_test {

using enum TQuantityType_DataModel;

// Without a storage system the object starts in the default units; a given one supplies the units
// instead.
QvxPtr<TGenInfo> NewGenInfo(const TSystemOfUnits* AStorage = nullptr) {
  return TGenInfo::CreateWithStorageUnits(nullptr, AStorage);
}

TEST(GenInfo, NewObjectStoresInDefaultUnits) {
  auto info = NewGenInfo();
  const TSystemOfUnits_DataModel* storage = info->StorageSystemOfUnits();
  EXPECT_EQ(storage->Length->PresentationUnit(), "m");
  EXPECT_EQ(storage->Force->PresentationUnit(), "kN");
  EXPECT_EQ(storage->Time->PresentationUnit(), "day");
  EXPECT_EQ(storage->Mass->PresentationUnit(), "t");
  // The storage time unit is the day, but gravity is not rescaled to it: it stays per second
  // squared.
  EXPECT_DOUBLE_EQ(info->Gravity(), 9.81);  // m/s^2 whatever the time unit
  EXPECT_EQ(info->GravityAngle(), -90.0);
  EXPECT_EQ(info->NumSeg(), 1);
  EXPECT_FALSE(info->HasEffectiveSaturation());

  // A given storage system is copied, and gravity follows its length unit.
  TSystemOfUnits millimetres;
  millimetres.Length->SetPresentationUnit("mm");
  auto copied = NewGenInfo(&millimetres);
  EXPECT_EQ(copied->StorageSystemOfUnits()->Length->PresentationUnit(), "mm");
  // 9.81 m/s^2 becomes 9810 mm/s^2, so the starting value depends on the storage length unit.
  EXPECT_NEAR(copied->Gravity(), 9810.0, 1e-9);
  ASSERT_NE(GetDefaultStorageSystemOfUnits(), nullptr);
  EXPECT_EQ(GetDefaultStorageSystemOfUnits()->Time->PresentationUnit(), "day");
  EXPECT_EQ(GetDefaultStorageSystemOfUnits()->AtomicAngle->PresentationUnit(), "radian");
}

TEST(GenInfo, UnitSettersTakeDefaultsAndSetPresentationAndBackupUnits) {
  auto info = NewGenInfo();
  // Text of blanks alone counts as empty and selects the setter's default unit.
  info->SetUnitL("   ");
  EXPECT_EQ(info->UnitL(), "m");
  info->SetUnitMass("");
  // The setter's default for mass is kg, although the default storage system uses t; the two
  // defaults are separate.
  EXPECT_EQ(info->UnitMass(), "kg");
  info->SetUnitF(" kN ");
  EXPECT_EQ(info->UnitF(), " kN ");  // kept as given
  // The getter returns the text with its blanks, while the unit system receives the plain unit
  // name.
  EXPECT_EQ(info->PresentationSystemOfUnits()->Force->PresentationUnit(), "kN");
  info->SetUnitL("mm");
  EXPECT_EQ(info->PresentationSystemOfUnits()->Length->PresentationUnit(), "mm");
  EXPECT_EQ(info->BackupSystemOfUnits()->Length->PresentationUnit(), "mm");
  // The storage unit must not follow the setter: stored numbers would otherwise change their
  // meaning without being converted.
  EXPECT_EQ(info->StorageSystemOfUnits()->Length->PresentationUnit(), "m");
  EXPECT_DOUBLE_EQ(info->GetDistancePresentationCoefficient(), 1000.0);
  // The opposite direction divides by the coefficient: 2500 mm / 1000 = 2.5 m.
  EXPECT_DOUBLE_EQ(info->GetStorageValueFor(2500.0, info->PresentationSystemOfUnits(), qtdmDistance), 2.5);
  double value = 0.25;
  // Converts the variable in place from storage to presentation units, so a second call would
  // scale it again: 0.25 m becomes 250 mm.
  info->ApplyUnitConversion(value, qtdmDeformation);
  EXPECT_DOUBLE_EQ(value, 250.0);
  // A unit text the system refuses changes nothing.
  EXPECT_ANY_THROW(info->SetUnitL("furlong"));
  // Both the text and the unit system still hold mm, so a failed setter leaves the two in
  // agreement.
  EXPECT_EQ(info->UnitL(), "mm");
  EXPECT_EQ(info->PresentationSystemOfUnits()->Length->PresentationUnit(), "mm");
}

TEST(GenInfo, SoilElementTypeFromDimensionAndNodeCount) {
  auto info = NewGenInfo();
  struct Case {
    bool Is3D;
    int Nodes;
    TSoilElemType Type;
  };
  // The node count alone is not enough: 15 nodes mean a prism in 3D and a triangle in 2D.
  const Case cases[] = {
      {true, 4, TSoilElemType::set3DTetra4Nodes},     {true, 10, TSoilElemType::set3DTetra10Nodes},
      {true, 15, TSoilElemType::set3DPrism15Nodes},   {false, 3, TSoilElemType::set2DTriangle3Nodes},
      {false, 6, TSoilElemType::set2DTriangle6Nodes}, {false, 15, TSoilElemType::set2DTriangle15Nodes}};
  // One object serves all cases, which shows that the type follows the current dimension and node
  // count rather than an earlier answer.
  for (const Case& c : cases) {
    info->SetIs3D(c.Is3D);
    info->SetNrNodesPerElement(c.Nodes);
    EXPECT_EQ(info->SoilElemType(), c.Type) << c.Nodes;
  }
  info->SetIs3D(true);
  // Six nodes are valid only in 2D, so this pair has no element type and the getter raises.
  info->SetNrNodesPerElement(6);
  try {
    (void)info->SoilElemType();
    // FAIL records the failure and returns from the test, so the handler below does not swallow
    // it.
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TGenInfo.GetSoilElemType Unknown Type");
  }
}

TEST(GenInfo, DimensionFlagsChooseUnitsInAllThreeSystems) {
  auto info = NewGenInfo();
  // The setter has to pass the flag on to every system; if one were missed, a point force would be
  // converted between units of different kinds.
  info->SetAnalysisType(TAnalysisType::atAxisymmetric);
  EXPECT_TRUE(info->Axisymmetric());
  for (const TSystemOfUnits_DataModel* system :
       {info->StorageSystemOfUnits(), info->PresentationSystemOfUnits(), info->BackupSystemOfUnits()}) {
    EXPECT_EQ(system->GetQuantityTypeFor(qtdmPointForce), qtForcePerAngleRad);
    EXPECT_EQ(system->GetQuantityTypeFor(qtdmLineLoad), qtLinloadPerLength);
  }
  // 3D takes precedence: the object no longer reports axisymmetry although its analysis type was
  // not changed.
  info->SetIs3D(true);
  EXPECT_FALSE(info->Axisymmetric());
  for (const TSystemOfUnits_DataModel* system :
       {info->StorageSystemOfUnits(), info->PresentationSystemOfUnits(), info->BackupSystemOfUnits()})
    EXPECT_EQ(system->GetQuantityTypeFor(qtdmPointForce), qtForce);

  // A new system is neither 3D nor axisymmetric, so a point force is a force per length here.
  TSystemOfUnits_DataModel plane;
  EXPECT_EQ(plane.GetQuantityTypeFor(qtdmPointForce), qtLinload);
  EXPECT_EQ(plane.GetQuantityTypeFor(qtdmTotalDischargeHeatFlux), qtTotalHeatFlux);
  // Kinds that do not depend on the dimension.
  EXPECT_EQ(plane.GetQuantityTypeFor(qtdmAcceleration), qtGravity);
  EXPECT_EQ(plane.GetQuantityTypeFor(qtdmStrain), qtDummy);
  EXPECT_EQ(plane.GetQuantityTypeFor(qtdmAtomicAngle), qtAtomicAngle);
  // A value outside the enumeration yields the dummy quantity instead of raising.
  EXPECT_EQ(plane.GetQuantityTypeFor(static_cast<TQuantityType_DataModel>(250)), qtDummy);
}

TEST(GenInfo, QuantityTypeFromText) {
  // Blanks and underscores are ignored, but the caret matters: "F / L^2" and "F_/L^2" are stresses
  // while "F/L2" is unknown. Unknown and empty texts give qtdmUndefined rather than an exception.
  const std::pair<const char*, TQuantityType_DataModel> cases[] = {
      {"F / L^2", qtdmStress}, {"F_/L^2", qtdmStress},    {"F/L2", qtdmUndefined},     {"deg", qtdmAngle},
      {"\u00B0", qtdmAngle},   {"L/s", qtdmVelocity},     {"L/s^2", qtdmAcceleration}, {"S", qtdmDynamicTime},
      {"t", qtdmTime},         {"Temp", qtdmTemperature}, {"#%@", qtdmPercentage},     {"L^3/T/L", qtdmFlowField},
      {"kj", qtdmEnergy},      {"", qtdmUndefined}};
  for (const auto& [text, kind] : cases) EXPECT_EQ(TGenInfo::GetQuantityTypeFromString(text), kind) << text;
}

TEST(GenInfo, ContourTypeUnitsAndStateParameters) {
  auto info = NewGenInfo();
  info->SetUnitL("mm");
  const TQvxPointRec point =
      info->GetPresentationValueFor(TQvxPointRec{1.0, 2.0, -0.5}, info->PresentationSystemOfUnits());
  // Each coordinate is scaled as a length and keeps its sign: 1 m gives 1000 mm and -0.5 m gives
  // -500 mm.
  EXPECT_DOUBLE_EQ(point.X, 1000.0);
  EXPECT_DOUBLE_EQ(point.Z, -500.0);
  try {
    // A state parameter has no quantity kind of its own, so converting one needs the getter that
    // supplies it.
    info->GetPresentationValueFor(1.0, info->PresentationSystemOfUnits(), TContourType::ctStateParameter, 0);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "StateParamInfoGetter not assigned.");
  }
  int askedFor = -1;
  // The getter receives the parameter's index and returns the kind through its reference argument.
  // Here it answers with a distance, so 0.002 m comes out as 2 mm.
  info->SetStateParamInfoGetter([&askedFor](std::int32_t AIndex, TStateParameterRec&, TQuantityType_DataModel& AKind) {
    askedFor = AIndex;
    AKind = qtdmDistance;
  });
  EXPECT_DOUBLE_EQ(
      info->GetPresentationValueFor(0.002, info->PresentationSystemOfUnits(), TContourType::ctStateParameter, 3), 2.0);
  EXPECT_EQ(askedFor, 3);
}

// Conversions read the units afresh: a unit set after a first conversion, in either
// system, and a change of the dimension flags are seen by the next one.
TEST(GenInfo, ContourTypeConversionsFollowUnitAndDimensionChanges) {
  // Value is converted twice, giving Before and then After, with Change applied in between. Change
  // is a plain function pointer, so the lambdas in the table cannot capture anything.
  struct TCase {
    TContourType Type;
    double Value;
    double Before;
    void (*Change)(TGenInfo&);
    double After;
  };
  // A smaller presentation unit enlarges the number, 0.5 m to 500 mm, and a smaller storage unit
  // reduces it, 500 mm to 0.5 m. Temperature needs an offset and not just a factor: 300 K - 273.15
  // = 26.85 degrees Celsius.
  const TCase cases[] = {
      {TContourType::ctUx, 0.5, 0.5,
       [](TGenInfo& g) { g.PresentationSystemOfUnits()->Length->SetPresentationUnit("mm"); }, 500.0},
      {TContourType::ctSigxxE, 2.0, 2.0,
       [](TGenInfo& g) { g.PresentationSystemOfUnits()->Force->SetPresentationUnit("N"); }, 2000.0},
      {TContourType::ctTemperature, 300.0, 300.0,
       [](TGenInfo& g) { g.PresentationSystemOfUnits()->Temperature->SetPresentationUnit("\u00B0C"); }, 26.85},
      {TContourType::ctUx, 500.0, 500.0,
       [](TGenInfo& g) { g.StorageSystemOfUnits()->Length->SetPresentationUnit("mm"); }, 0.5},
      {TContourType::ctSigxxE, 2000.0, 2000.0,
       [](TGenInfo& g) { g.StorageSystemOfUnits()->Force->SetPresentationUnit("N"); }, 2.0},
  };
  // Both systems start in kN, m, day and K.
  const auto newGenInfo = [] {
    auto info = NewGenInfo();
    // Gives the presentation system the same units as the storage system, so the first conversion
    // returns its input and Before equals Value.
    SetDefaultStoragePresentationUnits(info->PresentationSystemOfUnits());
    return info;
  };
  for (const TCase& c : cases) {
    // A fresh object for each case keeps one case's unit change out of the next.
    auto info = newGenInfo();
    const std::string name(ContourTypeIdentifiers()[c.Type]);
    // This first conversion must come before Change: only then would a factor remembered from it
    // show up as a wrong second result.
    EXPECT_NEAR(info->GetPresentationValueFor(c.Value, info->PresentationSystemOfUnits(), c.Type, 0), c.Before, 1e-9)
        << name;
    c.Change(*info);
    EXPECT_NEAR(info->GetPresentationValueFor(c.Value, info->PresentationSystemOfUnits(), c.Type, 0), c.After, 1e-9)
        << name;
  }

  // A point force is per length in plane strain, per radian in axisymmetry and a force in 3D.
  auto info = newGenInfo();
  // The kind stays fixed at a point force, so differences between the results below come from the
  // dimension flags.
  info->SetStateParamInfoGetter(
      [](std::int32_t, TStateParameterRec&, TQuantityType_DataModel& AKind) { AKind = qtdmPointForce; });
  TSystemOfUnits_DataModel* presentation = info->PresentationSystemOfUnits();
  presentation->Length->SetPresentationUnit("mm");
  const auto pointForce = [&info, presentation] {
    return info->GetPresentationValueFor(1.0, presentation, TContourType::ctStateParameter, 0);
  };
  // 1 kN/m is 0.001 kN/mm, because the length unit stands in the denominator.
  EXPECT_NEAR(pointForce(), 0.001, 1e-15);
  EXPECT_EQ(presentation->GetUnitFor(qtdmPointForce), presentation->GetUnit(qtLinload));
  info->SetIs3D(true);
  // In 3D the quantity is a plain force, so the length unit mm no longer affects it.
  EXPECT_NEAR(pointForce(), 1.0, 1e-15);
  EXPECT_EQ(presentation->GetUnitFor(qtdmPointForce), presentation->GetUnit(qtForce));
  // 3D has to be switched off first, since it would override the axisymmetric analysis type.
  info->SetIs3D(false);
  info->SetAnalysisType(TAnalysisType::atAxisymmetric);
  EXPECT_EQ(presentation->GetUnitFor(qtdmPointForce), presentation->GetUnit(qtForcePerAngleRad));
  EXPECT_EQ(info->StorageSystemOfUnits()->GetUnitFor(qtdmPointForce),
            info->StorageSystemOfUnits()->GetUnit(qtForcePerAngleRad));
  // A kind cast from bad input converts as a plain number.
  EXPECT_EQ(presentation->GetUnitFor(static_cast<TQuantityType_DataModel>(250)), presentation->Dummy);
}

TEST(GenInfo, IntrinsicPropertiesAreDeclaredFromItsClassProperties) {
  auto info = NewGenInfo();
  const TQvxIntrinsicPropertyDeclarationList* list = info->IntrinsicPropertyDeclarations();
  // The order matters, as names are compared by position with the end of the declaration list.
  const std::vector<std::string> names{"Title",
                                       "Filename",
                                       "UnitForce",
                                       "UnitLength",
                                       "UnitTime",
                                       "UnitTemperature",
                                       "UnitMass",
                                       "UnitEnergy",
                                       "UnitPower",
                                       "GravityAngle",
                                       "AccelerationX",
                                       "AccelerationY",
                                       "Gravity",
                                       "GroundwaterWeight",
                                       "StressPointsPerElement",
                                       "MaterialPointsPerElement",
                                       "NodeCount",
                                       "NodesPerPlane",
                                       "InterfaceCount",
                                       "Cluster2DCount",
                                       "Cluster3DCount",
                                       "SoilElementCount",
                                       "NodesPerSoilElement",
                                       "SmallestElementSize",
                                       "SegmentCount",
                                       "SideNodeCount",
                                       "SideStressPointCount",
                                       "HasEffectiveSaturation",
                                       "AnalysisType",
                                       "Axisymmetric",
                                       "ProjectType",
                                       "Is3D",
                                       "SoilElementType"};
  // The declarations of TGenInfo follow those of the observable base.
  const int first = list->Count() - static_cast<int>(names.size());
  // Stops the test before a list that is too short leads to a negative index.
  ASSERT_GE(first, 0);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const TQvxIntrinsicPropertyDeclaration* declaration = list->GetItem(first + static_cast<int>(i));
    EXPECT_EQ(declaration->OriginalName(), names[i]);
    EXPECT_EQ(declaration->Caption(), names[i]);
    // Filename is the one exception in the list: it is writable and unpublished, while the other
    // names are read-only and published.
    EXPECT_EQ(declaration->GetReadOnly(), names[i] != "Filename") << names[i];
    EXPECT_EQ(declaration->GetNotPublished(), names[i] == "Filename") << names[i];
  }

  // Values go in through the ordinary setters and are read back through the intrinsic properties,
  // so both must refer to the same data.
  info->SetNrNodes(120);
  info->SetAnalysisType(TAnalysisType::atAxisymmetric);
  info->SetProjectType(TProjectType::ptQuelto2DX);
  auto* nodes = dynamic_cast<TIPIntegerFromProperty*>(info->GetIntrinsicPropertyByName("NodeCount"));
  // The cast gives null for a missing property or another property class; the assertion stops the
  // test before the pointer is used.
  ASSERT_NE(nodes, nullptr);
  EXPECT_EQ(nodes->Value(), 120);
  auto* analysis = dynamic_cast<TIPEnumeration*>(info->GetIntrinsicPropertyByName("AnalysisType"));
  ASSERT_NE(analysis, nullptr);
  EXPECT_EQ(analysis->StrValueOriginal(), "Axisymmetric");
  EXPECT_EQ(dynamic_cast<TIPEnumeration*>(info->GetIntrinsicPropertyByName("ProjectType"))->StrValueOriginal(),
            "Quelto2DX");
  EXPECT_TRUE(dynamic_cast<TIPBoolean*>(info->GetIntrinsicPropertyByName("Axisymmetric"))->Value());
  info->SetNrNodesPerElement(15);
  // The property follows the node count just set: 15 nodes in 2D give the triangle, not the prism.
  EXPECT_EQ(dynamic_cast<TIPEnumeration*>(info->GetIntrinsicPropertyByName("SoilElementType"))->StrValueOriginal(),
            "Triangle15Nodes");

  // Conversions of a property through its unit attribute.
  info->SetUnitL("mm");
  info->SetUnitT("s");
  EXPECT_NEAR(info->GetPresentationValueForIntrinsicProperty(info.get(), "Gravity"), 9810.0, 1e-9);
  info->SetSmallestElem(0.5);
  // 0.5 m is shown as 500 mm, and the unit text of the same property follows the presentation
  // system.
  EXPECT_DOUBLE_EQ(info->GetPresentationValueForIntrinsicProperty(info.get(), "SmallestElementSize"), 500.0);
  EXPECT_EQ(info->GetQuantityTypeStringForIntrinsicProperty(info.get(), "SmallestElementSize"), "mm");
  // A property without a unit and an unknown name both raise EInvalidCast.
  EXPECT_THROW(info->GetPresentationValueForIntrinsicProperty(info.get(), "NodeCount"), EInvalidCast);
  EXPECT_THROW(info->GetPresentationValueForIntrinsicProperty(info.get(), "NoSuchProperty"), EInvalidCast);
}

TEST(GenInfo, EnumerationTextsCoverEveryValue) {
  // An enumerator added without its text makes these sizes differ. The check of one position
  // afterwards also guards the order, which a size alone cannot.
  EXPECT_EQ(TypeInfoRegisters::GetEnumerationTexts("TAnalysisType").size(), EnumCount<TAnalysisType>());
  EXPECT_EQ(TypeInfoRegisters::GetEnumerationTexts("TProjectType").size(), EnumCount<TProjectType>());
  EXPECT_EQ(TypeInfoRegisters::GetEnumerationTexts("TSoilElemType").size(), EnumCount<TSoilElemType>());
  EXPECT_EQ(TypeInfoRegisters::GetEnumerationTexts("TSoilElemType")[3], "Triangle3Nodes");
}

}  // namespace qvx::gen_info_test
