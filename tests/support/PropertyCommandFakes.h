// Accessors for the fixture items' properties (see CommandFixtures.h) that give
// them a "set" of their own, as the typed property accessors do:
//   Depth (number)   "set" <number>; a negative value fails while being set
//                    ("Depth cannot be negative"); "multiply" scales it;
//   Count (integer)  "set" <integer>;
//   Label (text)     "set" <text>;
//   Flag (Boolean)   no "set" at all.
// ScopedPropertyCommandFakes registers them for its lifetime and puts the
// program's typed property accessors aside meanwhile (they would serve the
// same classes first).
//
//   ScopedPropertyCommandFakes fakes;
//   RunCommand(f.Soil->Depth(), "set", Values({Num(2)}));
#pragma once

#include <string>
#include <vector>

#include "commands/OAIPTypedAccessors.h"
#include "commands/OAQvxIntrinsicProperty.h"
#include "commands/QvxComplexCommandParameters.h"
#include "core/NumberFormat.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "tests/support/CommandFixtures.h"

namespace qvx::test {

namespace property_command_fakes_detail {
inline const TCommandName& SetName() {
  static const TCommandName name{"set", "", ""};
  return name;
}
}  // namespace property_command_fakes_detail

class TFakeNumberPropertyAccessor : public TOAQvxIntrinsicProperty {
  QVX_ASSOCIATION_CLASS(TFakeNumberPropertyAccessor, TOAQvxIntrinsicProperty)
public:
  explicit TFakeNumberPropertyAccessor(TConstructKey AKey) : TOAQvxIntrinsicProperty(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPDoubleWithUnit::StaticClassType(); }
  std::string _ValueToText(TQvxIntrinsicProperty* AProperty, TObjectDetailLevel, int) const override {
    return FloatToStrInvariant(static_cast<TIPDoubleWithUnit*>(AProperty)->GetValue());
  }
  void ComSetValue(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput& AOutput, bool APredict) {
    const double value = static_cast<const TComParNumber*>(AParameters->GetItem(0))->Value();
    if (value < 0) return AOutput.InitializeAsError("Depth cannot be negative");
    if (!APredict) static_cast<TIPDoubleWithUnit*>(ATarget)->SetValue(value);
  }
  void DoMultiply(TQvxObject* ATarget, TCommandParameterList* AParameters, TCommandOutput&, bool) override {
    auto* depth = static_cast<TIPDoubleWithUnit*>(ATarget);
    depth->SetValue(depth->GetValue() * static_cast<const TComParNumber*>(AParameters->Last())->Value());
  }

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override {
    auto own = std::make_unique<TEasyCommandList>(false);
    own->AddExternal(property_command_fakes_detail::SetName(), {&TComParNumber::StaticClassType()},
                     TCommandClassMethodWithPrediction(this, &TFakeNumberPropertyAccessor::ComSetValue));
    return MergeCommandLists(TOAQvxIntrinsicProperty::CreateCommands(), std::move(own));
  }
};

class TFakeIntegerPropertyAccessor : public TOAQvxIntrinsicProperty {
  QVX_ASSOCIATION_CLASS(TFakeIntegerPropertyAccessor, TOAQvxIntrinsicProperty)
public:
  explicit TFakeIntegerPropertyAccessor(TConstructKey AKey) : TOAQvxIntrinsicProperty(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPInteger::StaticClassType(); }
  std::string _ValueToText(TQvxIntrinsicProperty* AProperty, TObjectDetailLevel, int) const override {
    return std::to_string(static_cast<TIPInteger*>(AProperty)->GetValue());
  }
  void ComSetValue(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput&, bool APredict) {
    if (!APredict)
      static_cast<TIPInteger*>(ATarget)->SetValue(
          static_cast<const TComParInteger*>(AParameters->GetItem(0))->ValueInt());
  }

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override {
    auto own = std::make_unique<TEasyCommandList>(false);
    own->AddExternal(property_command_fakes_detail::SetName(), {&TComParInteger::StaticClassType()},
                     TCommandClassMethodWithPrediction(this, &TFakeIntegerPropertyAccessor::ComSetValue));
    return MergeCommandLists(TOAQvxIntrinsicProperty::CreateCommands(), std::move(own));
  }
};

class TFakeTextPropertyAccessor : public TOAQvxIntrinsicProperty {
  QVX_ASSOCIATION_CLASS(TFakeTextPropertyAccessor, TOAQvxIntrinsicProperty)
public:
  explicit TFakeTextPropertyAccessor(TConstructKey AKey) : TOAQvxIntrinsicProperty(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPText::StaticClassType(); }
  std::string _ValueToText(TQvxIntrinsicProperty* AProperty, TObjectDetailLevel, int) const override {
    return "\"" + static_cast<TIPText*>(AProperty)->GetValue() + "\"";
  }
  void ComSetValue(TObject* ATarget, TCommandParameterList* AParameters, TCommandOutput&, bool APredict) {
    if (!APredict) static_cast<TIPText*>(ATarget)->SetValue(TComParOrIPText::GetValue(AParameters->GetItem(0)));
  }

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override {
    auto own = std::make_unique<TEasyCommandList>(false);
    own->AddExternal(property_command_fakes_detail::SetName(), {&TComParOrIPText::StaticClassType()},
                     TCommandClassMethodWithPrediction(this, &TFakeTextPropertyAccessor::ComSetValue));
    return MergeCommandLists(TOAQvxIntrinsicProperty::CreateCommands(), std::move(own));
  }
};

class TFakeNoSetPropertyAccessor : public TOAQvxIntrinsicProperty {
  QVX_ASSOCIATION_CLASS(TFakeNoSetPropertyAccessor, TOAQvxIntrinsicProperty)
public:
  explicit TFakeNoSetPropertyAccessor(TConstructKey AKey) : TOAQvxIntrinsicProperty(AKey) {}
  const TQvxObjectClass& AccessedClass() const override { return TIPBoolean::StaticClassType(); }

protected:
  std::unique_ptr<TQvxCommandList> CreateCommands() override {
    std::unique_ptr<TQvxCommandList> list = TOAQvxIntrinsicProperty::CreateCommands();
    const int index = list->GetIndexOfName("set");
    if (index >= 0) {
      TQvxCommand* set = list->GetItem(index);
      list->Delete(index);
      delete set;
    }
    return list;
  }
};

class ScopedPropertyCommandFakes {
public:
  ScopedPropertyCommandFakes() : FTypedAccessorsAside(TypedPropertyAccessorsRegistered()) {
    if (FTypedAccessorsAside) UnregisterTypedPropertyAccessors();
    FAccessors.push_back(TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TFakeNumberPropertyAccessor>()));
    FAccessors.push_back(TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TFakeIntegerPropertyAccessor>()));
    FAccessors.push_back(TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TFakeTextPropertyAccessor>()));
    FAccessors.push_back(TObjectAccessors::RegisterAccessor(TBaseObjectAccessor::New<TFakeNoSetPropertyAccessor>()));
  }
  ~ScopedPropertyCommandFakes() {
    for (auto it = FAccessors.rbegin(); it != FAccessors.rend(); ++it) TObjectAccessors::UnregisterAccessor(*it);
    // Back only while the command language is still up (a static scope may end
    // after the units have been finalised).
    if (FTypedAccessorsAside && TObjectAccessors::GetAccessorFor(&TQvxIntrinsicProperty::StaticClassType()))
      RegisterTypedPropertyAccessors();
  }
  ScopedPropertyCommandFakes(const ScopedPropertyCommandFakes&) = delete;
  ScopedPropertyCommandFakes& operator=(const ScopedPropertyCommandFakes&) = delete;

private:
  bool FTypedAccessorsAside = false;
  std::vector<TBaseObjectAccessor*> FAccessors;
};

}  // namespace qvx::test
