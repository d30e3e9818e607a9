// The line cross section through the 3 × 3 × 3 box with linear result fields:
// chains of entry, middle and exit ordered along the line, without gaps or
// overlaps also where the line runs along edges, through nodes or in faces;
// clipping of finite lines; the closest run; the same result on one and on
// eight threads and with a filter's candidate elements; the checks with their
// one message, and the dump file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/HiddenSettings.h"
#include "features/sections/CrossSectionLine.h"
#include "model/datamodel/SoilElements.h"
#include "runtime/Exceptions.h"
#include "runtime/Format.h"
#include "tests/support/CrossSectionFixtures.h"
#include "tests/support/LocalizedNumbers.h"
#include "tests/support/ScopedLoopThreads.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/ScopedToggles.h"

namespace qvx {
namespace cross_section_line_test {

using namespace qvx::test;
using R = TQvxPointRec;

// Skips the elements whose centre lies in 1 < x < 2 (a gap in the box).
class TMiddleColumnFilter : public TSoilElemFilter {
public:
  std::unique_ptr<TSoilElemFilter> Clone() const override { return std::make_unique<TMiddleColumnFilter>(); }
  bool ShouldSkip(const TSoilElem* AElement) const override {
    const double x = AElement->GetCenterPoint().X;
    return TSoilElemFilter::ShouldSkip(AElement) || (x > 1 && x < 2);
  }
};

// Names the elements whose centre lies in y < 1.5 as its candidates and skips all others.
class TCandidateFilter : public TSoilElemFilter {
public:
  explicit TCandidateFilter(const TDataModel& AModel) {
    for (TSoilElem* e : AModel.SoilElementList())
      if (e->GetCenterPoint().Y < 1.5) FCandidates.push_back(e);
  }
  std::unique_ptr<TSoilElemFilter> Clone() const override { return std::make_unique<TCandidateFilter>(*this); }
  bool ShouldSkip(const TSoilElem* AElement) const override {
    return TSoilElemFilter::ShouldSkip(AElement) || AElement->GetCenterPoint().Y >= 1.5;
  }
  const std::vector<TSoilElem*>* CandidateElements() const override { return &FCandidates; }

private:
  std::vector<TSoilElem*> FCandidates;
};

// The current folder for the life of the guard.
class ScopedCurrentFolder {
public:
  explicit ScopedCurrentFolder(const std::string& AFolder) : FSaved(std::filesystem::current_path()) {
    std::filesystem::current_path(AFolder);
  }
  ~ScopedCurrentFolder() { std::filesystem::current_path(FSaved); }

private:
  std::filesystem::path FSaved;
};

// The toggles of the checks for the life of the guard, read as at start-up.
class ScopedLineToggles {
public:
  ScopedLineToggles(std::initializer_list<const char*> AOn) {
    for (const char* name : AOn) SetHiddenSetting(name, true);
    ReadLineCrossSectionToggles();
  }
  ~ScopedLineToggles() {
    FToggles.reset();
    ReadLineCrossSectionToggles();
  }

private:
  std::unique_ptr<ScopedToggles> FToggles = std::make_unique<ScopedToggles>();
};

struct LineCrossSection : ::testing::Test {
  ScopedFakeResultData Results;
  std::unique_ptr<TDataModel> Model = CreateDataModel();
  TAnalyticFields Fields;

  void SetUp() override {
    BuildCrossSectionBox(*Model);
    Fields.Install(Results.Last());
  }
  std::unique_ptr<TCrossSectionLine> Line(const R& AP1, const R& AP2, bool AInfinite,
                                          const TSoilElemFilter* AFilter = nullptr) {
    auto line = std::make_unique<TCrossSectionLine>(Model.get(), 0, AP1, AP2, AInfinite, AFilter);
    line->BuildCrossSectionList(1e-12);
    return line;
  }
};

double DistanceFromLine(const R& AP, const R& AOrigin, const R& ADirection) {
  const R d = AP - AOrigin;
  return (d - R::Dot(d, ADirection) * ADirection).Length();
}

// The chain runs without gap or overlap from AFrom to ATo along the line,
// every point on it, the middle between entry and exit, each element once, and
// the displacement field at every point exact (so the local coordinates are
// right).
void ExpectChain(TCrossSectionLine& ALine, const TAnalyticFields& AFields, const R& AFrom, const R& ATo) {
  const TCrossSectionSoilElemList& list = ALine.CrossSectionSoilElemList();
  ASSERT_GT(list.Count(), 0);
  ALine.CalculateValuesForCrossSectionSoilElemList({TContourType::ctUx, TContourType::ctUy, TContourType::ctUz}, false,
                                                   0);
  const R d = ALine.Direction();
  double length = 0;
  std::vector<const TSoilElem*> elements;
  for (int i = 0; i < list.Count(); ++i) {
    const TCrossSectionSoilElem& s = *list.Items(i);
    ASSERT_EQ(s.NrPoints(), 3);
    const R entry = s.GetPoint(0)->Coord(), middle = s.GetPoint(1)->Coord(), exit = s.GetPoint(2)->Coord();
    EXPECT_GT(R::Dot(exit - entry, d), 1e-5) << "segment " << i;
    EXPECT_LT(R::Distance(middle, R::Average(entry, exit)), 1e-12);
    if (i > 0) {
      EXPECT_LT(R::Distance(list.Items(i - 1)->GetPoint(2)->Coord(), entry), 1e-9) << "gap before " << i;
    }
    length += R::Distance(entry, exit);
    for (const TCrossSectionSoilElemPoint* p : s.Points()) {
      EXPECT_LT(DistanceFromLine(p->Coord(), ALine.StartPoint(), d), 1e-9);
      const R u = AFields.Displacement(p->Coord());
      EXPECT_NEAR(p->X(), u.X, 1e-12);
      EXPECT_NEAR(p->Y(), u.Y, 1e-12);
      EXPECT_NEAR(p->Z(), u.Z, 1e-12);
    }
    for (const TSoilElem* e : elements) EXPECT_NE(e, s.SoilElem()) << "element twice";
    elements.push_back(s.SoilElem());
  }
  EXPECT_LT(R::Distance(list.Items(0)->GetPoint(0)->Coord(), AFrom), 1e-9);
  EXPECT_LT(R::Distance(list.Items(list.Count() - 1)->GetPoint(2)->Coord(), ATo), 1e-9);
  EXPECT_NEAR(length, R::Distance(AFrom, ATo), 1e-9);
}

TEST_F(LineCrossSection, ChainsThroughTheBoxAlongEdgesNodesAndFaces) {
  for (const TBoxLine& line : CrossSectionBoxLines) {
    SCOPED_TRACE(line.Name);
    // The infinite line through the whole box, given by two points inside it.
    const R a = 0.7 * line.Entry + 0.3 * line.Exit, b = 0.4 * line.Entry + 0.6 * line.Exit;
    std::unique_ptr<TCrossSectionLine> section;
    ASSERT_NO_THROW(section = Line(a, b, true));
    ExpectChain(*section, Fields, line.Entry, line.Exit);
    // Reversed, the chain runs the other way.
    ASSERT_NO_THROW(section = Line(b, a, true));
    ExpectChain(*section, Fields, line.Exit, line.Entry);
  }
}

TEST_F(LineCrossSection, FiniteLinesAreClippedToTheirEnds) {
  const TBoxLine& line = CrossSectionBoxLines[0];
  // Start and end inside elements: the entry is the start point, the exit the end point.
  const R a = 0.8 * line.Entry + 0.2 * line.Exit, b = 0.25 * line.Entry + 0.75 * line.Exit;
  auto inside = Line(a, b, false);
  ExpectChain(*inside, Fields, a, b);
  // Ends beyond the box: the chain is the box's stretch.
  auto across = Line(line.Entry + -1.0 * (line.Exit - line.Entry), line.Exit + 0.5 * (line.Exit - line.Entry), false);
  ExpectChain(*across, Fields, line.Entry, line.Exit);
  // A line that misses the mesh, and one whose points coincide: nothing, no exception.
  EXPECT_EQ(Line({5, 5, 5}, {6, 7, 5}, true)->CrossSectionSoilElemList().Count(), 0);
  EXPECT_EQ(Line({1.2, 1.3, 1.4}, {1.2, 1.3, 1.4}, false)->CrossSectionSoilElemList().Count(), 0);
}

TEST_F(LineCrossSection, ALineTouchingTheMeshInOnePointHasNoSegment) {
  // Through the corner (0, 0, 0) only, outside the box elsewhere.
  EXPECT_EQ(Line({-1, 1, 0}, {1, -1, 0}, false)->CrossSectionSoilElemList().Count(), 0);
  EXPECT_EQ(Line({-1, 1, 0}, {1, -1, 0}, true)->CrossSectionSoilElemList().Count(), 0);
}

TEST_F(LineCrossSection, NormalDirectionAndDefinition) {
  TCrossSectionLine x(Model.get(), 1, {0, 0, 0}, {2, 0, 0}, true, nullptr);
  EXPECT_EQ(x.Direction(), (R{1, 0, 0}));
  EXPECT_EQ(x.Normal(), (R{0, 0, 1}));  // from the y axis
  TCrossSectionLine y(Model.get(), 1, {0, 0, 0}, {0.1, 1, 0}, false, nullptr);
  EXPECT_NEAR(R::Dot(y.Normal(), R{0, 0, 1}), 0.0, 1e-15);  // |y| ≥ 0.9: from the z axis
  EXPECT_NEAR(y.Normal().Length(), 1.0, 1e-15);
  EXPECT_EQ(y.CrossSectionType(), TCrossSectionType::cst3DLine);
  const TCrossSectionPoints points = y.GetCSPoints();
  EXPECT_EQ(points.CSType, TCrossSectionType::cst3DLine);
  EXPECT_EQ(points.P2, (R{0.1, 1, 0}));
  EXPECT_FALSE(points.IsInfinite);
  // Made from its record; a clone keeps the flag and the factory.
  const auto made = TBaseCrossSection::CreateFromCSPoints(
      Model.get(), 2, TCrossSectionPoints::Create3DLineCSPoints({0, 0.5, 0.5}, {3, 0.5, 0.7}, true),
      TCSDataMode::csdmSoil, nullptr);
  auto* line = dynamic_cast<TCrossSectionLine*>(made.get());
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->IsInfinite());
  int made_evaluators = 0;
  line->SetUseOnlyTheClosestBorderPoint(true);
  line->SetEvaluatorFactory([&](TDataModel* AModel, const TResultFilter* AFilter, TSoilElem* AElement, bool ASmooth) {
    ++made_evaluators;
    return std::make_unique<TCrossSectionEvaluator>(AModel, AFilter, AElement, R{0, 0, 1}, ASmooth);
  });
  const auto clone = line->Clone();
  auto* cloned = dynamic_cast<TCrossSectionLine*>(clone.get());
  ASSERT_NE(cloned, nullptr);
  EXPECT_TRUE(cloned->UseOnlyTheClosestBorderPoint());
  cloned->BuildCrossSectionList(1e-12);
  cloned->CalculateValuesForCrossSectionSoilElemList({TContourType::ctUx}, false, 0);
  EXPECT_GT(made_evaluators, 0);
  EXPECT_LE(made_evaluators, cloned->CrossSectionSoilElemList().Count());
}

TEST_F(LineCrossSection, TheClosestRunEndsAtTheFirstGap) {
  const TMiddleColumnFilter filter;
  const R a{0, 0.37, 0.61}, b{3, 0.52, 1.13};
  auto all = Line(a, b, true, &filter);
  const TCrossSectionSoilElemList& segments = all->CrossSectionSoilElemList();
  ASSERT_GT(segments.Count(), 2);
  EXPECT_GT(segments.Items(segments.Count() - 1)->GetPoint(2)->Coord().X, 2.9);  // both runs
  auto closest = std::make_unique<TCrossSectionLine>(Model.get(), 0, a, b, true, &filter);
  closest->SetUseOnlyTheClosestBorderPoint(true);
  closest->BuildCrossSectionList(1e-12);
  const TCrossSectionSoilElemList& kept = closest->CrossSectionSoilElemList();
  ASSERT_GT(kept.Count(), 0);
  ASSERT_LT(kept.Count(), segments.Count());
  EXPECT_NEAR(kept.Items(kept.Count() - 1)->GetPoint(2)->Coord().X, 1.0, 1e-9);
  for (int i = 0; i < kept.Count(); ++i) EXPECT_EQ(kept.Items(i)->SoilElem(), segments.Items(i)->SoilElem());
}

// Element numbers and point coordinates of a build, for comparisons.
std::vector<double> Fingerprint(const TCrossSectionLine& ALine) {
  std::vector<double> values;
  for (const TCrossSectionSoilElem* s : ALine.CrossSectionSoilElemList()) {
    values.push_back(s->SoilElem()->GlobalID().AsOneBasedIndex());
    for (const TCrossSectionSoilElemPoint* p : s->Points())
      values.insert(values.end(), {p->Coord().X, p->Coord().Y, p->Coord().Z});
  }
  return values;
}

TEST(LineCrossSectionThreads, OneAndEightThreadsAndCandidatesGiveTheSameSegments) {
  ScopedFakeResultData results;
  auto model = CreateDataModel();
  BuildCrossSectionBox(*model, {12, 12, 12});  // more elements than one block of the search
  ScopedLoopThreads threads(8);
  ScopedToggles toggles;
  for (const auto& [a, b] : {std::pair<R, R>{{0, 0, 0}, {12, 12, 12}}, std::pair<R, R>{{0, 4, 3}, {12, 5.5, 9}},
                             std::pair<R, R>{{0, 6, 6}, {12, 6, 6}}}) {
    TCrossSectionLine parallel(model.get(), 0, a, b, true, nullptr);
    SetHiddenSetting("TASKS_FORCE_SINGLE_THREAD", false);
    parallel.BuildCrossSectionList(1e-12);
    TCrossSectionLine single(model.get(), 0, a, b, true, nullptr);
    SetHiddenSetting("TASKS_FORCE_SINGLE_THREAD", true);
    single.BuildCrossSectionList(1e-12);
    EXPECT_GT(parallel.CrossSectionSoilElemList().Count(), 10);
    EXPECT_EQ(Fingerprint(parallel), Fingerprint(single));
    // A filter naming its candidates: the scan of the candidates equals the full scan.
    const TCandidateFilter candidates(*model);
    TCrossSectionLine named(model.get(), 0, a, b, true, &candidates);
    named.BuildCrossSectionList(1e-12);
    struct TSkipOnly : TCandidateFilter {
      using TCandidateFilter::TCandidateFilter;
      const std::vector<TSoilElem*>* CandidateElements() const override { return nullptr; }
    };
    const TSkipOnly skipping(*model);
    TCrossSectionLine scanned(model.get(), 0, a, b, true, &skipping);
    scanned.BuildCrossSectionList(1e-12);
    EXPECT_EQ(Fingerprint(named), Fingerprint(scanned));
  }
}

TEST_F(LineCrossSection, FailedChecksRaiseOneMessage) {
  auto line = Line({0, 0.37, 0.61}, {3, 1.52, 2.13}, true);
  TCrossSectionSoilElemList& list = line->CrossSectionSoilElemList();
  ASSERT_GT(list.Count(), 4);
  EXPECT_NO_THROW(line->CheckConsistency());
  // Two failures: an element twice, a segment too short.
  list.Items(3)->SetSoilElem(list.Items(1)->SoilElem());
  TCrossSectionSoilElem& last = *list.Items(list.Count() - 1);
  last.GetPoint(2)->SetCoord(last.GetPoint(0)->Coord() + 1e-6 * line->Direction());
  try {
    line->CheckConsistency();
    FAIL() << "no exception";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message(),
              LocalizedNumbers("Error in line cross-section for line (0.00, 0.37, 0.61)-(3.00, 1.52, 2.13) [Infinite]"
                               "\r\nCheckDuplicateSoilElements: Duplicate elements found!"
                               "\r\nThe line cross-section still contains very small segments!"));
  }
}

TEST_F(LineCrossSection, MisorderedSegmentsNameEveryPoint) {
  auto line = Line({0, 0.37, 0.61}, {3, 1.52, 2.13}, false);
  TCrossSectionSoilElemList& list = line->CrossSectionSoilElemList();
  ASSERT_GT(list.Count(), 3);
  list.Exchange(1, 2);
  const int number = list.Items(2)->SoilElem()->GlobalID().AsOneBasedIndex();
  try {
    line->CheckConsistency();
    FAIL() << "no exception";
  } catch (const EAssertionFailed& e) {
    const std::string points = "Ordering wrong for intersection-point 0 in soil element " + std::to_string(number) +
                               ".Ordering wrong for intersection-point 1 in soil element " + std::to_string(number) +
                               ".Ordering wrong for intersection-point 2 in soil element " + std::to_string(number) +
                               ".";
    EXPECT_EQ(e.Message(), LocalizedNumbers("Error in line cross-section for line (0.00, 0.37, 0.61)-(3.00, 1.52, 2.13)"
                                            "\r\nCheckDistanceOrdering: Intersection-distances are not ordered!") +
                               points);
  }
}

TEST_F(LineCrossSection, TheReferenceCheckAgreesWithTheSearch) {
  const ScopedLineToggles toggles({"LINECROSS_SECTION_REFERENCE_CHECK"});
  for (const TBoxLine& line : CrossSectionBoxLines) {
    SCOPED_TRACE(line.Name);
    EXPECT_NO_THROW(Line(line.Entry, line.Exit, true));
    EXPECT_NO_THROW(Line(0.9 * line.Entry + 0.1 * line.Exit, 0.3 * line.Entry + 0.7 * line.Exit, false));
  }
  // A segment of an element the line does not pass fails it.
  auto section = Line({0, 0.37, 0.61}, {3, 1.52, 2.13}, true);
  TCrossSectionSoilElemList& list = section->CrossSectionSoilElemList();
  TSoilElem* far = nullptr;
  for (TSoilElem* e : Model->SoilElementList())  // in the far top corner
    if (!far || e->GetCenterPoint().Y + e->GetCenterPoint().Z > far->GetCenterPoint().Y + far->GetCenterPoint().Z)
      far = e;
  ASSERT_NE(far, nullptr);
  list.Items(0)->SetSoilElem(far);
  try {
    section->CheckConsistency();
    FAIL() << "no exception";
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(e.Message().find("\r\nCheckEntryExit: Some soil elements are not intersected!"), std::string::npos);
    EXPECT_NE(e.Message().find("\r\nThe optimized implementation does not match the reference implementation!"),
              std::string::npos);
  }
}

// One cube of six tetrahedra from a nanometre to a kilometre (and far from the
// origin): lines through it give the segments they give through the unit
// cube, of the scaled lengths, and pass the checks (the reference check too).
TEST(LineCrossSectionOfACube, CutsAlikeAtEveryScale) {
  const ScopedLineToggles toggles({"LINECROSS_SECTION_REFERENCE_CHECK"});
  struct TLine {
    const char* Name;
    R A, B;  // in units of the cube's edge, from its corner
    bool Infinite;
  };
  const TLine lines[] = {
      {"general", {-0.5, 0.13, 0.41}, {1.5, 0.72, 0.63}, true},
      {"along the main diagonal", {0.1, 0.1, 0.1}, {0.9, 0.9, 0.9}, true},
      {"in a face", {0, 0.3, 0.2}, {1, 0.6, 0.7}, true},
      {"finite, ending inside", {-0.2, 0.31, 0.47}, {0.6, 0.52, 0.55}, false},
  };
  const auto cut = [](double ASize, const R& AOrigin, const TLine& ALine) {
    ScopedFakeResultData results;
    auto model = CreateDataModel();
    BuildCrossSectionCube(*model, ASize, AOrigin);
    TCrossSectionLine line(model.get(), 0, AOrigin + ASize * ALine.A, AOrigin + ASize * ALine.B, ALine.Infinite,
                           nullptr);
    line.BuildCrossSectionList(1e-12);
    std::vector<double> lengths;
    for (const TCrossSectionSoilElem* segment : line.CrossSectionSoilElemList())
      lengths.push_back(R::Distance(segment->GetPoint(0)->Coord(), segment->GetPoint(2)->Coord()) / ASize);
    return lengths;
  };
  for (const TLine& line : lines) {
    const std::vector<double> unit = cut(1.0, {}, line);
    ASSERT_FALSE(unit.empty()) << line.Name;
    for (const auto& [size, origin] : {std::pair{1e-6, R{}}, std::pair{1e-9, R{}}, std::pair{1e-3, R{2e-3, 0, -1e-3}},
                                       std::pair{1e3, R{}}, std::pair{10.0, R{5e5, 6e6, 100}}}) {
      SCOPED_TRACE(testing::Message() << line.Name << ", size " << size);
      std::vector<double> lengths;
      ASSERT_NO_THROW(lengths = cut(size, origin, line));
      ASSERT_EQ(lengths.size(), unit.size());
      for (std::size_t i = 0; i < unit.size(); ++i) EXPECT_NEAR(lengths[i], unit[i], 1e-6) << "segment " << i;
    }
  }
}

TEST_F(LineCrossSection, TheDumpListsEverySegment) {
  ScopedTempFolder folder;
  const ScopedCurrentFolder current(folder.Folder());
  const ScopedLineToggles toggles({"DUMP_CROSSSECTIONS", "NO_LINECROSSSECTION_EXCEPTIONS"});
  Line({5, 5, 5}, {6, 5, 5}, false);
  EXPECT_EQ(folder.ReadFile("crosssections.dump"),
            LocalizedNumbers("\xEF\xBB\xBF"
                             "Start = (5.00000000000000E+000 5.00000000000000E+000 5.00000000000000E+000)\r\n"
                             "End = (6.00000000000000E+000 5.00000000000000E+000 5.00000000000000E+000)\r\n"));
  auto line = Line({0, 0.5, 0.5}, {3, 0.5, 0.5}, false);
  const std::string dump = folder.ReadFile("crosssections.dump");
  const TCrossSectionSoilElem& first = *line->CrossSectionSoilElemList().Items(0);
  const std::string head = "Element  " + std::to_string(first.SoilElem()->GlobalID().AsOneBasedIndex()) + "\r\n  (";
  EXPECT_NE(
      dump.find(LocalizedNumbers("End = (3.00000000000000E+000 5.00000000000000E-001 5.00000000000000E-001)\r\n") +
                head),
      std::string::npos);
  std::size_t elements = 0, points = 0;
  for (std::size_t at = dump.find("Element  "); at != std::string::npos; at = dump.find("Element  ", at + 1))
    ++elements;
  for (std::size_t at = dump.find("\r\n  ("); at != std::string::npos; at = dump.find("\r\n  (", at + 1)) ++points;
  EXPECT_EQ(elements, static_cast<std::size_t>(line->CrossSectionSoilElemList().Count()));
  EXPECT_EQ(points, 3 * elements);
  // The first point: its coordinates and its distance from the ray's start, twice the diagonal before (0, 0.5, 0.5).
  const std::string distance = Format("%e", {2.0 * Model->MeshDiag()});
  EXPECT_NE(dump.find(LocalizedNumbers("  (0.00000000000000E+000 5.00000000000000E-001 5.00000000000000E-001) ") +
                      distance + "\r\n"),
            std::string::npos);
  // With the exceptions off, a broken list raises nothing but is still dumped.
  line->CrossSectionSoilElemList().Items(1)->SetSoilElem(first.SoilElem());
  EXPECT_NO_THROW(line->CheckConsistency());
}

}  // namespace cross_section_line_test
}  // namespace qvx
