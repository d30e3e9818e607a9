// The parameters of a command line (user text), matched by every pattern kind.
// The line is tokenized and built into its expression tree; its values are made
// as the interpreter makes them (numbers, texts, true and false, objects of a
// small model by name, properties as Object.Property, parenthesised sets), and
// each kind is asked at every position (a sample of them for long lines).
// Whatever the bytes, a kind either matches nothing and leaves the position, or
// matches values that lie inside the list and moves the position past them; a
// pattern's answer agrees with its walk; nothing raises.
//
// The model: items Soil and Plate_1..Plate_3, the group Plates of the plates,
// the group Outer of Plate_2, Plates and Soil, and the group Loop holding
// Plate_1 and itself.
#include <memory>
#include <string>
#include <vector>

#include "commands/CommandsInit.h"
#include "commands/QvxComplexCommandParameters.h"
#include "commands/QvxTokenExpressionTool.h"
#include "commands/QvxTokenizer.h"
#include "fuzz/support/FuzzSupport.h"
#include "runtime/AsciiText.h"
#include "tests/support/CommandFixtures.h"

namespace command_parameters_fuzz {

using namespace qvx;

void Check(bool ACondition) {
  if (!ACondition) __builtin_trap();
}

// Lines longer than this many values are asked at a sample of positions only.
constexpr int kAllPositionsUpTo = 32;

class TFuzzPosition : public TComParEnumeration {
  QVX_COMMAND_PARAMETER_CLASS(TFuzzPosition, TComParEnumeration)

public:
  static int GetEnumCount(const TEnumSelf&) { return 2; }
  static std::string GetEnumText(const TEnumSelf&, int AIndex) { return AIndex == 0 ? "Top" : "Bottom left"; }
};

class TFuzzTwoToThreeObjects : public TComParSequenceOf<TComParOrIPQvxObject> {
  QVX_COMMAND_PARAMETER_CLASS(TFuzzTwoToThreeObjects, TComParSequenceOf<TComParOrIPQvxObject>)

public:
  static int GetMinCount(const TSequenceSelf&) { return 2; }
  static int GetMaxCount(const TSequenceSelf&) { return 3; }
};

class TFuzzPlateOrIP : public TComParOrIPQvxObject {
  QVX_COMMAND_PARAMETER_CLASS(TFuzzPlateOrIP, TComParOrIPQvxObject)

public:
  static const TQvxObjectClass* GetRequiredObjectClass(const TObjectSelf&) {
    return &test::TCommandFixturePlate::StaticClassType();
  }
};

struct TModel {
  test::CommandFixture Fixture;
  QvxPtr<TQvxGroup> Outer;
  QvxPtr<TQvxGroup> Loop;

  TModel() {
    TQvxObjectManager& manager = Fixture.Manager;
    manager.LockRevert();
    Outer = TQvxGroup::Create(&manager);
    Outer->SetName("Outer");
    Outer->Add(Fixture.Plate(2));
    Outer->Add(Fixture.Group.get());
    Outer->Add(Fixture.Soil.get());
    Loop = TQvxGroup::Create(&manager);
    Loop->SetName("Loop");
    Loop->Add(Fixture.Plate(1));
    Loop->Add(Loop.get());
    Fixture.Soil->Ref()->SetValue(Fixture.Group.get());
    manager.UnlockRevert();
  }
  ~TModel() {
    Loop.reset();
    Outer.reset();
  }

  TQvxObject* Find(const std::string& AName) const {
    return Fixture.Manager.ObjectRegistry()->GetObject(AName);
  }
};

TModel& Model() {
  static TModel model;
  return model;
}

// The value of a node, or null for nodes that give none.
TCommandParameter* Evaluate(const TQvxTokenExpressionAtom& AAtom) {
  switch (AAtom.ExpressionKind()) {
    case tekSingle: {
      const TTokenData* data = static_cast<const TQvxTokenExpressionSingle&>(AAtom).Token()->Data();
      switch (data->Kind()) {
        case tdkInteger: return new TComParInteger(static_cast<const TTokenDataInteger*>(data)->Value());
        case tdkDouble: return new TComParDouble(static_cast<const TTokenDataDouble*>(data)->Value());
        case tdkText: return new TComParText(static_cast<const TTokenDataWideString_Virtual*>(data)->GetValueText());
        case tdkIdentifier:
          return new TComParObject(Model().Find(static_cast<const TTokenDataWideString_Virtual*>(data)->GetValueText()));
        case tdkOperand: {
          const std::string word = static_cast<const TTokenDataWideString_Virtual*>(data)->GetValueText();
          if (SameTextAscii(word, "true") || SameTextAscii(word, "false")) return new TComParBoolean(SameTextAscii(word, "true"));
          return nullptr;
        }
        default: return nullptr;
      }
    }
    case tekBrackets: {
      const auto& brackets = static_cast<const TQvxTokenExpressionMultiple_Brackets&>(AAtom);
      if (!brackets.StartsWithOpenBracket(btRound)) return nullptr;
      auto set = std::make_unique<TComParSetOfParameters_Input>();
      for (int i = 0; i < brackets.AtomCountExcludingAnyBrackets(); ++i)
        if (TCommandParameter* value = Evaluate(*brackets.GetAtomExcludingAnyBrackets(i))) set->Add(value);
      return set.release();
    }
    case tekClassifierSeparated: {
      const auto& chain = static_cast<const TQvxTokenExpressionMultiple_ClassifierSeparated&>(AAtom);
      if (chain.AtomCount() != 2 || chain.GetAtom(0)->ExpressionKind() != tekSingle ||
          chain.GetAtom(1)->ExpressionKind() != tekSingle)
        return nullptr;
      const auto name = [&chain](int AIndex) {
        const TTokenData* data = static_cast<const TQvxTokenExpressionSingle*>(chain.GetAtom(AIndex))->Token()->Data();
        return data->Kind() == tdkIdentifier ? static_cast<const TTokenDataWideString_Virtual*>(data)->GetValueText()
                                             : std::string();
      };
      auto* owner = dynamic_cast<TQvxObservableObject*>(Model().Find(name(0)));
      return new TComParObject(owner ? owner->GetIntrinsicPropertyByName(name(1)) : nullptr);
    }
    default: return nullptr;
  }
}

const std::vector<const TCommandParameterClass*>& Kinds() {
  static const std::vector<const TCommandParameterClass*> kinds{
      &TComParBoolean::StaticClassType(),
      &TComParNumber::StaticClassType(),
      &TComParInteger::StaticClassType(),
      &TComParText::StaticClassType(),
      &TComParObject::StaticClassType(),
      &TComParQvxObject::StaticClassType(),
      &TComParSetOfParameters_Input::StaticClassType(),
      &TComParOrIPBoolean::StaticClassType(),
      &TComParOrIPInteger::StaticClassType(),
      &TComParOrIPText::StaticClassType(),
      &TComParOrIPQvxObject::StaticClassType(),
      &TFuzzPlateOrIP::StaticClassType(),
      &TComParObjectWithAccessorSupportingCommand::StaticClassType(),
      &TComParKeyValuePair::StaticClassType(),
      &TComParKeyValuePairSequence::StaticClassType(),
      &TComParOrIPTextSequence::StaticClassType(),
      &TComParSequenceOf<TComParOrIPQvxObject>::StaticClassType(),
      &TComParSequenceOf<TFuzzPlateOrIP>::StaticClassType(),
      &TComParSequenceOf<TComParKeyValuePair>::StaticClassType(),
      &TFuzzTwoToThreeObjects::StaticClassType(),
      &TComParGreedyMatchEverything::StaticClassType(),
      &TFuzzPosition::StaticClassType(),
  };
  return kinds;
}

void CheckKindAt(const TCommandParameterClass& AKind, const TCommandParameterList& AValues, int AStart) {
  int position = AStart;
  const bool matched = AKind.Matches(&AValues, position);
  Check(matched ? position > AStart && position <= AValues.Count() : position == AStart);
  if (const auto* special = dynamic_cast<const TComParSpecialClass*>(&AKind)) {
    TCommandParameterList taken(false);
    position = AStart;
    special->GetMatchedParameters(&AValues, position, taken);
    Check(taken.Count() > 0 ? position > AStart && position <= AValues.Count() : position == AStart);
    Check((taken.Count() > 0) == matched);
  }
}

void CheckPatterns(const TCommandParameterList& AValues) {
  const auto& kinds = Kinds();
  for (const TCommandParameterClass* kind : kinds) {
    const TQvxParameterPattern pattern{kind};
    int walked = 0;
    const bool whole = kind->Matches(&AValues, walked) && walked == AValues.Count();
    Check(pattern.Matches(&AValues) == whole);
  }
  // Two kinds in a row: the second starts where the first stopped.
  for (std::size_t i = 0; i < kinds.size(); i += 3) {
    const TQvxParameterPattern pattern{kinds[i], kinds[(i * 7 + 5) % kinds.size()]};
    (void)pattern.Matches(&AValues);
  }
}

}  // namespace command_parameters_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  using namespace qvx;
  using namespace command_parameters_fuzz;
  fuzz::InitializeOnce([] {
    initializeCommands();
    (void)Model();
  });
  const std::string line(reinterpret_cast<const char*>(AData), ASize);
  const TQvxTokenizer tokenizer(line);
  const TQvxTokenExpressionTool tool(tokenizer);
  TCommandParameterList values(true);
  const TQvxTokenExpressionMultiple& root = tool.RootExpression();
  for (int i = 0; i < root.AtomCount(); ++i)
    if (TCommandParameter* value = Evaluate(*root.GetAtom(i))) values.Add(value);

  const int count = values.Count();
  std::vector<int> starts;
  if (count <= kAllPositionsUpTo) {
    for (int i = 0; i <= count; ++i) starts.push_back(i);
  } else {
    starts = {0, 1, 2, count / 3, count / 2, count - 2, count - 1, count};
  }
  starts.push_back(-1);
  for (const TCommandParameterClass* kind : Kinds())
    for (int start : starts) CheckKindAt(*kind, values, start);
  CheckPatterns(values);
  return 0;
}
