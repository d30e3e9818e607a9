// A soil given its model within the undo step that made it, against one given
// its model in a step of its own: the first is rebuilt without a template (the
// step frees it whole on undo), the second is switched keeping what stays. Both
// ways end alike for every model: the tree, every value and what the rules
// show, the name, what undo and redo give back and what observers hear (the
// material's observers hear of fewer steps of the rebuild, the last once the
// tree is complete).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "objects/QvxObjectManager.h"
#include "tests/support/SameMaterialTreesX.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using test::ScopedSoilMaterialsX;
using T = TMaterialXTools;

const TMXAssociatedParameterGroupClass* RootOf(TMXSoil_MaterialModel AModel) {
  return TMaterialXRegistries::GetRootAPGFor(&TQvxSoilMaterialX::StaticClassType(),
                                             TValue::FromInteger(static_cast<std::int64_t>(AModel)));
}

// What the material's observers and those of its collections hear: how often
// the collections' observers, whether the material's, and what the material
// was at the last notice to them.
struct TNotices {
  int Collections = 0;
  bool Material = false;
  const TMXAssociatedParameterGroupClass* LastRoot = nullptr;
  bool LastUnderConstruction = false;
  bool operator==(const TNotices&) const = default;
};

// A manager of its own and a soil without model in it, made in its own step
// or within one left open.
struct TSoilWay {
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  QvxPtr<TQvxMaterialX> Soil;
  TNotices Heard;
  explicit TSoilWay(bool AInOpenStep) {
    if (AInOpenStep) Manager.UndoBeginSnapshot("Soil");
    Soil = TMaterialXFactory::CreateMaterialXOfClass(&Manager, "Sand", &TQvxSoilMaterialX::StaticClassType(),
                                                     RootOf(mxsmmNone), test::ProjectQuery(3));
  }
  // Writes a value, then the model, as the material editor does.
  void ChooseModel(TMXSoil_MaterialModel AModel) {
    T::SetUserPropertyValueFrom(Soil.get(), "gammaUnsat", TValue::FromDouble(17.5));
    TObserver material([this](TObject*) {
      Heard.Material = true;
      Heard.LastRoot = Soil->RootAPGClass();
      Heard.LastUnderConstruction = Soil->IsUnderConstruction();
    });
    TObserver collections([this](TObject*) { ++Heard.Collections; });
    Soil->AttachObserver(&material);
    Soil->PropertyCollectionObservable()->AttachObserver(&collections);
    T::SetUserPropertyValueFrom(Soil.get(), "SoilModel", TValue::FromInteger(static_cast<std::int64_t>(AModel)));
    Soil->DetachObserver(&material);
    Soil->PropertyCollectionObservable()->DetachObserver(&collections);
  }
};

TEST(SoilModelOfANewSoil, IsBuiltAsTheSwitchOfAnExistingSoilBuildsItForEveryModel) {
  ScopedSoilMaterialsX soils;
  for (TMXSoil_MaterialModel model : test::AllSoilModelsX()) {
    if (model == mxsmmNone) continue;
    SCOPED_TRACE(EnumName(model));
    TSoilWay fresh(true);
    TSoilWay existing(false);
    const int undo = existing.Manager.UndoCount();
    fresh.ChooseModel(model);
    fresh.Manager.UndoEndSnapshot();
    existing.ChooseModel(model);
    ASSERT_EQ(fresh.Soil->RootAPGClass(), RootOf(model));
    EXPECT_EQ(T::GetUserPropertyValueFrom(fresh.Soil.get(), "gammaUnsat"), 17.5);
    test::ExpectSameTreesX(fresh.Soil.get(), existing.Soil.get());
    EXPECT_EQ(fresh.Heard, existing.Heard);
    EXPECT_TRUE(fresh.Heard.Material);
    EXPECT_EQ(fresh.Heard.LastRoot, RootOf(model));
    // The new soil's step is its creation alone; the other's switch adds steps.
    EXPECT_EQ(fresh.Manager.UndoCount(), 1);
    EXPECT_GT(existing.Manager.UndoCount(), undo);

    // Undo frees the new soil whole, redo brings it back as it was made.
    fresh.Manager.Undo();
    EXPECT_TRUE(fresh.Soil->IsFreed());
    EXPECT_EQ(fresh.Manager.ObjectRegistry()->GetObject("Sand"), nullptr);
    fresh.Manager.Redo();
    ASSERT_FALSE(fresh.Soil->IsFreed());
    EXPECT_EQ(fresh.Manager.ObjectRegistry()->GetObject("Sand"), fresh.Soil.get());
    test::ExpectSameTreesX(fresh.Soil.get(), existing.Soil.get());
  }
}

// A soil made with its model within an open step (built under the model's root
// at once) and one made without model and given it in that step end alike:
// the tree and values, the name, one step that undo frees whole and redo gives
// back; outside an open step the model's choice stays a step of its own.
TEST(SoilModelOfANewSoil, MadeWithItsModelEqualsMadeWithoutAndGivenIt) {
  ScopedSoilMaterialsX soils;
  for (TMXSoil_MaterialModel model : test::AllSoilModelsX()) {
    SCOPED_TRACE(EnumName(model));
    TUniqueIDRegister directIds, chosenIds;
    TQvxObjectManager direct(&directIds), chosen(&chosenIds);
    direct.UndoBeginSnapshot("Soil");
    chosen.UndoBeginSnapshot("Soil");
    QvxPtr<TQvxMaterialX> one =
        TMaterialXFactory::CreateSoilMaterialXOfModel(&direct, "Sand", model, test::ProjectQuery(3));
    QvxPtr<TQvxMaterialX> other = TMaterialXFactory::CreateMaterialXOfClass(
        &chosen, "Sand", &TQvxSoilMaterialX::StaticClassType(), RootOf(mxsmmNone), test::ProjectQuery(3));
    T::SetUserPropertyValueFrom(other.get(), "SoilModel", TValue::FromInteger(static_cast<std::int64_t>(model)));
    direct.UndoEndSnapshot();
    chosen.UndoEndSnapshot();
    ASSERT_EQ(one->RootAPGClass(), RootOf(model));
    test::ExpectSameTreesX(one.get(), other.get());
    EXPECT_EQ(direct.UndoCount(), chosen.UndoCount());
    direct.Undo();
    EXPECT_TRUE(one->IsFreed());
    EXPECT_EQ(direct.ObjectRegistry()->GetObject("Sand"), nullptr);
    direct.Redo();
    ASSERT_FALSE(one->IsFreed());
    EXPECT_EQ(direct.ObjectRegistry()->GetObject("Sand"), one.get());
    test::ExpectSameTreesX(one.get(), other.get());

    // Without an open step: made without model, the model's choice a step of its own.
    TUniqueIDRegister stepIds;
    TQvxObjectManager stepwise(&stepIds);
    QvxPtr<TQvxMaterialX> third = TMaterialXFactory::CreateSoilMaterialXOfModel(&stepwise, "Sand", model);
    EXPECT_EQ(third->RootAPGClass(), RootOf(model));
    EXPECT_EQ(stepwise.UndoCount(), model == mxsmmNone ? 1 : 2);
    if (model == mxsmmNone) continue;
    stepwise.Undo();
    EXPECT_EQ(third->RootAPGClass(), RootOf(mxsmmNone));
  }
}

// The benchmark's soils and every other model's example soil, made with their
// values in one open step and each in steps of its own, hold the same trees.
TEST(SoilModelOfANewSoil, ExampleSoilsMadeInOneStepEqualThoseMadeStepByStep) {
  ScopedSoilMaterialsX soils;
  TUniqueIDRegister freshIds, existingIds;
  TQvxObjectManager fresh(&freshIds), existing(&existingIds);
  fresh.UndoBeginSnapshot("Soils");
  for (TMXSoil_MaterialModel model : test::AllSoilModelsX()) {
    SCOPED_TRACE(EnumName(model));
    QvxPtr<TQvxMaterialX> one = test::ExampleSoilX(model, &fresh);
    QvxPtr<TQvxMaterialX> other = test::ExampleSoilX(model, &existing);
    test::ExpectSameTreesX(one.get(), other.get());
  }
  fresh.UndoEndSnapshot();
}

// A template of a soil made outside any manager (nobody else holds it while it
// is switched to the soil's root) equals one made in a manager, where the
// switch is a step of its own.
TEST(SoilModelOfANewSoil, ATemplateOutsideAManagerEqualsOneMadeInAManager) {
  ScopedSoilMaterialsX soils;
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  for (TMXSoil_MaterialModel model : test::AllSoilModelsX()) {
    SCOPED_TRACE(EnumName(model));
    QvxPtr<TQvxMaterialX> reference = test::ExampleSoilX(model);
    QvxPtr<TQvxMaterialX> alone = TMaterialXFactory::CreateTemplateMaterialX(nullptr, "Template", reference.get());
    QvxPtr<TQvxMaterialX> managed = TMaterialXFactory::CreateTemplateMaterialX(&manager, "Template", reference.get());
    test::ExpectSameTreesX(alone.get(), managed.get());
    managed.reset();
  }
}

// In a manager the template's switch to the soil's root is an undo step of its own after the creation's (the
// material was handed out by then): undoing it brings the template back to the root without a model. Within a
// step that is open around both, the creation and the switch are that one step.
TEST(SoilModelOfANewSoil, ATemplateMadeInAManagerLeavesItsSwitchAsAStepOfItsOwn) {
  ScopedSoilMaterialsX soils;
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  ASSERT_TRUE(manager.RevertEnabled());
  QvxPtr<TQvxMaterialX> reference = test::ExampleSoilX(TMXSoil_MaterialModel::mxsmmMohrCoulomb);
  QvxPtr<TQvxMaterialX> managed = TMaterialXFactory::CreateTemplateMaterialX(&manager, "Template", reference.get());
  ASSERT_EQ(manager.UndoCount(), 2);
  EXPECT_EQ(managed->RootAPGClass(), reference->RootAPGClass());
  const TMXAssociatedParameterGroupClass* noModel = TMaterialXRegistries::GetRootAPGFor(
      &TQvxSoilMaterialX::StaticClassType(),
      TValue::FromInteger(static_cast<std::int64_t>(TMXSoil_MaterialModel::mxsmmNone)));
  manager.Undo();
  EXPECT_EQ(manager.UndoCount(), 1);
  EXPECT_EQ(managed->RootAPGClass(), noModel);
  // The whole tree went back with the root: it is a new soil's without a model.
  QvxPtr<TQvxMaterialX> withoutModel = TMaterialXFactory::CreateMaterialXOfClass(
      nullptr, "Template", &TQvxSoilMaterialX::StaticClassType(), noModel, reference->PropertyQueryFunc());
  test::ExpectSameTreesX(managed.get(), withoutModel.get());
  manager.Redo();
  EXPECT_EQ(managed->RootAPGClass(), reference->RootAPGClass());
  QvxPtr<TQvxMaterialX> alone = TMaterialXFactory::CreateTemplateMaterialX(nullptr, "Template", reference.get());
  test::ExpectSameTreesX(managed.get(), alone.get());

  TUniqueIDRegister otherIds;
  TQvxObjectManager inStep(&otherIds);
  inStep.UndoBeginSnapshot("Templates");
  QvxPtr<TQvxMaterialX> stepped = TMaterialXFactory::CreateTemplateMaterialX(&inStep, "Template", reference.get());
  inStep.UndoEndSnapshot();
  EXPECT_EQ(inStep.UndoCount(), 1);
  test::ExpectSameTreesX(stepped.get(), managed.get());
}

}  // namespace
}  // namespace qvx
