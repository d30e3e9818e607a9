// Pattern kinds defined the way other parts of the program define theirs, for
// the tests and the fuzz target of matching.
#pragma once

#include <string>

#include "commands/QvxComplexCommandParameters.h"
#include "tests/support/CommandFixtures.h"

namespace qvx::test {

// "Top" | "Bottom left".
class TTestPosition : public TComParEnumeration {
  QVX_COMMAND_PARAMETER_CLASS(TTestPosition, TComParEnumeration)

public:
  static int GetEnumCount(const TEnumSelf&) { return 2; }
  static std::string GetEnumText(const TEnumSelf&, int AIndex) { return AIndex == 0 ? "Top" : "Bottom left"; }
};

// Texts that need each kind of quote mark in a description.
class TTestQuotedTexts : public TComParEnumeration {
  QVX_COMMAND_PARAMETER_CLASS(TTestQuotedTexts, TComParEnumeration)

public:
  static int GetEnumCount(const TEnumSelf&) { return 5; }
  static std::string GetEnumText(const TEnumSelf&, int AIndex) {
    static const char* const texts[] = {"plain", "a\"b", "it's", "both\"'", "x\"\"\"y'''"};
    return texts[AIndex];
  }
};

// At least two texts.
class TTestTwoOrMoreTexts : public TComParOrIPTextSequence {
  QVX_COMMAND_PARAMETER_CLASS(TTestTwoOrMoreTexts, TComParOrIPTextSequence)

public:
  static int GetMinCount(const TSequenceSelf&) { return 2; }
};

using TTestObjects = TComParSequenceOf<TComParOrIPQvxObject>;

// At most two objects.
class TTestAtMostTwoObjects : public TTestObjects {
  QVX_COMMAND_PARAMETER_CLASS(TTestAtMostTwoObjects, TTestObjects)

public:
  static int GetMaxCount(const TSequenceSelf&) { return 2; }
};

// A plate, literally or through an object-reference property.
class TTestPlateOrIP : public TComParOrIPQvxObject {
  QVX_COMMAND_PARAMETER_CLASS(TTestPlateOrIP, TComParOrIPQvxObject)

public:
  static const TQvxObjectClass* GetRequiredObjectClass(const TObjectSelf&) {
    return &TCommandFixturePlate::StaticClassType();
  }
};

using TTestPlates = TComParSequenceOf<TTestPlateOrIP>;

// An object value of a plate (or none); descendants accepted.
class TTestPlateOfClass : public TComParObjectOfClass {
  QVX_COMMAND_PARAMETER_CLASS(TTestPlateOfClass, TComParObjectOfClass)

public:
  static const TQvxObjectClass* GetRequiredClass(const TComParObjectOfClassClass&) {
    return &TCommandFixturePlate::StaticClassType();
  }
};

// An object value of exactly an item.
class TTestExactItemOfClass : public TComParObjectOfClass {
  QVX_COMMAND_PARAMETER_CLASS(TTestExactItemOfClass, TComParObjectOfClass)

public:
  static const TQvxObjectClass* GetRequiredClass(const TComParObjectOfClassClass&) {
    return &TCommandFixtureItem::StaticClassType();
  }
  static bool AcceptsDescendants(const TComParObjectOfClassClass&) { return false; }
};

// Sequences defined in ways matching cannot serve.
class TTestNoMaximum : public TComParOrIPTextSequence {
  QVX_COMMAND_PARAMETER_CLASS(TTestNoMaximum, TComParOrIPTextSequence)

public:
  static int GetMaxCount(const TSequenceSelf&) { return 0; }
};

class TTestMaximumBelowMinimum : public TComParOrIPTextSequence {
  QVX_COMMAND_PARAMETER_CLASS(TTestMaximumBelowMinimum, TComParOrIPTextSequence)

public:
  static int GetMinCount(const TSequenceSelf&) { return 3; }
  static int GetMaxCount(const TSequenceSelf&) { return 2; }
};

class TTestNoItemsPerElement : public TComParOrIPTextSequence {
  QVX_COMMAND_PARAMETER_CLASS(TTestNoItemsPerElement, TComParOrIPTextSequence)

public:
  static int GetItemsPerElement(const TSequenceSelf&) { return 0; }
};

class TTestPairsPerElement : public TComParOrIPTextSequence {
  QVX_COMMAND_PARAMETER_CLASS(TTestPairsPerElement, TComParOrIPTextSequence)

public:
  static int GetItemsPerElement(const TSequenceSelf&) { return 2; }
};

// A key text and a value that is a text or, in a set, another such pair:
// ("k" ("k" ("k" "v"))), to any depth.
class TTestNestedPairs;

class TTestTextOrNestedPair : public TCommandParameter {
  QVX_COMMAND_PARAMETER_CLASS(TTestTextOrNestedPair, TCommandParameter)

public:
  static bool Matches(const TCommandParameterClass&, const TCommandParameterList* AValues, int& APosition);
};

class TTestNestedPairs : public TComParCompound {
  QVX_COMMAND_PARAMETER_CLASS(TTestNestedPairs, TComParCompound)

public:
  static void GetPartClasses(const TMultiSelf&, TCommandParameterClassList& AClasses) {
    AClasses.Add(&TComParText::StaticClassType());
    AClasses.Add(&TTestTextOrNestedPair::StaticClassType());
  }
  static bool AcceptsParameterSet(const TSpecialSelf&) { return true; }
};

inline bool TTestTextOrNestedPair::Matches(const TCommandParameterClass&, const TCommandParameterList* AValues,
                                           int& APosition) {
  return TComParText::StaticClassType().Matches(AValues, APosition) ||
         TTestNestedPairs::StaticClassType().Matches(AValues, APosition);
}

}  // namespace qvx::test
