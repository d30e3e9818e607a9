/*
 * Covers cut objects and the mappings from source entities to them. A cut object keeps references
 * to its sources, each with a type and a relative position; its name is derived from these
 * references, and its element size factor from the staged features attached to it. A mapping holds
 * one source, mirrors part of its properties as read-only copies and lists the cut objects or
 * staged features it is given. Several tests free an object and undo that, because references must
 * outlast freeing but drop out once the object is destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/AccessStrategyIP_Model.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/ExplorerFixtures.h"
#include "tests/support/MessageOf.h"
#include "ui/explorer/ASIP_Aggregate.h"
#include "ui/explorer/CutObjectBase.h"
#include "ui/explorer/QvxBoundingBox.h"
#include "ui/explorer/QvxSourceToCutGeometry.h"

namespace qvx {
namespace cut_objects_test {

using test::CutObjectModel;
using test::MessageOf;
using test::TCutSource;
using test::TTestCutObject;

struct CutObjectTest : testing::Test {
  CutObjectModel m;
  // Made by m, so m has to be declared before it.
  TTestCutObject* cut = m.AddCut();
};

TEST_F(CutObjectTest, ANewCutObjectHasFactorOneAlsoReadAsFinenessFactor) {
  EXPECT_EQ(cut->LocalElementSizeFactor(), 1.0);
  TIPDouble* factor = cut->GetLocalElementSizeIntrProp();
  EXPECT_EQ(factor->Name(), "CoarsenessFactor");
  EXPECT_EQ(factor->PropertyCaption(), "Coarseness factor");
  // Both names lead to one property object, so a value written under one is seen under the other.
  EXPECT_EQ(cut->GetIntrinsicPropertyByName("FinenessFactor"), factor);
  EXPECT_EQ(cut->GetIntrinsicPropertyByName("finenessFACTOR"), factor);
  EXPECT_EQ(factor->AccessStrategyClass(), &TASIP_Model_PhaselessInStaged::StaticClassType());
  EXPECT_EQ(TCutObjectBase::StaticClassType().GetObjectTypeName(), "CutObject");
}

TEST_F(CutObjectTest, TheNameTextComesFromTheInheritableSourcesInNaturalOrder) {
  struct Case {
    std::vector<std::pair<std::string, TSourceType>> Sources;
    std::string Text;
  };
  // Inheritable names are put in natural order, joined with underscores and followed by a number,
  // so A2 comes before A10, and C is left out beside A and B. With no inheritable source a single
  // name is used: C and D give C_1. No source at all leaves just _1.
  const std::vector<Case> cases = {
      {{{"B", stInheritableName}, {"A", stInheritableName}, {"C", stNonInheritableName}}, "A_B_1"},
      {{{"C", stNonInheritableName}}, "C_1"},
      {{{"C", stNonInheritableName}, {"D", stNonInheritableName}}, "C_1"},
      {{}, "_1"},
      {{{"A10", stInheritableName}, {"A2", stInheritableName}}, "A2_A10_1"},
  };
  for (const Case& c : cases) {
    CutObjectModel model;  // names of its own
    TTestCutObject* part = model.AddCut();
    for (const auto& [name, type] : c.Sources) part->AddSourceRef(model.AddSource(name), type, false);
    EXPECT_EQ(part->NameBasedOnSourceRefs(), c.Text) << c.Text;
  }
}

TEST_F(CutObjectTest, RenamingTakesTheTextAndAFreedSourceGivesNoName) {
  TCutSource* b = m.AddSource("Beam");
  TCutSource* a = m.AddSource("Anchor");
  cut->AddSourceRef(b, stInheritableName, false);
  // The true argument renames the cut object at once, using both references added so far.
  cut->AddSourceRef(a, stInheritableName, true);
  EXPECT_EQ(cut->GetName(), "Anchor_Beam_1");
  // A sorting comparer reorders the references (and their positions) first.
  cut->SetNameBasedOnSourceRefs(
      [&](const TSourceRef& l, const TSourceRef& r) { return TUniqueID::Compare(l.UniqueID, r.UniqueID) > 0; });
  // The identifiers are not known beforehand, so the expected first reference is worked out with
  // the same comparison, larger identifier first.
  EXPECT_EQ(cut->GetSourceRef(0), TUniqueID::Compare(a->UniqueID(), b->UniqueID()) > 0 ? a : b);

  // The freed source keeps its reference but is skipped in the name, so undoing the freeing brings
  // the old text back without adding it again.
  b->FreeWithUndo();
  EXPECT_EQ(cut->NameBasedOnSourceRefs(), "Anchor_1");
  m.Model.Manager()->Undo();
  EXPECT_EQ(cut->NameBasedOnSourceRefs(), "Anchor_Beam_1");
}

TEST_F(CutObjectTest, ASourceIsReferencedOnceAndItsPositionMovesWithIt) {
  TCutSource* a = m.AddSource("A");
  TCutSource* b = m.AddSource("B");
  cut->Position = {1, 0, 0};
  cut->AddSourceRef(a, stInheritableName, false);
  // A second reference to the same source is ignored as a whole: the type stays stInheritableName
  // and no position is calculated.
  cut->AddSourceRef(a, stNonInheritableName, false);
  EXPECT_EQ(cut->SourceRefsCount(), 1);
  EXPECT_EQ(cut->GetSourceType(0), stInheritableName);
  EXPECT_EQ(cut->PositionCalls, 1);
  cut->Position = {2, 0, 0};
  cut->AddSourceRef(b, stNonInheritableName, false);

  // The position has to go with the reference: b moves to index 0 and must bring its 2, 0, 0 along
  // instead of taking over the 1, 0, 0 of a.
  cut->RemoveSourceRef(a, stNonInheritableName, false);  // the type is not consulted
  ASSERT_EQ(cut->SourceRefsCount(), 1);
  EXPECT_EQ(cut->GetSourceRef(0), b);
  EXPECT_EQ(cut->GetSourceRefRelativePosition(0), (TVector3d{2, 0, 0}));
  EXPECT_EQ(cut->IndexOfSourceRef(a), -1);
  EXPECT_THROW(cut->GetSourceRef(1), EArgumentOutOfRangeException);
}

TEST_F(CutObjectTest, APositionBeyondTheListIsUndefinedAndAnUndefinedOneIsCalculatedOnce) {
  // The value returned while adding is the undefined one, so the reference is stored with its
  // position still open. The first later read calculates it, the second call in all, and keeps 3,
  // 4, 5 although Position changes afterwards.
  cut->Position = kUndefinedRelativePosition;
  cut->AddSourceRef(m.AddSource("A"), stInheritableName, false);
  ASSERT_EQ(cut->PositionCalls, 1);
  // Index 1 is just past the end and 7 well past it; neither raises nor calculates.
  EXPECT_EQ(cut->GetSourceRefRelativePosition(1), kUndefinedRelativePosition);
  EXPECT_EQ(cut->GetSourceRefRelativePosition(7), kUndefinedRelativePosition);
  EXPECT_EQ(cut->PositionCalls, 1);

  cut->Position = {3, 4, 5};
  EXPECT_EQ(cut->GetSourceRefRelativePosition(0), (TVector3d{3, 4, 5}));
  cut->Position = {9, 9, 9};
  EXPECT_EQ(cut->GetSourceRefRelativePosition(0), (TVector3d{3, 4, 5}));
  EXPECT_EQ(cut->PositionCalls, 2);
}

TEST_F(CutObjectTest, SourcesResolveWhileLiveAndCompareByIdentifier) {
  TCutSource* a = m.AddSource("A");
  TCutSource* b = m.AddSource("B");
  cut->AddSourceRef(a, stInheritableName, false);
  cut->AddSourceRef(b, stInheritableName, false);
  EXPECT_EQ(cut->GetFirstSourceRefOfType(&TCutSource::StaticClassType(), false, 0), a);
  EXPECT_EQ(cut->GetFirstSourceRefOfType(&TCutSource::StaticClassType(), false, 1), b);
  // The last argument counts matches from 0, so with two sources 2 is past the end. The flag
  // before it decides whether descendants of the class count.
  EXPECT_EQ(cut->GetFirstSourceRefOfType(&TCutSource::StaticClassType(), false, 2), nullptr);
  EXPECT_EQ(cut->GetFirstSourceRefOfType(&TQvxObservableObject::StaticClassType(), false, 0), nullptr);
  EXPECT_EQ(cut->GetFirstSourceRefOfType(&TQvxObservableObject::StaticClassType(), true, 0), a);

  TTestCutObject* other = m.AddCut();
  // Given in the opposite order and with another type than in cut, so equality rests on which
  // sources are referenced, not on order or type.
  other->AddSourceRef(b, stNonInheritableName, false);
  EXPECT_FALSE(cut->SourceRefsEqualSourceRefsOf(other));
  other->AddSourceRef(a, stNonInheritableName, false);
  EXPECT_TRUE(cut->SourceRefsEqualSourceRefsOf(other));
  EXPECT_FALSE(cut->SourceRefsEqualSourceRefsOf(nullptr));

  a->FreeWithUndo();
  // The slot of a freed source stays and gives null, while the search by class skips it; match
  // numbers and indexes therefore drift apart.
  EXPECT_EQ(cut->GetSourceRef(0), nullptr);
  EXPECT_EQ(cut->GetFirstSourceRefOfType(&TCutSource::StaticClassType(), false, 0), b);
  m.Model.Manager()->Undo();
  EXPECT_EQ(cut->GetSourceRef(0), a);
}

TEST_F(CutObjectTest, TheInitialFactorFollowsTheFinestCoarsenessOfTheModelFeaturesOnTheSources) {
  struct Case {
    std::string Name;
    std::vector<const TQvxUserFeatureClass*> Features;
    bool OnBoundary;
    double Factor;
  };
  // The smallest factor wins: 0.5 and 0.25 give 0.25, and no model feature leaves 1.0. A boundary
  // value counts only when the part lies on the boundary, where 1 divided by 2 to the power 1.5 is
  // about 0.354; the model value holds there too.
  const std::vector<Case> cases = {
      {"no feature", {}, false, 1.0},
      {"no model feature", {&test::TTestPlainFeature::StaticClassType()}, false, 1.0},
      {"default", {&test::TDefaultCoarsenessFeature::StaticClassType()}, false, 1.0},
      {"refined", {&test::TRefinedFeature::StaticClassType()}, false, 0.5},
      {"refined and quadruple refined",
       {&test::TRefinedFeature::StaticClassType(), &test::TQuadroRefinedFeature::StaticClassType()},
       false,
       0.25},
      {"boundary value away from the boundary", {&test::TBoundaryRefinedFeature::StaticClassType()}, false, 1.0},
      {"boundary value on the boundary",
       {&test::TBoundaryRefinedFeature::StaticClassType()},
       true,
       1.0 / std::pow(2.0, 1.5)},
      {"model value on the boundary", {&test::TRefinedFeature::StaticClassType()}, true, 0.5},
  };
  for (const Case& c : cases) {
    TTestCutObject* part = m.AddCut();
    part->OnBoundary = c.OnBoundary;
    for (const TQvxUserFeatureClass* featureClass : c.Features) {
      TCutSource* source = m.AddSource("S");
      TQvxUserFeature* feature = nullptr;
      m.Model.Manager()->LockRevert();
      // Hands the new feature back through its second argument, which Cover then needs.
      source->AddFeatureOfType(featureClass, feature);
      m.Model.Manager()->UnlockRevert();
      m.Cover(part, feature);
    }
    EXPECT_DOUBLE_EQ(part->GetInitialElementSizeFactor(), c.Factor) << c.Name;
  }
}

TEST_F(CutObjectTest, AModelFeatureOfAModelFeatureCountsAndUnknownCoarsenessAndPlainFeaturesRaise) {
  TCutSource* source = m.AddSource("S");
  auto* refined = m.AddModelFeature<test::TRefinedFeature>(source);
  ASSERT_NE(m.AddModelFeature<test::TQuadroRefinedFeature>(refined), nullptr);
  // Only refined is covered, yet the feature hanging on it is counted as well, which lowers the
  // factor from 0.5 to 0.25.
  m.Cover(cut, refined);
  EXPECT_EQ(cut->GetInitialElementSizeFactor(), 0.25);

  TTestCutObject* bad = m.AddCut();
  m.Cover(bad, m.AddModelFeature<test::TBadCoarsenessFeature>(m.AddSource("T")));
  EXPECT_EQ(MessageOf([&] { bad->GetInitialElementSizeFactor(); }), "Unexpected resulting coarseness: 5");

  TTestCutObject* plain = m.AddCut();
  // Put straight on the cut object instead of through a staged feature; both queries expect staged
  // features and fail in the cast.
  m.AddModelFeature<test::TRefinedFeature>(plain);  // not staged
  EXPECT_THROW(plain->GetInitialElementSizeFactor(), EInvalidCast);
  EXPECT_THROW(plain->GetFirstFeatureOfType(&test::TRefinedFeature::StaticClassType(), false, 0), EInvalidCast);
}

TEST_F(CutObjectTest, ResettingTheFactorTakesTheInitialOneOrKeepsASmallerOne) {
  m.Cover(cut, m.AddModelFeature<test::TRefinedFeature>(m.AddSource("S")));
  cut->ResetLocalElementSizeFactor();
  EXPECT_EQ(cut->LocalElementSizeFactor(), 0.5);
  cut->SetLocalElementSizeFactor(0.2);
  // 0.2 is below the initial 0.5 and stays; 0.8, set next, is above it and is brought down to 0.5.
  cut->ResetLocalElementSizeFactorIfTooLarge();
  EXPECT_EQ(cut->LocalElementSizeFactor(), 0.2);
  cut->SetLocalElementSizeFactor(0.8);
  cut->ResetLocalElementSizeFactorIfTooLarge();
  EXPECT_EQ(cut->LocalElementSizeFactor(), 0.5);
}

TEST_F(CutObjectTest, FeaturesAreFoundByTheClassOfTheirParentFeature) {
  auto* refined = m.AddModelFeature<test::TRefinedFeature>(m.AddSource("S"));
  auto* quadro = m.AddModelFeature<test::TQuadroRefinedFeature>(m.AddSource("T"));
  TStagedUserFeature* first = m.Cover(cut, refined);
  TStagedUserFeature* second = m.Cover(cut, quadro);
  // The class asked for is that of the model feature, the object returned is the staged feature
  // that stands for it. With true, descendants match and come in the order they were added; an
  // exact search for the base class finds nothing.
  EXPECT_EQ(cut->GetFirstFeatureOfType(&test::TQuadroRefinedFeature::StaticClassType(), false, 0), second);
  EXPECT_EQ(cut->GetFirstFeatureOfType(&TModelUserFeature::StaticClassType(), true, 0), first);
  EXPECT_EQ(cut->GetFirstFeatureOfType(&TModelUserFeature::StaticClassType(), true, 1), second);
  EXPECT_EQ(cut->GetFirstFeatureOfType(&TModelUserFeature::StaticClassType(), false, 0), nullptr);
  EXPECT_EQ(cut->GetFirstFeatureOfType(&test::TRefinedFeature::StaticClassType(), false, 5), nullptr);
}

TEST_F(CutObjectTest, TheBoundingBoxPropertyIsFilledWhenReadAndShownInAutocompletion) {
  cut->Box.min = {-1, -2, -3};
  cut->Box.max = {4, 5, 6};
  auto* property = dynamic_cast<TIPQvxObject*>(cut->GetIntrinsicPropertyByName("BoundingBox"));
  ASSERT_NE(property, nullptr);
  EXPECT_TRUE(property->ReadOnly());
  EXPECT_FALSE(property->IsPublished());
  // Reading the value fills the box from the current Box, so it has to come before the six
  // coordinates are compared. The result is the cut object's own box, not a fresh one for the
  // caller.
  auto* box = dynamic_cast<TQvxBoundingBox*>(property->GetValue());
  ASSERT_EQ(box, cut->BoundingBoxObject());
  const std::vector<std::pair<std::string, double>> expected = {{"xMin", -1}, {"yMin", -2}, {"zMin", -3},
                                                                {"xMax", 4},  {"yMax", 5},  {"zMax", 6}};
  for (const auto& [name, value] : expected) {
    TIPDouble* value_property = box->Property<TIPDouble>(name);
    ASSERT_NE(value_property, nullptr) << name;
    EXPECT_EQ(value_property->GetValue(), value) << name;
    EXPECT_TRUE(value_property->ReadOnly()) << name;
  }
  EXPECT_EQ(box->Owner(), cut);
  EXPECT_EQ(box->GetObjectNameText(), cut->GetName() + ".BoundingBox");

  IAutoCompleteCustomBehaviour* autocomplete = cut;
  EXPECT_TRUE(autocomplete->ShowGlobalNameInAutoComplete());
  // The property is unpublished, so it gets into the completion list through this behaviour.
  EXPECT_EQ(autocomplete->AdditionalObjectsToShow(), std::vector<TQvxObject*>{property});
}

TEST_F(CutObjectTest, TheBaseAnswersFalseToKindQueriesAndRaisesForGeometry) {
  QvxPtr<TCutObjectBase> base = test::CreateOutsideUndo<TCutObjectBase>(*m.Model.Manager());
  for (bool kind : {base->IsPoint(), base->IsLine(), base->IsSurface(), base->IsPolygon(), base->IsVolume(),
                    base->IsOnSideOrBottomBoundary(), base->GetIsBoundaryInsideModel()})
    EXPECT_FALSE(kind);
  EXPECT_EQ(base->GetRefinedElementSizeFactor(), 0.5);
  // Compatibility is not symmetric: a plain base refuses the test cut object, which accepts the
  // base.
  EXPECT_FALSE(base->IsCompatibleObject(cut));
  EXPECT_TRUE(cut->IsCompatibleObject(base.get()));
  EXPECT_FALSE(cut->IsCompatibleObject(m.AddSource("S")));
  EXPECT_EQ(MessageOf([&] { base->GetBoundingBox(); }), "Abstract Error");
  EXPECT_THROW(base->GetCenterOfGravity(), EAbstractError);
  EXPECT_THROW(base->GetInsideTestPoint(), EAbstractError);
  EXPECT_THROW(base->AddSourceRef(m.AddSource("T"), stInheritableName, false), EAbstractError);
  // The failed call above must leave no half-made reference behind.
  EXPECT_EQ(base->SourceRefsCount(), 0);
  // The property calculates its value on reading, so it raises the same kind of error as
  // GetBoundingBox.
  EXPECT_THROW(static_cast<TIPQvxObject*>(base->GetIntrinsicPropertyByName("BoundingBox"))->GetValue(), EAbstractError);
}

TEST_F(CutObjectTest, InsideBoundaryAsksOnlyPolygonsSurfacesAndVolumesOnceEach) {
  TTestCutObject* other = m.AddCut();
  EXPECT_FALSE(cut->IsObjectMostlyInsideBoundary(other));  // a point, line or unknown kind
  EXPECT_EQ(cut->InsideCalls, 0);
  cut->Polygon = true;
  EXPECT_TRUE(cut->IsObjectMostlyInsideBoundary(other));
  cut->Inside = false;
  // The answer is kept per asked object: Inside is false by now, but other was already answered
  // with true. A new object is asked about afresh, making two calls. With Comparable false the
  // result is false even for other, and no further call is made.
  EXPECT_TRUE(cut->IsObjectMostlyInsideBoundary(other));  // the first answer is kept
  EXPECT_EQ(cut->InsideCalls, 1);
  EXPECT_FALSE(cut->IsObjectMostlyInsideBoundary(m.AddCut()));
  cut->Comparable = false;
  EXPECT_FALSE(cut->IsObjectMostlyInsideBoundary(other));
  EXPECT_EQ(cut->InsideCalls, 2);
}

TEST_F(CutObjectTest, AssigningCopiesReferencesPositionsAndRegenerationState) {
  TCutSource* a = m.AddSource("A");
  cut->Position = {1, 2, 3};
  cut->AddSourceRef(a, stNonInheritableName, false);
  cut->StateComparedToOldObject().SetAmbiguity(3);
  cut->StateComparedToOldObject().SetPerfectFit(false);
  TTestCutObject* copy = m.AddCut();
  m.Model.Manager()->LockRevert();
  copy->Assign(cut);
  m.Model.Manager()->UnlockRevert();
  ASSERT_EQ(copy->SourceRefsCount(), 1);
  EXPECT_EQ(copy->GetSourceRef(0), a);
  EXPECT_EQ(copy->GetSourceType(0), stNonInheritableName);
  EXPECT_EQ(copy->GetSourceRefRelativePosition(0), (TVector3d{1, 2, 3}));
  EXPECT_EQ(copy->StateComparedToOldObject().Ambiguity(), 3);
  EXPECT_FALSE(copy->StateComparedToOldObject().PerfectFit());
  // Positions are taken over with the references, so reading one from the copy calculates nothing.
  EXPECT_EQ(copy->PositionCalls, 0);
}

// ---------------------------------------------------------------------------
// Mappings

struct SourceToCutMappingTest : testing::Test {
  CutObjectModel m;
  TCutSource* plate = m.AddSource("Plate");
  TQvxObjectManager* manager = m.Model.Manager();

  SourceToCutMappingTest() {
    manager->LockRevert();
    plate->Depth()->SetValue(2.5);
    manager->UnlockRevert();
  }
  // The mapping is built between LockRevert and UnlockRevert of its manager, so AManager must not
  // be null; a mapping without a manager is made by calling CreateFor directly.
  QvxPtr<TSourceToCutObjectsMapping> MappingOf(TQvxObservableObject* ASource, TQvxObjectManager* AManager) {
    AManager->LockRevert();
    QvxPtr<TSourceToCutObjectsMapping> mapping = TSourceToCutObjectsMapping::CreateFor(AManager, ASource, false);
    AManager->UnlockRevert();
    return mapping;
  }
};

TEST_F(SourceToCutMappingTest, AMappingMirrorsThePublishedWritablePropertiesOnlyAsReadOnlyCopies) {
  QvxPtr<TSourceToCutObjectsMapping> mapping = MappingOf(plate, manager);
  // A mapping without a source has just its own properties, which gives the base count; the
  // temporary pointer frees it at the end of the statement.
  const int native =
      QvxPtr<TSourceToCutObjectsMapping>(TSourceToCutObjectsMapping::Create(nullptr))->GetIntrinsicPropertiesCount();
  EXPECT_EQ(mapping->NativeIntrinsicPropertyCount(), native);
  // Of the plate's properties Depth alone qualifies, and its copy is placed behind the native
  // ones, at index native.
  ASSERT_EQ(mapping->GetIntrinsicPropertiesCount(), native + 1);
  auto* depth = dynamic_cast<TIPDoubleWithUnit*>(mapping->GetIntrinsicPropertyByName("Depth"));
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(mapping->GetIntrinsicProperty(native), depth);
  EXPECT_EQ(depth->GetValue(), 2.5);
  EXPECT_EQ(depth->Owner(), mapping.get());
  EXPECT_TRUE(depth->ReadOnly());
  EXPECT_FALSE(TAccessStrategyIP_Virtual::AllowEdit(depth));
  EXPECT_EQ(depth->AccessStrategyClass(), &TASIP_ReadOnly::StaticClassType());
  EXPECT_EQ(mapping->GetIntrinsicPropertyByName("Label"), nullptr);   // read-only at the source
  EXPECT_EQ(mapping->GetIntrinsicPropertyByName("Hidden"), nullptr);  // not published
  // The mapping's own unpublished "Name" is kept from writing through the explorer.
  EXPECT_EQ(mapping->GetIntrinsicPropertyByName("Name")->AccessStrategyClass(), &TASIP_ReadOnly::StaticClassType());

  EXPECT_EQ(mapping->GetSource(), plate);
  EXPECT_EQ(mapping->MappedSourceObject(), plate);
  EXPECT_FALSE(mapping->UseSourceForFeatureConstruction());
  EXPECT_EQ(mapping->ClassType().GetObjectTypeName(), "SourceEntity");
  // The source's name is taken where it is free.
  QvxPtr<TSourceToCutObjectsMapping> outside = TSourceToCutObjectsMapping::CreateFor(nullptr, plate, true);
  EXPECT_EQ(outside->GetName(), "Plate");
  EXPECT_EQ(outside->GetSource(), plate);
  EXPECT_TRUE(outside->UseSourceForFeatureConstruction());
}

TEST_F(SourceToCutMappingTest, UpdatingAgainAddsNothingAndDoesNotRefreshTheCopies) {
  QvxPtr<TSourceToCutObjectsMapping> mapping = MappingOf(plate, manager);
  const int count = mapping->GetIntrinsicPropertiesCount();
  manager->LockRevert();
  plate->Depth()->SetValue(7.0);
  manager->UnlockRevert();
  // Adds only what is missing. Depth is already there, so it keeps 2.5 although the plate now has
  // 7.0.
  mapping->UpdateIntrinsicProperties();
  EXPECT_EQ(mapping->GetIntrinsicPropertiesCount(), count);
  EXPECT_EQ(mapping->Property<TIPDouble>("Depth")->GetValue(), 2.5);
}

TEST_F(SourceToCutMappingTest, AFreedSourceDropsTheCopiesAndARestoredOneMirrorsThemAgain) {
  QvxPtr<TSourceToCutObjectsMapping> mapping = MappingOf(plate, manager);
  const int native = mapping->NativeIntrinsicPropertyCount();
  plate->FreeWithUndo();
  EXPECT_EQ(mapping->GetSource(), nullptr);
  // A missing source means no mirrored properties: the update cuts back to the native ones, and
  // after the undo the same call mirrors Depth again.
  mapping->UpdateIntrinsicProperties();
  EXPECT_EQ(mapping->GetIntrinsicPropertiesCount(), native);
  EXPECT_EQ(mapping->GetIntrinsicPropertyByName("Depth"), nullptr);

  manager->Undo();
  EXPECT_EQ(mapping->GetSource(), plate);
  mapping->UpdateIntrinsicProperties();
  EXPECT_EQ(mapping->GetIntrinsicPropertiesCount(), native + 1);
  EXPECT_EQ(mapping->Property<TIPDouble>("Depth")->GetValue(), 2.5);

  // A source destroyed for good is no source either.
  QvxPtr<TSourceToCutObjectsMapping> gone = MappingOf(m.AddSource("Gone"), manager);
  TQvxObservableObject* source = gone->GetSource();
  // Erasing the owning pointer destroys the source; the raw pointer serves only as an address to
  // compare and is not followed afterwards.
  std::erase_if(m.Model.Objects, [&](const auto& o) { return o.get() == source; });
  EXPECT_EQ(gone->GetSource(), nullptr);
}

TEST_F(SourceToCutMappingTest, CutObjectsAreListedOnceAndADestroyedOneLeaves) {
  QvxPtr<TSourceToCutObjectsMapping> mapping = MappingOf(plate, manager);
  TTestCutObject* a = m.AddCut();
  TTestCutObject* b = m.AddCut();
  mapping->AddCutObject(a);
  mapping->AddCutObject(b);
  mapping->AddCutObject(a);
  ASSERT_EQ(mapping->CutObjectsCount(), 2);
  // Puts b first and treats the rest as equal: negative when b is on the left, positive when it is
  // on the right.
  mapping->SortCutObjects([&](TQvxObject* l, TQvxObject* r) { return l == b ? -1 : (r == b ? 1 : 0); });
  EXPECT_EQ(mapping->CutObjects(0), b);
  mapping->RemoveCutObject(b);
  mapping->RemoveCutObject(b);
  ASSERT_EQ(mapping->CutObjectsCount(), 1);
  EXPECT_EQ(mapping->CutObjects(0), a);

  // A copy takes the cut objects and settings, not the source.
  QvxPtr<TSourceToCutObjectsMapping> copy = TSourceToCutObjectsMapping::Create(nullptr);
  copy->Assign(mapping.get());
  EXPECT_EQ(copy->CutObjectsCount(), 1);
  EXPECT_EQ(copy->NativeIntrinsicPropertyCount(), mapping->NativeIntrinsicPropertyCount());
  EXPECT_FALSE(copy->UseSourceForFeatureConstruction());
  EXPECT_EQ(copy->GetSource(), nullptr);

  // Freed for undo it stays (it comes back); destroyed it leaves both lists.
  a->FreeWithUndo();
  EXPECT_EQ(mapping->CutObjectsCount(), 1);
  manager->Undo();
  std::erase_if(m.Model.Objects, [&](const auto& o) { return o.get() == a; });
  EXPECT_EQ(mapping->CutObjectsCount(), 0);
  EXPECT_EQ(copy->CutObjectsCount(), 0);
}

TEST_F(SourceToCutMappingTest, AFeatureMappingListsEveryStagedFeatureItIsGiven) {
  TStagedUserFeature* staged = m.Cover(m.AddCut(), m.AddModelFeature<test::TRefinedFeature>(plate));
  QvxPtr<TSourceToCutUserFeatureMapping> mapping = TSourceToCutUserFeatureMapping::CreateFor(nullptr, plate);
  EXPECT_EQ(mapping->GetName(), "Plate");
  EXPECT_EQ(mapping->GetSource(), plate);
  EXPECT_EQ(mapping->ClassType().GetObjectTypeName(), "SourceFeature");
  mapping->AddMappedStagedUserFeature(staged);
  // Unlike AddCutObject, this method keeps duplicates, so a caller that wants each feature once
  // has to check for itself.
  mapping->AddMappedStagedUserFeature(staged);
  ASSERT_EQ(mapping->StagedUserFeaturesCount(), 2);
  EXPECT_EQ(mapping->StagedUserFeature(1), staged);
}

TEST(SourceToCutMappingClasses, BothClassesAreRegisteredByTypeName) {
  // Compares addresses: the registry must give the very class object, and the lower-case name
  // below is found as well.
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("SourceEntity"),
            &TSourceToCutObjectsMapping::StaticClassType());
  EXPECT_EQ(TQvxObjectClassRegistry::GetClassByTypeName("sourcefeature"),
            &TSourceToCutUserFeatureMapping::StaticClassType());
}

}  // namespace cut_objects_test
}  // namespace qvx
