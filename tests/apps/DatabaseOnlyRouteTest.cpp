// A sample written with its project database alone and opened on the
// database route gives what the same sample written in both forms gives on
// the file route: the values of every node and stress point of the soil
// (cartesian and principal stresses, their measures, OCR), which results the
// step holds, the structural forces along the pile, the description and the
// pictures (the first one, a cut showing the displacements and σ'1, the
// forces), the ranges of a cut's principal directions. Besides: a box whose
// pile fills every cell, and two projects open on the database route in one
// process, each reading its own database.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless/HeadlessCrossSectionPicture.h"
#include "apps/headless/HeadlessPicture.h"
#include "apps/headless/HeadlessProject.h"
#include "apps/headless/HeadlessStructuralForcesPicture.h"
#include "features/forces/StructuralForcesCenterLine.h"
#include "features/tables/DistanceMeasurementsInfoBuilder.h"
#include "features/forces/VisualizationDataStructuralForces.h"
#include "features/sections/MeshCrossSection.h"
#include "features/sections/CrossSectionSoilElem.h"
#include "model/datamodel/MshGeometry.h"
#include "visualization/core/DisplayManager.h"
#include "visualization/core/ReportInformation.h"
#include "features/sections/VisualizationDataCrossSection.h"
#include "model/datamodel/ResultData.h"
#include "model/datamodel/SoilElements.h"
#include "model/datamodel/StressPoints.h"
#include "results/DataProvider.h"
#include "tests/support/ReportCatalogue.h"
#include "tests/support/SampleProjects.h"
#include "tests/support/ScopedPrompts.h"
#include "tests/support/ScopedRegistry.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"
#include "model/datamodel/ResultGroups.h"
#include "features/curves/Curve.h"
#include "features/curves/Graph.h"
#include "features/curves/ProjectDataForCurves.h"
#include "model/datamodel/NodeStressPoints.h"
#include "model/datamodel/Structure.h"
#include "project/manager/VistarProjectManager.h"
#include "core/QvxSingleThreadScope.h"
#include "runtime/Format.h"
#include "results/FacadeResultValuesSupplier.h"
#include "tests/support/GrowthRatio.h"

namespace qvx {
namespace database_only_route_test {

using namespace qvx::test;
using enum TContourType;
using enum TProjectRoute;

// A box of 4 × 4 × 4 cells with a pile of 2 × 2 cells at its middle: the
// pile's stress changes along its height.
TSampleProjectSpec BoxWithPile() {
  TSampleProjectSpec spec;
  spec.Box = {4, 4, 4};
  spec.Pile = {1, 1, 2};
  return spec;
}

// The sample in both forms and with its database alone, written once.
struct TSamples {
  ScopedTempFolder Folder;
  std::string Both;
  std::string DatabaseOnly;
  TSamples() {
    TSampleProjectSpec spec = BoxWithPile();
    Both = WriteSampleProject(Folder.Path("both"), "box", spec);
    spec.Files = false;
    DatabaseOnly = WriteSampleProject(Folder.Path("database"), "box", spec);
  }
};
const TSamples& Samples() {
  static const TSamples samples;
  return samples;
}

// The columns of the tables of stresses (cartesian and principal) and of displacements.
constexpr TContourType StressPointTypes[] = {ctSigxxE,
                                             ctSigyyE,
                                             ctSigzzE,
                                             ctSigxy,
                                             ctSigyz,
                                             ctSigzx,
                                             ctSigmaEffective1,
                                             ctSigmaEffective2,
                                             ctSigmaEffective3,
                                             ctSigmaESum2,
                                             ctMeanEffStress,
                                             ctDeviatoricStress,
                                             ctRelativeShearStress,
                                             ctMobilizedShearStrength,
                                             ctSigmaEffective1Max,
                                             ctOCR1,
                                             ctSigxxT,
                                             ctSigmaTotal1};
constexpr TContourType NodeTypes[] = {ctUx,
                                      ctUy,
                                      ctUz,
                                      ctUtot,
                                      ctSigxxE,
                                      ctSigzzE,
                                      ctSigmaEffective1,
                                      ctSigmaEffective3,
                                      ctMeanEffStress,
                                      ctDeviatoricStress,
                                      ctOCR1};

// What a route gives of the opened sample at the step it shows.
struct TRouteFigures {
  std::string Description;
  // Per contour type of StressPointTypes / NodeTypes, the values in element order.
  std::vector<std::vector<double>> AtStressPoints;
  std::vector<std::vector<double>> AtNodes;
  std::vector<bool> Present;
  double LowestForce = 0, HighestForce = 0;
  QImage FirstPicture, SectionPicture, PrincipalSectionPicture, ForcesPicture;
};

QImage Written(THeadlessPlotPicture& APicture, const ScopedTempFolder& AFolder, const std::string& AName) {
  const std::string file = AFolder.Path(AName);
  APicture.WriteToFile(file);
  QImage image;
  image.load(QString::fromStdString(file), "PNG");
  return image;
}

TRouteFigures FiguresOf(const std::string& AProject, TProjectRoute ARoute) {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  ScopedRegistry registry;
  ScopedReportCatalogue catalogue;
  ScopedTempFolder folder;
  TRouteFigures figures;
  THeadlessOpenResult opened = OpenProjectHeadless(AProject, ARoute);
  if (!opened.Loaded) {
    ADD_FAILURE() << opened.Problems;
    return figures;
  }
  TVistarProjectManager& manager = *opened.Manager;
  const std::string text = DescribeOpenedProject(opened);
  // The route and the time the open took are the description's only differences.
  // Less the folder.
  const std::size_t name = text.find("box.q3d");
  figures.Description = text.substr(name, text.find("route:") - name) + text.substr(text.find("materials:"));
  figures.Description = figures.Description.substr(0, figures.Description.find("  opened in"));
  TDataModel& model = *manager.DataModel();
  TResultData& data = *model.ResultData();
  for (std::size_t i = 0; i < ContourTypeCount; ++i)
    figures.Present.push_back(data.IsContourTypePresent(static_cast<TContourType>(i)));
  figures.AtStressPoints.resize(std::size(StressPointTypes));
  figures.AtNodes.resize(std::size(NodeTypes));
  for (TSoilElem* element : model.SoilElementList()) {
    for (std::size_t t = 0; t < std::size(StressPointTypes); ++t)
      for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
        bool failed = false;
        const double value =
            data.GetScalarData(StressPointTypes[t], element, element->GetStressPoint(k), 0, 0, &failed);
        figures.AtStressPoints[t].push_back(failed ? -1e300 : value);
      }
    for (std::size_t t = 0; t < std::size(NodeTypes); ++t)
      for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
        bool failed = false;
        const double value = data.GetSoilNodeScalarData(NodeTypes[t], element, element->Node(k), 0, 0, false, &failed);
        figures.AtNodes[t].push_back(failed ? -1e300 : value);
      }
  }
  // Along the pile's axis, at x = y = 2.
  THeadlessStructuralForcesPicture forces(manager, ParseStructuralForcesLine("2 2 0 2 2 4", true));
  if (forces.View().GetCenterLines()->Count() == 1)
    forces.View().GetCenterLines()->CalcMinMax(figures.LowestForce, figures.HighestForce);
  figures.ForcesPicture = Written(forces, folder, "forces.png");
  THeadlessCrossSectionPicture section(manager, ParseCrossSectionText("cstHorizontal 1.5"));
  figures.SectionPicture = Written(section, folder, "section.png");
  // The same cut showing σ'1.
  const std::unique_ptr<TReportInformation> principal =
      MakeImageItem(9245, "Principal effective stress", {ctSigmaEffective1}, false, TScaleGroup::sgStress);
  {
    TDisplayManager& display = *section.View().DisplayManager();
    display.SetDisplayType(principal.get());
    display.SetPlotTypes();
    display.SetAllowedPlotTypes(display.PlotTypeSet() | TPlotTypes{TPlotType::ptShadings}, TPlotType::ptShadings);
    display.SetPlotType(TPlotType::ptShadings);
    section.View().Initialize();
    figures.PrincipalSectionPicture = Written(section, folder, "principal section.png");
  }
  THeadlessPicture first(manager);
  figures.FirstPicture = Written(first, folder, "first.png");
  EXPECT_TRUE(prompts.Service().Requests().empty()) << prompts.Service().Requests().front().Text;
  return figures;
}

// A project opened headless on a route, with the program's toggles, prompts and registry of its own.
struct TOpenedOnRoute {
  ScopedToggles Toggles;
  ScopedPrompts Prompts;
  ScopedRegistry Registry;
  THeadlessOpenResult Result;
  TOpenedOnRoute(const std::string& AProject, TProjectRoute ARoute) : Result(OpenProjectHeadless(AProject, ARoute)) {}
};

// Relative 1e-6 (the database stores single-precision values), absolute 1e-6 near 0.
bool Near(double A, double B) {
  if (std::isnan(A) || std::isnan(B)) return std::isnan(A) && std::isnan(B);
  return std::fabs(A - B) <= 1e-6 * std::max(1.0, std::max(std::fabs(A), std::fabs(B)));
}

// The places where two lists of values differ, the first few named.
void ExpectSameValues(const std::vector<std::vector<double>>& AFiles, const std::vector<std::vector<double>>& ADatabase,
                      std::span<const TContourType> ATypes, const char* APlace) {
  ASSERT_EQ(AFiles.size(), ADatabase.size());
  for (std::size_t t = 0; t < AFiles.size(); ++t) {
    ASSERT_EQ(AFiles[t].size(), ADatabase[t].size());
    int wrong = 0;
    for (std::size_t i = 0; i < AFiles[t].size(); ++i)
      if (!Near(AFiles[t][i], ADatabase[t][i]) && wrong++ < 2)
        ADD_FAILURE() << ContourTypeIdentifierText(ATypes[t]) << " at " << APlace << " " << i << ": " << ADatabase[t][i]
                      << " on the database route, " << AFiles[t][i] << " from the step files";
  }
}

// The share of pixels whose colours differ by more than a little.
double DifferingShare(const QImage& A, const QImage& B) {
  if (A.size() != B.size() || A.isNull()) return 1.0;
  std::int64_t differing = 0;
  for (int y = 0; y < A.height(); ++y)
    for (int x = 0; x < A.width(); ++x) {
      const QColor a = A.pixelColor(x, y), b = B.pixelColor(x, y);
      if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 24)
        ++differing;
    }
  return static_cast<double>(differing) / (static_cast<double>(A.width()) * A.height());
}

TEST(DatabaseOnlyRoute, TheDatabaseAloneGivesWhatTheStepFilesGive) {
  const TRouteFigures files = FiguresOf(Samples().Both, prFiles);
  const TRouteFigures database = FiguresOf(Samples().DatabaseOnly, prDatabase);
  EXPECT_EQ(database.Description, files.Description);
  EXPECT_NE(files.Description.find("box.q3d: Sample box"), std::string::npos) << files.Description;
  ExpectSameValues(files.AtStressPoints, database.AtStressPoints, StressPointTypes, "stress point");
  ExpectSameValues(files.AtNodes, database.AtNodes, NodeTypes, "node");
  // Principal stresses are no zeros; the OCR, without the largest σ'1 reached (neither form stores it), is none.
  EXPECT_TRUE(std::all_of(database.AtStressPoints[6].begin(), database.AtStressPoints[6].end(),
                          [](double AValue) { return AValue < -1.0; }));
  EXPECT_FALSE(database.Present[static_cast<std::size_t>(ctOCR1)]);
  EXPECT_FALSE(files.Present[static_cast<std::size_t>(ctOCR1)]);
  // No column of values that were never stored. The database's results give no anchor forces and no plates' or
  // geogrids' forces, the step files do.
  const TContourType structureForces[] = {
      ct3DAnchorForce,     ctSpringForce,       ctPlaneStructureN11, ctPlaneStructureN22, ctPlaneStructureQ12,
      ctPlaneStructureQ13, ctPlaneStructureQ23, ctPlaneStructureM11, ctPlaneStructureM22, ctPlaneStructureM12};
  for (std::size_t i = 0; i < ContourTypeCount; ++i) {
    if (std::ranges::find(structureForces, static_cast<TContourType>(i)) != std::end(structureForces)) continue;
    EXPECT_EQ(database.Present[i], files.Present[i]) << ContourTypeIdentifierText(static_cast<TContourType>(i));
  }
  for (const TContourType type : structureForces) {
    if (type == ctSpringForce) continue;
    EXPECT_FALSE(database.Present[static_cast<std::size_t>(type)]) << ContourTypeIdentifierText(type);
  }
  EXPECT_FALSE(database.Present[static_cast<std::size_t>(ctUzMin)]);
  // The pile is compressed at its foot and pulled at its head by some thousands of kN.
  EXPECT_LT(files.LowestForce, -3000);
  EXPECT_GT(files.HighestForce, 3000);
  EXPECT_NEAR(database.LowestForce, files.LowestForce, 1e-6 * std::fabs(files.LowestForce));
  EXPECT_NEAR(database.HighestForce, files.HighestForce, 1e-6 * std::fabs(files.HighestForce));
  EXPECT_LT(DifferingShare(database.FirstPicture, files.FirstPicture), 1e-4);
  EXPECT_LT(DifferingShare(database.SectionPicture, files.SectionPicture), 1e-4);
  EXPECT_LT(DifferingShare(database.PrincipalSectionPicture, files.PrincipalSectionPicture), 1e-4);
  EXPECT_LT(DifferingShare(database.ForcesPicture, files.ForcesPicture), 1e-4);
}

// A run that ends after the description reads the stresses' ranges from the step file: the same text as
// with their group loaded (the pile's stresses vary), and the group is left unloaded.
TEST(DatabaseOnlyRoute, TheDescriptionReadsTheStressRangesWithoutTheirGroupForARunThatEnds) {
  const auto describe = [](TDescriptionStresses AStresses, bool& AGroupLoaded) {
    ScopedToggles toggles;
    ScopedPrompts prompts;
    ScopedReportCatalogue catalogue;
    const THeadlessOpenResult opened = OpenProjectHeadless(Samples().Both, prFiles);
    EXPECT_TRUE(opened.Loaded) << opened.Problems;
    if (!opened.Loaded) return std::string();
    const std::string text = DescribeOpenedProject(opened, AStresses);
    const TDataModel& model = *opened.Manager->DataModel();
    const TResultGroupSet stresses = ContourTypesToResultGroups({ctSigxxE, ctSigyyE, ctSigzzE});
    AGroupLoaded = (model.LoadedResultGroups() | stresses) == model.LoadedResultGroups();
    return text.substr(0, text.find("  opened in"));
  };
  bool loaded = false, readOnlyLoaded = true;
  const std::string withGroup = describe(TDescriptionStresses::dsLoadGroup, loaded);
  const std::string readOnly = describe(TDescriptionStresses::dsReadOnly, readOnlyLoaded);
  EXPECT_TRUE(loaded);
  EXPECT_FALSE(readOnlyLoaded);
  EXPECT_EQ(readOnly, withGroup);
  // Ranges, not one value: the pile's stress changes along its height.
  const std::size_t zz = withGroup.find("σ'zz: ");
  ASSERT_NE(zz, std::string::npos) << withGroup;
  const std::string line = withGroup.substr(zz, withGroup.find('\n', zz) - zz);
  const std::size_t to = line.find(" to ");
  ASSERT_NE(to, std::string::npos) << line;
  EXPECT_NE(line.substr(6, to - 6), line.substr(to + 4, line.find(' ', to + 4) - to - 4)) << line;
}

// The values of a kind of place of every element, by the element's position and the place's: as a visit of the
// elements from AFirst on gives them (ASmoothed: nodes smoothed), or as each place asked on its own gives them.
using TPlaceValues = std::map<std::pair<std::size_t, std::int32_t>, double>;
TPlaceValues Visited(TResultData& AData, std::span<TSoilElem* const> AElements, std::size_t AFirst, bool AAtNodes,
                     TContourType AType, bool ASmoothed) {
  TPlaceValues values;
  const auto take = [&](std::size_t AElement, std::int32_t APlace, double AValue) {
    EXPECT_TRUE(values.emplace(std::pair(AFirst + AElement, APlace), AValue).second) << "a place visited twice";
  };
  const std::span<TSoilElem* const> part = AElements.subspan(AFirst);
  if (AAtNodes) AData.VisitSoilNodeScalarData(AType, part, 0, 0, ASmoothed, take);
  else AData.VisitSoilStressPointScalarData(AType, part, 0, 0, take);
  return values;
}
TPlaceValues AskedOneByOne(TResultData& AData, std::span<TSoilElem* const> AElements, std::size_t AFirst, bool AAtNodes,
                           TContourType AType, bool ASmoothed) {
  TPlaceValues values;
  for (std::size_t e = AFirst; e < AElements.size(); ++e) {
    TSoilElem* element = AElements[e];
    for (std::int32_t k = 0; k < (AAtNodes ? element->NodeCount() : element->NrStressPoints()); ++k) {
      bool failed = false;
      const double value = AAtNodes
                               ? AData.GetSoilNodeScalarData(AType, element, element->Node(k), 0, 0, ASmoothed, &failed)
                               : AData.GetScalarData(AType, element, element->GetStressPoint(k), 0, 0, &failed);
      if (!failed) values.emplace(std::pair(e, k), value);
    }
  }
  return values;
}

// The same places with the same values, to the bit.
void ExpectSameAnswers(const TPlaceValues& AVisited, const TPlaceValues& AAlone) {
  EXPECT_EQ(AVisited.size(), AAlone.size());
  int wrong = 0;
  for (const auto& [place, value] : AAlone) {
    const auto it = AVisited.find(place);
    if ((it == AVisited.end() || std::memcmp(&it->second, &value, sizeof value) != 0) && wrong++ < 3)
      ADD_FAILURE() << "element " << place.first << " place " << place.second << ": "
                    << (it == AVisited.end() ? std::string("not visited") : std::to_string(it->second)) << " for "
                    << value;
  }
}

// The box written with its database alone, of ACells cells a side, and its soil as AMaterials clusters (0: one).
std::string DatabaseOnlyBox(const ScopedTempFolder& AFolder, std::int32_t ACells, std::int32_t AMaterials) {
  TSampleProjectSpec spec;
  spec.Box = {ACells, ACells, ACells};
  spec.Materials = AMaterials;
  spec.Files = false;
  return WriteSampleProject(AFolder.Path(Format("box%d_%d", {ACells, AMaterials})), "box", spec);
}

// A visit of many places gives each place what it gives when asked on its own, also where the database's providers
// read the places of a result at once: the pile's box (two clusters, two mesh entities), a box of five clusters (more
// places than one read keeps to ask on their own), from the first element and from the middle of the list on;
// displacements and stresses the database stores, values derived from them, and a displacement it does not store (no
// place answers).
TEST(DatabaseOnlyRoute, AVisitOfManyPlacesGivesWhatEachPlaceAskedOnItsOwnGives) {
  ScopedTempFolder folder;
  const std::string manyClusters = DatabaseOnlyBox(folder, 5, 5);
  for (const std::string& project : {Samples().DatabaseOnly, manyClusters}) {
    ScopedToggles toggles;
    ScopedPrompts prompts;
    const THeadlessOpenResult opened = OpenProjectHeadless(project, prDatabase);
    ASSERT_TRUE(opened.Loaded) << opened.Problems;
    TDataModel& model = *opened.Manager->DataModel();
    TResultData& data = *model.ResultData();
    std::vector<TSoilElem*> elementList;
    for (std::int32_t i = 0; i < model.SoilElementList().Count(); ++i)
      elementList.push_back(model.SoilElementList().Items(i));
    const std::span<TSoilElem* const> elements(elementList);
    // AtOnce: a value the database stores (or derives) for the places, which its providers read a result at once.
    const struct {
      bool AtNodes;
      TContourType Type;
      bool Smoothed;
      bool AtOnce;
    } cases[] = {{true, ctUtot, false, true},
                 {true, ctUx, false, true},
                 {true, ctUz, true, true},
                 {true, ctSigxxE, false, true},
                 {true, ctSigmaEffective1, false, false},
                 {true, ctPUtot, false, false},
                 {false, ctSigxxE, false, true},
                 {false, ctSigzzE, false, true},
                 {false, ctSigxy, false, true},
                 {false, ctSigmaEffective1, false, false},
                 {false, ctMeanEffStress, false, false}};
    for (const auto& c : cases)
      for (const std::size_t first : {std::size_t{0}, elements.size() / 2}) {
        SCOPED_TRACE(testing::Message() << project << ", " << ContourTypeIdentifierText(c.Type)
                                        << (c.AtNodes ? " at nodes" : " at stress points")
                                        << (c.Smoothed ? ", smoothed" : "") << ", from element " << first);
        const TPlaceValues alone = AskedOneByOne(data, elements, first, c.AtNodes, c.Type, c.Smoothed);
        const std::uint64_t before = TFacadeResultValuesSupplier::QueriesOfThisThread();
        ExpectSameAnswers(Visited(data, elements, first, c.AtNodes, c.Type, c.Smoothed), alone);
        const std::uint64_t asked = TFacadeResultValuesSupplier::QueriesOfThisThread() - before;
        if (c.AtOnce) {
          EXPECT_LT(8 * asked, alone.size());
        }
        if (c.Type == ctPUtot) EXPECT_TRUE(alone.empty());
        else EXPECT_FALSE(alone.empty());
      }
    EXPECT_TRUE(prompts.Service().Requests().empty()) << prompts.Service().Requests().front().Text;
  }
}

// The description of the first picture of a box written with its database alone asks the database once a result it
// reads (the displacements at the nodes, each normal stress at the stress points), not once a place: as many queries
// for a box of 8 times the elements and nodes (counted on one thread).
TEST(DatabaseOnlyRoute, TheDescriptionAsksTheDatabaseOnceAResultWhateverTheNodeCount) {
  ScopedTempFolder folder;
  const auto queries = [&](std::size_t ASize) -> std::uint64_t {
    ScopedToggles toggles;
    ScopedPrompts prompts;
    const std::int32_t cells = ASize == 1 ? 2 : 4;
    const THeadlessOpenResult opened = OpenProjectHeadless(DatabaseOnlyBox(folder, cells, 0), prDatabase);
    EXPECT_TRUE(opened.Loaded) << opened.Problems;
    if (!opened.Loaded) return 0;
    const TQvxSingleThreadScope single;
    const std::uint64_t before = TFacadeResultValuesSupplier::QueriesOfThisThread();
    const std::string description = DescribeOpenedProject(opened, TDescriptionStresses::dsReadOnly);
    EXPECT_NE(description.find("|u| max: "), std::string::npos) << description;
    EXPECT_NE(description.find("σ'zz: "), std::string::npos) << description;
    return TFacadeResultValuesSupplier::QueriesOfThisThread() - before;
  };
  EXPECT_EQ(CountedGrowthRatio(1, queries), 1.0);
}

// Every cell of the box is the pile's: the soil's cluster holds no element.
TEST(DatabaseOnlyRoute, ABoxWhosePileFillsEveryCellOpensOnBothRoutes) {
  ScopedTempFolder folder;
  TSampleProjectSpec spec;
  spec.Box = {2, 2, 2};
  spec.Pile = {0, 0, 2};
  const std::string both = WriteSampleProject(folder.Path("both"), "box", spec);
  spec.Files = false;
  const std::string databaseOnly = WriteSampleProject(folder.Path("database"), "box", spec);
  // σ'zz at the first stress point of every element.
  const auto stresses = [](const std::string& AProject, TProjectRoute ARoute) {
    ScopedToggles toggles;
    ScopedPrompts prompts;
    std::vector<double> values;
    const THeadlessOpenResult opened = OpenProjectHeadless(AProject, ARoute);
    EXPECT_TRUE(opened.Loaded) << opened.Problems;
    if (!opened.Loaded) return values;
    // The description loads the stresses where the step files hold them.
    EXPECT_NE(DescribeOpenedProject(opened).find("box.q3d: Sample box"), std::string::npos);
    TDataModel& model = *opened.Manager->DataModel();
    for (TSoilElem* element : model.SoilElementList()) {
      bool failed = false;
      values.push_back(model.ResultData()->GetScalarData(ctSigzzE, element, element->GetStressPoint(0), 0, 0, &failed));
      EXPECT_FALSE(failed);
    }
    return values;
  };
  const std::vector<double> files = stresses(both, prFiles);
  const std::vector<double> database = stresses(databaseOnly, prDatabase);
  ASSERT_EQ(files.size(), spec.Box.ElementCount());
  ASSERT_EQ(database.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) EXPECT_TRUE(Near(database[i], files[i])) << i;
}

// Writes ASpec as a plain and as a layered sample (a different field) with no step files, opens both on the
// database route and checks each with AExpect(project, layered) once both are open and after each changes its
// step: the project that did not change last is checked first, so neither reads what the other loaded last.
template <typename TExpect>
void ExpectEachReadsItsOwn(TSampleProjectSpec ASpec, const TExpect& AExpect) {
  ScopedTempFolder folder;
  ASpec.Files = false;
  ASpec.Layered = false;
  const std::string plain = WriteSampleProject(folder.Path("plain"), "box", ASpec);
  ASpec.Layered = true;
  const std::string layered = WriteSampleProject(folder.Path("layered"), "box", ASpec);
  THeadlessOpenResult first = OpenProjectHeadless(plain, prDatabase);
  ASSERT_TRUE(first.Loaded) << first.Problems;
  THeadlessOpenResult second = OpenProjectHeadless(layered, prDatabase);
  ASSERT_TRUE(second.Loaded) << second.Problems;
  AExpect(first, false);
  AExpect(second, true);
  ASSERT_EQ(first.Manager->SetStepNr(1), ceNone) << first.Manager->DataLoader()->LoadProblems();
  AExpect(second, true);
  AExpect(first, false);
  ASSERT_EQ(second.Manager->SetStepNr(3), ceNone) << second.Manager->DataLoader()->LoadProblems();
  AExpect(first, false);
  AExpect(second, true);
}

// Two samples of different fields (the second written with a layered
// displacement) open on the database route at once: each reads its own
// database at its own step, whichever opened last or changed its step last.
TEST(DatabaseOnlyRoute, TwoProjectsOnTheDatabaseRouteEachReadTheirOwnDatabaseAndStep) {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  TSampleProjectSpec spec;
  spec.Box = {2, 2, 2};
  // The largest displacement of every node of a project at the step it shows, against its field.
  const auto expectField = [](THeadlessOpenResult& AOpened, bool ALayered) {
    TDataModel& model = *AOpened.Manager->DataModel();
    const std::int32_t step = model.StepNr();
    int wrong = 0;
    for (TSoilElem* element : model.SoilElementList())
      for (std::int32_t k = 0; k < element->NodeCount(); ++k) {
        const TNode node = element->Node(k);
        const TQvxPointRec x = node.Coord();
        const canonical::TPoint u = ALayered ? SampleLayeredDisplacement({x.X, x.Y, x.Z}, step, 3)
                                             : SampleDisplacement({x.X, x.Y, x.Z}, step, 3);
        bool failed = false;
        const double ux = model.ResultData()->GetSoilNodeScalarData(ctUx, element, node, 0, 0, false, &failed);
        if ((failed || std::fabs(ux - u.X) > 1e-9 * std::max(1.0, std::fabs(u.X))) && wrong++ < 2)
          ADD_FAILURE() << (ALayered ? "layered" : "plain") << " step " << step << " node " << node.ID() << ": " << ux
                        << " for " << u.X;
      }
  };
  ExpectEachReadsItsOwn(spec, expectField);
}

// The same two samples with a node stored as a curve point: each project's curve of the node over its steps
// reads its own database, whichever project opened last or changed its step last.
TEST(DatabaseOnlyRoute, TwoProjectsOnTheDatabaseRouteEachCurveTheirOwnNode) {
  ScopedToggles toggles;
  ScopedPrompts prompts;
  constexpr std::int32_t node = 14;
  TSampleProjectSpec spec;
  spec.Box = {2, 2, 2};
  spec.CurvePoints = {node};
  // The curve of the node's ux over the steps, against the project's field at every step.
  const auto expectCurve = [&](THeadlessOpenResult& AOpened, bool ALayered) {
    SCOPED_TRACE(ALayered ? "layered" : "plain");
    TDataModel& model = *AOpened.Manager->DataModel();
    TProjectDataForCurvesPreCalc data(*AOpened.Manager, model);
    ASSERT_EQ(data.CurvePointCount(), 1);
    const TNodeStressPoint& point = data.CurvePoint(0);
    ASSERT_EQ(point.ID(), node);
    TGraph graph(&model, AOpened.Manager->ProjectType());
    TCurve& curve = graph.AddCurve();
    curve.PointX().SetContourType(ctNone);
    curve.PointX().SetProjectDataType(ProjectDataStep);
    curve.PointY().SetNSP(&point);
    curve.PointY().SetContourType(ctUx);
    data.Generate(graph, curve);
    ASSERT_EQ(curve.Points.size(), 6u);
    const TQvxPointRec x = point.Coord();
    for (std::int32_t step = 0; step < 6; ++step) {
      const canonical::TPoint u =
          ALayered ? SampleLayeredDisplacement({x.X, x.Y, x.Z}, step, 3) : SampleDisplacement({x.X, x.Y, x.Z}, step, 3);
      EXPECT_NEAR(curve.Points[static_cast<std::size_t>(step)].Y(), u.X, 1e-9 * std::max(1.0, std::fabs(u.X))) << step;
    }
  };
  ExpectEachReadsItsOwn(spec, expectCurve);
}

// The distance tool between a node at the foot and one at the head of the box, on the step files and on the
// database alone: the deformed line moves by the step's displacements (the sample's field) on both routes, at the
// step first shown and after a change of step, without strains asked for (whose displacements the database route
// reads into the model's node buffer, which the tool read alone).
TEST(DatabaseOnlyRoute, TheDistanceToolMeasuresTheStepsDisplacementsOnEveryRoute) {
  const std::pair<std::string, TProjectRoute> routes[] = {{Samples().Both, prFiles},
                                                          {Samples().DatabaseOnly, prDatabase}};
  std::vector<double> elongations[2];
  for (std::size_t r = 0; r < 2; ++r) {
    SCOPED_TRACE(ProjectRouteName(routes[r].second));
    ScopedToggles toggles;
    ScopedPrompts prompts;
    ScopedRegistry registry;
    THeadlessOpenResult opened = OpenProjectHeadless(routes[r].first, routes[r].second);
    ASSERT_TRUE(opened.Loaded) << opened.Problems;
    TVistarProjectManager& manager = *opened.Manager;
    TDataModel& model = *manager.DataModel();
    // The lowest and the highest node over the box's first corner.
    std::int32_t foot = 0, head = 0;
    for (const TNode node : model.Nodes()) {
      const TQvxPointRec x = node.Coord();
      if (x.X != 0 || x.Y != 0) continue;
      if (!foot || x.Z < model.Nodes().Get(foot).Coord().Z) foot = node.ID();
      if (!head || x.Z > model.Nodes().Get(head).Coord().Z) head = node.ID();
    }
    ASSERT_NE(foot, head);
    for (const std::int32_t step : {-1, 2}) {
      if (step >= 0) {
        ASSERT_EQ(manager.SetStepNr(step), ceNone) << manager.DataLoader()->LoadProblems();
      }
      TDistPoint ends[2];
      for (int e = 0; e < 2; ++e) {
        ends[e].PointType = TModelComponentType::esNode;
        ends[e].PointNr = e == 0 ? foot : head;
        model.FillDistPoint(ends[e]);
      }
      const TMeasurementInfo measurement(ends[0].Position, ends[1].Position, ends[0].PosDeformed, ends[1].PosDeformed,
                                         {TMeasurementInfoOption::mioIs3D});
      const auto moved = [&](const TQvxPointRec& AAt) {
        const canonical::TPoint u = SampleDisplacement({AAt.X, AAt.Y, AAt.Z}, model.StepNr(), 3);
        return AAt + TQvxPointRec::Create(u.X, u.Y, u.Z);
      };
      const TQvxPointRec original = ends[1].Position - ends[0].Position;
      const TQvxPointRec deformed = moved(ends[1].Position) - moved(ends[0].Position);
      const double expected = TQvxPointRec::Dot(original, deformed) / original.Length() - original.Length();
      ASSERT_GT(std::fabs(expected), 1e-3) << "the field stretches the line";
      EXPECT_TRUE(Near(measurement.Elongation(), expected))
          << "step " << model.StepNr() << ": " << measurement.Elongation() << " for " << expected;
      elongations[r].push_back(measurement.Elongation());
    }
  }
  ASSERT_EQ(elongations[0].size(), elongations[1].size());
  for (std::size_t i = 0; i < elongations[0].size(); ++i) EXPECT_TRUE(Near(elongations[0][i], elongations[1][i]));
}

// The strains of the box at the step it shows against its field, at every stress point and node, and the
// increments and phase displacements the step does not store (no block, no variable in the database) as absent:
// not offered, and NaN where they are read all the same. On the step files, on the database beside them and on
// the database alone; at the step first shown and after a change of step.
TEST(DatabaseOnlyRoute, StrainsFollowTheStoredDisplacementsAndIncrementsNotStoredAreAbsentOnEveryRoute) {
  ScopedTempFolder folder;
  TSampleProjectSpec spec;
  const std::string both = WriteSampleProject(folder.Path("both"), "box", spec);
  spec.Files = false;
  const std::string databaseOnly = WriteSampleProject(folder.Path("database"), "box", spec);
  constexpr TContourType Strains[] = {ctEpsxx, ctEpszz, ctGamzx, ctTotalVolumetricStrain};
  constexpr TContourType NotStored[] = {ctdUx, ctdUtot, ctdEpsxx, ctIncrementalVolumetricStrain,
                                        ctPUx, ctPUtot, ctPEpsxx, ctPhaseVolumetricStrain};
  const std::pair<std::string, TProjectRoute> routes[] = {
      {both, prFiles}, {both, prDatabase}, {databaseOnly, prDatabase}};
  for (const auto& [project, route] : routes) {
    SCOPED_TRACE(project == both ? (route == prFiles ? "step files" : "database and step files") : "database alone");
    TOpenedOnRoute opened(project, route);
    ASSERT_TRUE(opened.Result.Loaded) << opened.Result.Problems;
    TVistarProjectManager& manager = *opened.Result.Manager;
    TDataModel& model = *manager.DataModel();
    for (const std::int32_t step : {5, 2}) {
      ASSERT_EQ(manager.SetStepNr(step), ceNone) << manager.DataLoader()->LoadProblems();
      manager.PrepareResultData(Strains);
      manager.PrepareResultData(NotStored);
      TResultData& data = *model.ResultData();
      // The field is linear: its strains are the differences of the displacements over a metre.
      const auto along = [&](int AAxis, int AComponent) {
        const canonical::TPoint d =
            SampleDisplacement({AAxis == 0 ? 1.0 : 0.0, AAxis == 1 ? 1.0 : 0.0, AAxis == 2 ? 1.0 : 0.0}, step, 3);
        const canonical::TPoint o = SampleDisplacement({0, 0, 0}, step, 3);
        return AComponent == 0 ? d.X - o.X : AComponent == 1 ? d.Y - o.Y : d.Z - o.Z;
      };
      const double expected[] = {along(0, 0), along(2, 2), along(2, 0) + along(0, 2),
                                 along(0, 0) + along(1, 1) + along(2, 2)};
      ASSERT_GT(expected[1], 0.001);
      int wrong = 0;
      const auto expectValue = [&](TContourType AType, double AValue, bool AFailed, double AExpected) {
        if ((AFailed || !(std::fabs(AValue - AExpected) <= 1e-9)) && wrong++ < 4)
          ADD_FAILURE() << ContourTypeIdentifierText(AType) << " at step " << step << ": " << AValue
                        << (AFailed ? " (failed)" : "") << " for " << AExpected;
      };
      const auto expectAbsent = [&](TContourType AType, double AValue, bool AFailed) {
        if ((!AFailed || !std::isnan(AValue)) && wrong++ < 4)
          ADD_FAILURE() << ContourTypeIdentifierText(AType) << " at step " << step << ": " << AValue
                        << (AFailed ? "" : ", not failed");
      };
      for (const TContourType type : Strains) EXPECT_TRUE(data.IsContourTypePresent(type));
      for (const TContourType type : NotStored)
        EXPECT_FALSE(data.IsContourTypePresent(type)) << ContourTypeIdentifierText(type);
      for (TSoilElem* element : model.SoilElementList())
        for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
          TStressPoint* point = element->GetStressPoint(k);
          const TNode node = element->Node(k);
          for (std::size_t t = 0; t < std::size(Strains); ++t) {
            bool failed = false;
            const double value = data.GetScalarData(Strains[t], element, point, 0, 0, &failed);
            expectValue(Strains[t], value, failed, expected[t]);
            failed = false;
            const double atNode = data.GetSoilNodeScalarData(Strains[t], element, node, 0, 0, false, &failed);
            expectValue(Strains[t], atNode, failed, expected[t]);
          }
          for (const TContourType type : NotStored) {
            const bool atNodes = type == ctdUx || type == ctdUtot || type == ctPUx || type == ctPUtot;
            bool failed = false;
            const double value = atNodes ? data.GetSoilNodeScalarData(type, element, node, 0, 0, false, &failed)
                                         : data.GetScalarData(type, element, point, 0, 0, &failed);
            expectAbsent(type, value, failed);
          }
        }
    }
    EXPECT_TRUE(opened.Prompts.Service().Requests().empty());
  }
}

// The strip's strains at the step it shows against its field, at every stress point and node, and the strains
// of the increments and phase displacements it does not store as absent: on the step files, on the database
// beside them and on the database alone, at the step first shown and after changes of step. The plane route
// reads its results through the database: its strains too come from the displacements the database holds.
TEST(DatabaseOnlyRoute, TheStripsStrainsFollowItsStoredDisplacementsOnEveryRoute) {
  ScopedTempFolder folder;
  TSampleProjectSpec spec;
  spec.Kind = TSampleKind::skStrip;
  const std::string both = WriteSampleProject(folder.Path("both"), "strip", spec);
  spec.Files = false;
  const std::string databaseOnly = WriteSampleProject(folder.Path("database"), "strip", spec);
  constexpr TContourType Strains[] = {ctEpsxx, ctEpsyy, ctGamxy, ctTotalVolumetricStrain};
  // The strip stores neither increments nor phase displacements: no strains of them.
  constexpr TContourType NotStored[] = {ctdEpsxx, ctIncrementalVolumetricStrain, ctPEpsxx, ctPhaseVolumetricStrain};
  const std::pair<std::string, TProjectRoute> routes[] = {
      {both, prFiles}, {both, prDatabase}, {databaseOnly, prDatabase}};
  for (const auto& [project, route] : routes) {
    SCOPED_TRACE(project == both ? (route == prFiles ? "step files" : "database and step files") : "database alone");
    TOpenedOnRoute opened(project, route);
    ASSERT_TRUE(opened.Result.Loaded) << opened.Result.Problems;
    TVistarProjectManager& manager = *opened.Result.Manager;
    TDataModel& model = *manager.DataModel();
    for (const std::int32_t step : {model.StepNr(), 2, 5}) {
      SCOPED_TRACE(testing::Message() << "step " << step);
      if (step != model.StepNr()) {
        ASSERT_EQ(manager.SetStepNr(step), ceNone) << manager.DataLoader()->LoadProblems();
      }
      manager.PrepareResultData(Strains);
      manager.PrepareResultData(NotStored);
      TResultData& data = *model.ResultData();
      // The field is linear: its strains are the differences of the displacements over a metre.
      const auto along = [&](int AAxis, int AComponent) {
        const canonical::TPoint d = SampleDisplacement({AAxis == 0 ? 1.0 : 0.0, AAxis == 1 ? 1.0 : 0.0, 0.0}, step, 2);
        const canonical::TPoint o = SampleDisplacement({0, 0, 0}, step, 2);
        return AComponent == 0 ? d.X - o.X : d.Y - o.Y;
      };
      const double expected[] = {along(0, 0), along(1, 1), along(1, 0) + along(0, 1), along(0, 0) + along(1, 1)};
      ASSERT_GT(std::fabs(expected[0]), 0.0005);
      int wrong = 0;
      const auto expectValue = [&](TContourType AType, const char* APlace, double AValue, bool AFailed,
                                   double AExpected) {
        if ((AFailed || !(std::fabs(AValue - AExpected) <= 1e-9)) && wrong++ < 4)
          ADD_FAILURE() << ContourTypeIdentifierText(AType) << " at a " << APlace << ": " << AValue
                        << (AFailed ? " (failed)" : "") << " for " << AExpected;
      };
      for (const TContourType type : Strains)
        EXPECT_TRUE(data.IsContourTypePresent(type)) << ContourTypeIdentifierText(type);
      for (const TContourType type : NotStored)
        EXPECT_FALSE(data.IsContourTypePresent(type)) << ContourTypeIdentifierText(type);
      for (TSoilElem* element : model.SoilElementList())
        for (std::int32_t k = 0; k < element->NrStressPoints(); ++k) {
          TStressPoint* point = element->GetStressPoint(k);
          const TNode node = element->Node(k);
          for (std::size_t t = 0; t < std::size(Strains); ++t) {
            bool failed = false;
            const double value = data.GetScalarData(Strains[t], element, point, 0, 0, &failed);
            expectValue(Strains[t], "stress point", value, failed, expected[t]);
            failed = false;
            const double atNode = data.GetSoilNodeScalarData(Strains[t], element, node, 0, 0, false, &failed);
            expectValue(Strains[t], "node", atNode, failed, expected[t]);
          }
          for (const TContourType type : NotStored) {
            bool failed = false;
            const double value = data.GetScalarData(type, element, point, 0, 0, &failed);
            if (!std::isnan(value) && wrong++ < 4)
              ADD_FAILURE() << ContourTypeIdentifierText(type) << " at a stress point: " << value;
          }
        }
    }
    EXPECT_TRUE(opened.Prompts.Service().Requests().empty());
  }
}

// The box with its structures: the nodes its plates and its geogrid share with the soil read the soil's
// displacements of the step shown (the sample's field), from the step files and from the database alone. At the
// step first shown, after a change of step, and after walks through the steps under the views' lock (as a chart of
// cross-section curves and the animation's film make them) that end on the step they left or on another one.
TEST(DatabaseOnlyRoute, AStructuresNodesReadTheSoilsDisplacementsOfTheStepAfterAnyWalkOnEveryRoute) {
  ScopedTempFolder folder;
  TSampleProjectSpec spec;
  spec.Structures = true;
  const std::string both = WriteSampleProject(folder.Path("both"), "box", spec);
  spec.Files = false;
  const std::string databaseOnly = WriteSampleProject(folder.Path("database"), "box", spec);
  constexpr TContourType Components[] = {ctUx, ctUy, ctUz};
  constexpr TContourType Strains[] = {ctEpsxx};
  // How each check reaches its step: opened, set, or walked under the lock through other steps to its end; with
  // the strains asked for before, whose displacements the step's reads fill the node buffers with too.
  struct TWalk {
    const char* Name;
    std::vector<std::int32_t> Steps;
    bool Locked;
    bool StrainsFirst;
  };
  const TWalk walks[] = {{"first shown", {}, false, false},
                         {"set", {2}, false, false},
                         {"walked back", {1, 4, 2}, true, false},
                         {"walked on", {5, 1, 4}, true, false},
                         {"walked back after strains", {1, 5, 3}, true, true}};
  for (const auto& [project, route] :
       {std::pair<std::string, TProjectRoute>{both, prFiles}, {databaseOnly, prDatabase}}) {
    SCOPED_TRACE(project == both ? "step files" : "database alone");
    TOpenedOnRoute opened(project, route);
    ASSERT_TRUE(opened.Result.Loaded) << opened.Result.Problems;
    TVistarProjectManager& manager = *opened.Result.Manager;
    TDataModel& model = *manager.DataModel();
    for (const TWalk& walk : walks) {
      SCOPED_TRACE(walk.Name);
      if (walk.StrainsFirst) manager.PrepareResultData(Strains);
      if (walk.Locked) manager.LockUpdateOnChangeStep(true);
      for (const std::int32_t step : walk.Steps)
        ASSERT_EQ(manager.SetStepNr(step), ceNone) << manager.DataLoader()->LoadProblems();
      if (walk.Locked) manager.LockUpdateOnChangeStep(false);
      ASSERT_TRUE(walk.Steps.empty() || model.StepNr() == walk.Steps.back());
      std::int32_t nodes = 0, wrong = 0;
      const TStructureList& structures = model.StructureList();
      for (std::int32_t s = 0; s < structures.Count(); ++s) {
        TStructure* structure = structures.Items(s);
        if (structure->StructureType() != TStructureType::fsPlate &&
            structure->StructureType() != TStructureType::fsGeoGrid)
          continue;
        for (std::int32_t n = 0; n < structure->Nodes().Count(); ++n, ++nodes) {
          const TNode node = structure->Nodes().Items(n);
          const TQvxPointRec at = node.Coord();
          const canonical::TPoint u = SampleDisplacement({at.X, at.Y, at.Z}, model.StepNr(), 3);
          const double expected[] = {u.X, u.Y, u.Z};
          for (std::size_t c = 0; c < std::size(Components); ++c) {
            bool hidden = false;
            const double value = model.GetStructureNodeContourTypeData(Components[c], structure, node, true, &hidden);
            if ((hidden || !Near(value, expected[c])) && wrong++ < 4)
              ADD_FAILURE() << ContourTypeIdentifierText(Components[c]) << " of node " << node.ID() << " at step "
                            << model.StepNr() << ": " << value << (hidden ? " (hidden)" : "") << " for " << expected[c];
          }
        }
      }
      EXPECT_GT(nodes, 0);
    }
  }
}

// A cut's pictures of principal strains and stresses drawn as principal directions, as a user gets them after
// "Principal strain directions": on every route the range in the title is that of the step's principal values
// at the stress points of the cut's elements (a single principal value, not the zeros of the two others), and a
// strain the step does not store gives no results.
TEST(DatabaseOnlyRoute, ACutsPrincipalDirectionsShowTheStepsPrincipalValuesOnEveryRoute) {
  struct TCase {
    TContourType Type;
    std::vector<TContourType> Members;  // the principal values the picture shows; none: not stored
    TScaleGroup Group;
  };
  const TCase cases[] = {
      {ctEps1, {ctEps1}, TScaleGroup::sgTotalStrain},
      {ctEps2, {ctEps2}, TScaleGroup::sgTotalStrain},
      {ctEps3, {ctEps3}, TScaleGroup::sgTotalStrain},
      {ctTotPrincipalStrain, {ctEps1, ctEps2, ctEps3}, TScaleGroup::sgTotalStrain},
      {ctdEps1, {}, TScaleGroup::sgIncrementalStrain},
      {ctPEps3, {}, TScaleGroup::sgPhaseStrain},
      {ctSigmaEffective1, {ctSigmaEffective1}, TScaleGroup::sgStress},
      {ctSigmaEffective3, {ctSigmaEffective3}, TScaleGroup::sgStress},
      {ctPrincipalEffectiveStress, {ctSigmaEffective1, ctSigmaEffective2, ctSigmaEffective3}, TScaleGroup::sgStress},
  };
  const std::pair<std::string, TProjectRoute> routes[] = {
      {Samples().Both, prFiles}, {Samples().Both, prDatabase}, {Samples().DatabaseOnly, prDatabase}};
  for (const auto& [project, route] : routes) {
    SCOPED_TRACE(project == Samples().Both ? ProjectRouteName(route) : "database alone");
    ScopedToggles toggles;
    ScopedPrompts prompts;
    ScopedRegistry registry;
    ScopedReportCatalogue catalogue;
    ScopedTempFolder folder;
    THeadlessOpenResult opened = OpenProjectHeadless(project, route);
    ASSERT_TRUE(opened.Loaded) << opened.Problems;
    TVistarProjectManager& manager = *opened.Manager;
    TResultData& data = *manager.DataModel()->ResultData();
    THeadlessCrossSectionPicture section(manager, ParseCrossSectionText("cstVertical 0 1.5 0.75 4 1.5 0.75"), 480, 320);
    TVisualizationDataCrossSection& view = section.View();
    TDisplayManager& display = *view.DisplayManager();
    for (const TCase& c : cases) {
      SCOPED_TRACE(ContourTypeIdentifierText(c.Type));
      const std::unique_ptr<TReportInformation> item =
          MakeImageItem(9300 + static_cast<std::int32_t>(c.Type), "Principal values", {c.Type}, false, c.Group);
      display.SetDisplayType(item.get());
      display.SetPlotTypes();
      ASSERT_TRUE(display.PlotTypeSet().Contains(TPlotType::ptPrincipalDirectionsNoColour));
      display.SetPlotType(TPlotType::ptPrincipalDirectionsNoColour);
      view.Initialize();
      Written(section, folder, "principal.png");
      double lo = INFINITY, hi = -INFINITY;
      for (const TCrossSectionSoilElem* cut : view.CrossSectionData().CrossSectionSoilElemList())
        for (std::int32_t k = 0; k < cut->SoilElem()->NrStressPoints(); ++k)
          for (const TContourType member : c.Members) {
            bool failed = false;
            const double v =
                data.GetScalarData(member, cut->SoilElem(), cut->SoilElem()->GetStressPoint(k), 0, 0, &failed);
            ASSERT_FALSE(failed);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
          }
      if (c.Members.empty()) {
        EXPECT_GT(display.MinDisplayedValue(), display.MaxDisplayedValue()) << "results of a strain not stored";
        continue;
      }
      ASSERT_NE(lo, 0.0);
      EXPECT_TRUE(Near(display.MinDisplayedValue(), lo)) << display.MinDisplayedValue() << " for " << lo;
      EXPECT_TRUE(Near(display.MaxDisplayedValue(), hi)) << display.MaxDisplayedValue() << " for " << hi;
    }
    EXPECT_TRUE(prompts.Service().Requests().empty());
  }
}

}  // namespace database_only_route_test
}  // namespace qvx
