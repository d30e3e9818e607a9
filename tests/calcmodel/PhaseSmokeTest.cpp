/*
 * Takes a chain of three phases through the basic life of a phase: identifiers counted from 0, a
 * state for each aspect, flow only spreading from the initial phase and back to plastic, then undo
 * and redo of that last change.
 */
#include <gtest/gtest.h>

#include "model/QvxDeformStates.h"
#include "model/QvxPorePresStates.h"
#include "tests/support/PhaseTree.h"

namespace qvx::phase_smoke_test {

TEST(PhaseSmoke, Basics) {
  test::PhaseTree tree;
  auto* p1 = tree.Add(tree.Initial);
  auto* p2 = tree.Add(p1);
  EXPECT_EQ(tree.Initial->Identifier(), 0);
  EXPECT_EQ(p1->Identifier(), 1);
  EXPECT_EQ(p2->Identifier(), 2);
  EXPECT_TRUE(tree.Initial->IsK0());
  EXPECT_TRUE(p1->IsPlastic());
  ASSERT_NE(p1->DeformState(), nullptr);
  ASSERT_NE(p1->LoadingState(), nullptr);
  ASSERT_NE(p1->PorePresState(), nullptr);
  ASSERT_NE(p1->ReachedState(), nullptr);
  EXPECT_EQ(p2->GetParentPhase(), p1);
  EXPECT_EQ(tree.Initial->ChildPhasesCount(), 1);
  tree.Initial->SetDeformCalcType(&TPSDNoDeformation::StaticClassType());
  EXPECT_TRUE(p1->IsNoDeformation());
  EXPECT_TRUE(p2->IsNoDeformation());
  tree.Initial->SetDeformCalcType(&TPSDK0::StaticClassType());
  EXPECT_TRUE(p1->IsPlastic());
  EXPECT_TRUE(p2->IsPlastic());
  // Takes back only the change to K0, so p1 is flow only again and not at its starting point.
  tree.Manager->Undo();
  EXPECT_TRUE(p1->IsNoDeformation());
  tree.Manager->Redo();
  EXPECT_TRUE(p1->IsPlastic());
}

}  // namespace qvx::phase_smoke_test
