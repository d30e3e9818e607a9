#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "project/GlobalDataModelDefinitions.h"

using namespace qvx;

namespace contour_types_test {

TContourType CT(int AOrdinal) { return static_cast<TContourType>(AOrdinal); }

// "0, 174-177, 200" as the ordinals it names.
std::vector<int> Ordinals(std::string_view AList) {
  std::vector<int> result;
  int first = -1, current = 0;
  bool inNumber = false;
  auto flush = [&] {
    if (!inNumber) return;
    if (first < 0) first = current;
    for (int i = first; i <= current; ++i) result.push_back(i);
    first = -1;
    current = 0;
    inNumber = false;
  };
  for (const char c : AList) {
    if (c >= '0' && c <= '9') {
      current = current * 10 + (c - '0');
      inNumber = true;
    } else if (c == '-') {
      first = current;
      current = 0;
    } else if (c == ',') {
      flush();
    }
  }
  flush();
  return result;
}

class ContourTypes : public ::testing::Test {
protected:
  static void SetUpTestSuite() { InitializeGlobalDataModelTexts(); }
};

const std::vector<int> VacantOrdinals = {174, 175, 176, 177, 253, 254, 255, 256, 257,
                                         258, 259, 260, 261, 296, 298, 310, 321, 322};

TEST_F(ContourTypes, VacantOrdinalsCarryNothing) {
  EXPECT_EQ(ContourTypeIdentifiers().size(), 754u);
  EXPECT_EQ(static_cast<int>(TContourType::ctNone), 200);
  EXPECT_EQ(static_cast<int>(TContourType::ctTNBond2), 753);
  std::vector<int> vacant;
  for (int i = 0; i < 754; ++i)
    if (ContourTypeIdentifiers()[CT(i)].empty()) vacant.push_back(i);
  EXPECT_EQ(vacant, VacantOrdinals);
  for (const int i : VacantOrdinals) {
    EXPECT_EQ(ContourTypeCaptions()[CT(i)], "") << i;
    EXPECT_EQ(ContourTypeReportNames()[CT(i)], "") << i;
    EXPECT_EQ(ContourTypeQuantityKinds()[CT(i)], TQuantityType_DataModel::qtdmUndefined) << i;
    EXPECT_EQ(GetParentVectorContourType(CT(i)), TContourType::ctUndefined) << i;
  }
  for (int i = 0; i < 754; ++i) {
    const auto identifier = ContourTypeIdentifiers()[CT(i)];
    if (!identifier.empty()) {
      EXPECT_EQ(identifier.substr(0, 2), "ct") << i;
    }
  }
}

TEST_F(ContourTypes, OrdinalsWithoutCaption) {
  std::vector<int> expected = Ordinals(
      "53, 184, 190, 192, 193, 194, 199, 200, 202, 203, 204, 210, 312, 442, 443, 444, 445, 446, 652, 653, 672-739");
  std::vector<int> actual;
  for (int i = 0; i < 754; ++i)
    if (ContourTypeCaptions()[CT(i)].empty() && !ContourTypeIdentifiers()[CT(i)].empty()) actual.push_back(i);
  EXPECT_EQ(actual, expected);
}

TEST_F(ContourTypes, IdentifiersAndCaptionsOfSampleOrdinals) {
  struct Row {
    int Ordinal;
    std::string_view Identifier;
    std::string_view Caption;
  };
  const Row rows[] = {
      {0, "ctUndefined", "ctUndefined"},
      {4, "ctUx", "u_x#"},
      {12, "ctPUy", "Pu_y#"},
      {14, "ctPUx", "Pu_x#"},
      {27, "ctGamxy", "γ_xy#"},
      {56, "ctPhaseHorizontalShearStrain", "Pγ_x-z#"},
      {67, "ctSigxxE", "σ'_xx#"},
      {88, "ctUrel1", "u_Rel_1##"},
      {94, "ctIRelUtot", "|u_rel#|"},
      {103, "ctSpringForce", "N"},
      {135, "ct2DFixedAnchorAngle", "Φ_z#"},
      {152, "ctLinearStructureT3_EnvelopeMax", "T_lat2,max#"},
      {173, "ctInterfaceRelativeShearStress", "τ_rel#"},
      {178, "ctStructureEnergyGain", "Energy gain"},
      {191, "ctCUx", "Connectivity"},
      {195, "ctPlasticPoint", "Status"},
      {214, "ctPhi", "φ"},
      {220, "ctSigmaTSum2", "(σ_1#+σ_3#)/2"},
      {225, "ctAnchorPreStress", "Prestress"},
      {226, "ctAnchorLength", "Length"},
      {240, "ctStrainHistory_xx", "ε_xx# - ε_v#"},
      {251, "ctAgtot", "|a|('g')"},
      {299, "ctPSteadyWithSuction", "p_steady# with suction"},
      {309, "ctASSRKappa", "r_κ#"},
      {316, "ctQualitySICN", "Quality SICN"},
      {365, "ctUtotMax", "|u|_max#"},
      {386, "ctAgtotMax", "|a|_max#('g')"},
      {397, "ctPlasticPointHistoryCapHardening", "Cap + hardening"},
      {436, "ctSPUtot", "|ΣPu|"},
      {467, "ctSig1_0", "σ'_1#^0#"},
      {468, "ctPorePressureRatio", "R_u#"},
      {479, "ctEpsxxcrE", "ε_xx#^cr#∙E"},
      {529, "ctM", "M"},
      {551, "ctXend", "X_End#"},
      {562, "ctDeconfinement", "Deconfinement(1-β)"},
      {596, "ctRBMtarget", "|M_target|#"},
      {616, "ctRBphix", "@j_x#"},
      {646, "ctPhi", "|φ|"},
      {664, "ctq", "|q|"},
      {688, "ctF", ""},
      {740, "ctDeformedMesh", "DeformedMesh"},
      {741, "ctConnectivity", "Connectivity"},
      {742, "ctLinearStructureTskin", "T_skin#"},
      {753, "ctTNBond2", "T_n,bond2#"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ContourTypeIdentifiers()[CT(row.Ordinal)], row.Identifier) << row.Ordinal;
    EXPECT_EQ(ContourTypeCaptions()[CT(row.Ordinal)], row.Caption) << row.Ordinal;
  }
}

TEST_F(ContourTypes, ReportNamesCopyCaptionsExceptFourteenOverrides) {
  const std::map<int, std::string> overrides = {{53, "Phase principal strains"},
                                                {182, "Head"},
                                                {184, "Temperature"},
                                                {189, "Saturation"},
                                                {190, "OCR"},
                                                {199, "Principal total stresses"},
                                                {200, "None"},
                                                {202, "Total principal strains"},
                                                {203, "Incremental principal strains"},
                                                {204, "Principal effective stresses"},
                                                {210, "State parameter"},
                                                {312, "Calculated result"},
                                                {652, "Positive WBL"},
                                                {653, "Negative WBL"}};
  for (int i = 0; i < 754; ++i) {
    const auto it = overrides.find(i);
    EXPECT_EQ(ContourTypeReportNames()[CT(i)], it == overrides.end() ? ContourTypeCaptions()[CT(i)] : it->second) << i;
  }
  EXPECT_EQ(ContourTypeCaptions()[TContourType::ctGWHead], "Groundwater head");
  EXPECT_EQ(ContourTypeCaptions()[TContourType::ctPrincipalTotalStress], "");
}

// The quantity kinds as documented, by ranges of ordinals: every ordinal
// is in exactly one range, and the table agrees with it.
TEST_F(ContourTypes, QuantityKindsFollowTheRangeList) {
  const std::pair<const char*, const char*> ranges[] = {
      {"qtdmUndefined",
       "0, 174-177, 200, 210, 253-261, 296, 298, 310, 312, 321-322, 358, 562-568, 664-667, 672-675, 680-741"},
      {"qtdmNone", "191-195, 215-219, 300-301, 308-309, 313, 315-316, 393-398, 475-493, 496, 648-651"},
      {"qtdmRatio", "190, 211, 247-252, 380-386, 392, 422-428, 432, 448, 465, 468"},
      {"qtdmPercentage", "189, 263, 466, 531-532"},
      {"qtdmTemperature", "184"},
      {"qtdmDistance", "1-3, 136, 182, 226, 280-284, 297, 307, 354-357, 441, 534-553, 569-571, 652-653"},
      {"qtdmAngle", "616-624"},
      {"qtdmVelocity", "16-19, 366-372, 390, 408-414, 430, 625-628"},
      {"qtdmAcceleration", "20-23, 373-379, 391, 415-421, 431, 632-635"},
      {"qtdmDeformation", "4-15, 88-102, 287-295, 314, 359-365, 389, 401-407, 429, 433-436, 604-615"},
      {"qtdmStrain", "24-66, 85-87, 202-203, 227-228, 231-232, 235-236, 239-245, 442-444"},
      {"qtdmStress",
       "67-77, 79-84, 169-172, 180-181, 183, 196-199, 201, 204-209, 212-213, 220-221, 224, 246, 262, "
       "272-279, 299, 302-303, 311, 350-353, 387-388, 399-400, 437, 440, 445, 447, 449-452, 467, 473-474, "
       "494-495, 513-520, 654-659"},
      {"qtdmRelativeStress", "78, 173, 439, 661"},
      {"qtdmLinearMoment", "107-108, 143-146, 643-645, 746, 751-752"},
      {"qtdmPlaneMoment", "117-119, 123, 130-131, 163-168, 453-460, 521-530, 533, 588-603"},
      {"qtdmForce",
       "103-106, 132-134, 137-142, 179, 264-267, 304, 342-345, 461-464, 497-504, 572-587, 744-745, 747-750"},
      {"qtdmLinearForce",
       "112-116, 120-122, 124-129, 153-162, 225, 268-271, 346-349, 438, 505-512, 554-561, 660, "
       "662-663, 668-671, 676-679, 742-743, 753"},
      {"qtdmEnergy", "178"},
      {"qtdmFlowField", "185-188, 323-329, 446, 469"},
      {"qtdmTime", "472"},
      {"qtdmVolume", "285"},
      {"qtdmArea", "286"},
      {"qtdmTotalDischarge", "305-306"},
      {"qtdmTemperaturePerLength", "317-320"},
      {"qtdmVapourflux", "330-333"},
      {"qtdmGlobalLinearForce", "109-111, 147-152"},
      {"qtdmAccelerationInG", "639-642"},
      {"qtdmFlowRatePerLength", "470-471"},
      {"qtdmRotationalVelocity", "629-631"},
      {"qtdmRotationalAcceleration", "636-638"},
      {"qtdmAtomicAngle", "135, 214, 222-223, 229-230, 233-234, 237-238, 334-341, 646-647"},
  };
  std::vector<int> seen(754, 0);
  for (const auto& [kindName, list] : ranges) {
    const auto kind = EnumFromName<TQuantityType_DataModel>(kindName);
    ASSERT_TRUE(kind.has_value()) << kindName;
    for (const int i : Ordinals(list)) {
      ++seen.at(i);
      EXPECT_EQ(ContourTypeQuantityKinds()[CT(i)], *kind) << i;
    }
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 754);
}

TEST_F(ContourTypes, ParentsFollowTheDocumentedGroups) {
  const std::pair<int, const char*> groups[] = {
      {7, "4-6"},
      {11, "8-10"},
      {15, "12-14"},
      {19, "16-18"},
      {23, "20-22"},
      {94, "91-93"},
      {98, "95-97"},
      {102, "99-101"},
      {185, "186-188"},
      {194, "191-193"},
      {251, "248-250"},
      {264, "265-267"},
      {268, "269-271"},
      {272, "273-275"},
      {276, "277-279"},
      {280, "281-283"},
      {320, "317-319"},
      {323, "324-326"},
      {333, "330-332"},
      {342, "343-345"},
      {346, "347-349"},
      {350, "351-353"},
      {354, "355-357"},
      {436, "433-435"},
      {441, "1-3"},
      {442, "24-29, 42-44, 62, 66, 202, 227-230"},
      {443, "30-35, 45-47, 57, 61, 203, 231-234"},
      {444, "36-41, 48-53, 235-238"},
      {446, "327-329"},
      {449, "450-452"},
      {453, "454-456"},
      {457, "458-460"},
      {461, "462-464"},
      {497, "498-500"},
      {501, "502-504"},
      {505, "506-508"},
      {509, "510-512"},
      {513, "514-516"},
      {517, "518-520"},
      {521, "522-524"},
      {525, "526-528"},
      {534, "535-537"},
      {538, "539-541"},
      {542, "543-545"},
      {546, "547-549"},
      {550, "551-553"},
      {554, "555-557"},
      {558, "559-561"},
      {572, "573-575"},
      {576, "577-579"},
      {580, "581-583"},
      {584, "585-587"},
      {588, "589-591"},
      {592, "593-595"},
      {596, "597-599"},
      {600, "601-603"},
      {604, "605-607"},
      {608, "609-611"},
      {612, "613-615"},
      {625, "626-628"},
      {632, "633-635"},
      {639, "640-642"},
      {648, "649-651"},
      {736, "737-739"},
  };
  std::map<int, int> expected;
  for (const auto& [parent, children] : groups)
    for (const int child : Ordinals(children)) EXPECT_TRUE(expected.emplace(child, parent).second) << child;
  std::set<int> parents;
  for (int i = 0; i < 754; ++i) {
    const auto it = expected.find(i);
    EXPECT_EQ(static_cast<int>(ParentVectorContourTypes()[CT(i)]), it == expected.end() ? 0 : it->second) << i;
    if (it != expected.end()) parents.insert(it->second);
  }
  // A parent is a quantity of its own, never a component of another.
  for (const int parent : parents) {
    EXPECT_FALSE(ContourTypeIdentifiers()[CT(parent)].empty()) << parent;
    EXPECT_EQ(GetParentVectorContourType(CT(parent)), TContourType::ctUndefined) << parent;
  }
}

TEST_F(ContourTypes, ParentLookup) {
  EXPECT_EQ(GetParentVectorContourType(TContourType::ctUx), TContourType::ctUtot);
  EXPECT_EQ(GetParentVectorContourType(TContourType::ctTotPrincipalStrain), TContourType::ctEps);
  EXPECT_EQ(GetParentVectorContourType(TContourType::ctPhasePrincipalStrain), TContourType::ctPEps);
  EXPECT_EQ(GetParentVectorContourType(TContourType::ctUtot), TContourType::ctUndefined);
  EXPECT_EQ(GetParentVectorContourType(TContourType::ctUndefined), TContourType::ctUndefined);
  EXPECT_EQ(GetParentVectorContourType(CT(800)), TContourType::ctUndefined);
  EXPECT_EQ(ContourTypeQuantityKinds()[CT(800)], TQuantityType_DataModel::qtdmUndefined);
  EXPECT_EQ(ContourTypeIdentifiers()[CT(800)], "");
}

TEST_F(ContourTypes, LookupByIdentifier) {
  const std::pair<const char*, int> cases[] = {
      {"ctux", 4},
      {"CTUX", 4},
      {"ctNone", 200},
      {"ctNoSuchThing", 200},
      {"ctUx ", 200},
      {"ctF", 688},
      {"ctq", 672},
      {"ctsig", 704},
      {"ctFdyn", 692},
      {"ctqdyn", 676},
      {"ctsigdyn", 708},
      {"ctM", 716},
      {"ctMprev", 530},
      {"ctMtarget", 533},
      {"ctqstart", 724},
      {"ctqend", 732},
      {"ct2DNx", 744},
      {"ctPhi", 646},
      {"ctLinearStructureTskin", 742},
      {"ctTNBond2", 753},
      {"ctUndefined", 0},
  };
  for (const auto& [text, ordinal] : cases) EXPECT_EQ(ContourTypeFromIdentifier(text), CT(ordinal)) << text;
}

// An empty text would match the vacant ordinals; it names no contour type.
TEST_F(ContourTypes, EmptyIdentifierIsNoContourType) { EXPECT_EQ(ContourTypeFromIdentifier(""), TContourType::ctNone); }

// "ctQx" (flow) and "ctqx" (line-load component) differ in case only, as do
// "ctSig" and "ctsig": each text finds its own contour type.
TEST_F(ContourTypes, ExactCaseWinsOverFoldedMatch) {
  EXPECT_EQ(ContourTypeFromIdentifier("ctQx"), TContourType::ctQx);
  EXPECT_EQ(ContourTypeFromIdentifier("ctQz"), TContourType::ctQz);
  EXPECT_EQ(ContourTypeFromIdentifier("ctqx"), TContourType::ctLineLoadAppliedX);
  EXPECT_EQ(ContourTypeFromIdentifier("CTQX"), TContourType::ctLineLoadAppliedX);
  EXPECT_EQ(ContourTypeFromIdentifier("ctSig"), TContourType::ctSig);
  EXPECT_EQ(ContourTypeFromIdentifier("ctsig"), TContourType::ctAreaLoadApplied);
}

// Every identifier finds the highest ordinal that carries exactly that text.
TEST_F(ContourTypes, EveryIdentifierRoundTrips) {
  std::map<std::string_view, int> highest;
  for (int i = 0; i < 754; ++i)
    if (!ContourTypeIdentifiers()[CT(i)].empty()) highest[ContourTypeIdentifiers()[CT(i)]] = i;
  int shared = 0;
  for (const auto& [identifier, ordinal] : highest) {
    EXPECT_EQ(ContourTypeFromIdentifier(identifier), CT(ordinal)) << identifier;
    const auto carriers = std::count(ContourTypeIdentifiers().begin(), ContourTypeIdentifiers().end(), identifier);
    EXPECT_LE(carriers, 4) << identifier;
    if (carriers > 1) ++shared;
  }
  EXPECT_EQ(shared, 50);
}

TEST_F(ContourTypes, SecondInitializationChangesNothing) {
  const auto& captions = ContourTypeCaptions();
  const std::vector<std::string> before(captions.begin(), captions.end());
  const std::vector<std::string> reportsBefore(ContourTypeReportNames().begin(), ContourTypeReportNames().end());
  InitializeGlobalDataModelTexts();
  EXPECT_EQ(&captions, &ContourTypeCaptions());
  EXPECT_EQ(std::vector<std::string>(captions.begin(), captions.end()), before);
  EXPECT_EQ(std::vector<std::string>(ContourTypeReportNames().begin(), ContourTypeReportNames().end()), reportsBefore);
}

}  // namespace contour_types_test
