// The parameters of a command line (user text), matched by every pattern kind.
// The line is tokenized and built into its expression tree; its values are made
// as the interpreter makes them (numbers, texts, true and false, objects of a
// small model by name, properties as Object.Property, parenthesised sets), and
// each kind is asked at every position (a sample of them for long lines).
// Whatever the bytes, a kind either matches nothing and leaves the position, or
// matches values that lie inside the list and moves the position past them; a
// pattern's answer agrees with its walk; nothing raises. The values are also
// read as key-value pairs (a key without value or an empty key is refused, never
// half-read) and split into the targets of a group command, which is asked
// whether "rename" and "info" may run on them.
//
// The model: items Soil and Plate_1..Plate_3, the group Plates of the plates,
// the group Outer of Plate_2, Plates and Soil, and the group Loop holding
// Plate_1 and itself.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "commands/CommandsInit.h"
#include "commands/QvxCommandExecutionHelpers.h"
#include "commands/QvxComplexCommandParameters.h"
#include "commands/QvxTokenExpressionTool.h"
#include "commands/QvxTokenizer.h"
#include "fuzz/support/FuzzSupport.h"
#include "runtime/AsciiText.h"
#include "tests/support/CommandFixtures.h"
#include "tests/support/CommandParameterKinds.h"

namespace command_parameters_fuzz {

using namespace qvx;

void Check(bool ACondition) {
  if (!ACondition) __builtin_trap();
}

// Lines longer than this many values are asked at a sample of positions only.
constexpr int kAllPositionsUpTo = 8;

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

  TQvxObject* Find(const std::string& AName) const { return Fixture.Manager.ObjectRegistry()->GetObject(AName); }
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
          return new TComParObject(
              Model().Find(static_cast<const TTokenDataWideString_Virtual*>(data)->GetValueText()));
        case tdkOperand: {
          const std::string word = static_cast<const TTokenDataWideString_Virtual*>(data)->GetValueText();
          if (SameTextAscii(word, "true") || SameTextAscii(word, "false"))
            return new TComParBoolean(SameTextAscii(word, "true"));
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
      &test::TTestPlateOrIP::StaticClassType(),
      &test::TTestPlateOfClass::StaticClassType(),
      &TComParObjectWithAccessorSupportingCommand::StaticClassType(),
      &TComParKeyValuePair::StaticClassType(),
      &TComParKeyValuePairSequence::StaticClassType(),
      &TComParOrIPTextSequence::StaticClassType(),
      &TComParSequenceOf<TComParOrIPQvxObject>::StaticClassType(),
      &test::TTestPlates::StaticClassType(),
      &TComParSequenceOf<TComParKeyValuePair>::StaticClassType(),
      &test::TTestAtMostTwoObjects::StaticClassType(),
      &test::TTestTwoOrMoreTexts::StaticClassType(),
      &test::TTestNestedPairs::StaticClassType(),
      &TComParGreedyMatchEverything::StaticClassType(),
      &test::TTestPosition::StaticClassType(),
  };
  return kinds;
}

// Asks the kind at the position; answers where it stopped.
int CheckKindAt(const TCommandParameterClass& AKind, const TCommandParameterList& AValues, int AStart) {
  int position = AStart;
  const bool matched = AKind.Matches(&AValues, position);
  Check(matched ? position > AStart && position <= AValues.Count() : position == AStart);
  if (const auto* special = dynamic_cast<const TComParSpecialClass*>(&AKind)) {
    TCommandParameterList taken(false);
    int end = AStart;
    special->GetMatchedParameters(&AValues, end, taken);
    Check(end == position && (taken.Count() > 0) == matched);
  }
  return position;
}

// A pattern of the one kind matches exactly when the kind takes every value from the start.
void CheckPattern(const TCommandParameterClass& AKind, const TCommandParameterList& AValues, int AEndFromStart) {
  const TQvxParameterPattern pattern{&AKind};
  Check(pattern.Matches(&AValues) == (AValues.Count() > 0 && AEndFromStart == AValues.Count()));
}

// Written pairs: either every value from the start belongs to a pair with a
// non-empty key, or the reading is refused with cecInvalidParameters.
void CheckKeyValuePairs(const TCommandParameterList& AValues, int AStart) {
  TCommandOutput output;
  output.InitializeAsOK();
  const auto pairs =
      TKeyValuePairList::CreateChecked(TComParKeyValuePair::StaticClassType(), &AValues, AStart, true, output);
  Check((pairs != nullptr) == !output.HasError());
  if (!pairs) {
    Check(output.ErrorCode == cecInvalidParameters);
    return;
  }
  int consumed = 0;
  for (int i = 0; i < pairs->Count(); ++i) {
    Check(!pairs->GetItem(i)->Key().empty());
    Check(pairs->Get(pairs->GetItem(i)->Key()) != nullptr);
    consumed += 1 + pairs->GetItem(i)->NewValueParameters()->Count();
  }
  Check(consumed >= std::max(0, AValues.Count() - std::max(AStart, 0)) || pairs->Count() == 0);
}

// The targets a group command takes from the values, asked for a prediction only.
void CheckGroupCommand(TCommandParameterList& AValues, const char* ACommand) {
  TGroupCommandHandler handler(ACommand, &AValues, TComParSequenceOf<TComParOrIPQvxObject>::StaticClassType(), true);
  Check(handler.TargetCommandParameters().size() == handler.TargetObjects().size());
  handler.SetPartialSuccessHandling(pshAllowAndWarn);
  TCommandOutput output;
  output.InitializeAsOK();
  handler.Execute(output, true);
}

}  // namespace command_parameters_fuzz

QVX_FUZZ_TARGET(CommandParameters, AData, ASize) {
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
    starts = {0, 1, count / 2, count - 1, count};
  }
  starts.push_back(-1);
  for (const TCommandParameterClass* kind : Kinds()) {
    CheckPattern(*kind, values, CheckKindAt(*kind, values, 0));
    for (int start : starts)
      if (start != 0) CheckKindAt(*kind, values, start);
  }
  // Two kinds in a row: the second starts where the first stopped.
  const auto& kinds = Kinds();
  for (std::size_t i = 0; i < kinds.size(); i += 3) {
    const TQvxParameterPattern pattern{kinds[i], kinds[(i * 7 + 5) % kinds.size()]};
    (void)pattern.Matches(&values);
  }
  CheckKeyValuePairs(values, 0);
  CheckKeyValuePairs(values, 1);
  CheckGroupCommand(values, "rename");
  CheckGroupCommand(values, "info");
  return 0;
}
