// Observable test classes with enumeration properties.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/QvxIPEnumerationTyped.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxObservableObject.h"

namespace qvx::enumeration_test {

#define QVX_TEST_KIND(X) X(tkAlpha) X(tkBeta) X(tkGamma)
QVX_ENUM(TTestKind, std::uint8_t, QVX_TEST_KIND)
#undef QVX_TEST_KIND

// Two classes a class enumeration chooses between.
class TTestStateA : public TQvxObservableObject {
  QVX_METACLASS(TTestStateA, TQvxObservableObject)
};
class TTestStateB : public TQvxObservableObject {
  QVX_METACLASS(TTestStateB, TQvxObservableObject)
};

// Model: three soil models, "Old name" a legacy string of Mohr-Coulomb.
// Shown: visual order, captions, a hidden test and a user test.
// Kind: typed over TTestKind. State: class enumeration whose class array ends
// before its third string.
class TTestEnumObservable : public TQvxObservableObject {
  QVX_METACLASS(TTestEnumObservable, TQvxObservableObject)

public:
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self) {
    TQvxIntrinsicPropertyDeclarationList* list = inherited::CreateIntrinsicPropertyDeclarations(Self);
    auto model = std::make_unique<TIPEnumerationDeclaration>(
        "Model", &TIPEnumeration::StaticClassType(), TQvxIntrinsicPropertyConfig{},
        std::vector<std::string>{"Linear elastic", "Mohr-Coulomb", "Hardening soil"}, "Material model");
    model->AddLegacyStringMapping("Old name", "Mohr-Coulomb");
    list->Add(std::move(model));
    auto shown = std::make_unique<TIPEnumerationDeclaration>(
        "Shown", &TIPEnumeration::StaticClassType(), nullptr, TQvxIntrinsicPropertyConfig{},
        std::vector<std::string>{"Small", "Medium", "Large"}, std::vector<std::string>{"Large", "Small", "Medium"},
        std::vector<std::string>{"S", "M", "L"}, "");
    shown->SetIsHiddenFromVisualization([](TIPEnumeration*, std::int32_t AValue) { return AValue == 1; });
    shown->SetIsValidChangeByUser([](TIPEnumeration*, const std::string& AText) { return AText != "Large"; });
    list->Add(std::move(shown));
    list->Add(std::make_unique<TIPEnumerationDeclaration>("Kind", &TIPEnumerationTyped<TTestKind>::StaticClassType(),
                                                          TQvxIntrinsicPropertyConfig{},
                                                          std::vector<std::string>{"Alpha", "Beta", "Gamma"}, ""));
    list->Add(std::make_unique<TIPClassEnumDeclaration>(
        "State", &TIPClassEnum::StaticClassType(), TQvxIntrinsicPropertyConfig{},
        TQvxObservableObjectClassArray{&TTestStateA::StaticClassType(), &TTestStateB::StaticClassType()},
        std::vector<std::string>{"State A", "State B", "State C"}, ""));
    return list;
  }

  TIPEnumeration* Model() { return Property<TIPEnumeration>("Model"); }
  TIPEnumeration* Shown() { return Property<TIPEnumeration>("Shown"); }
  TIPEnumerationTyped<TTestKind>* Kind() { return Property<TIPEnumerationTyped<TTestKind>>("Kind"); }
  TIPClassEnum* State() { return Property<TIPClassEnum>("State"); }
};

}  // namespace qvx::enumeration_test
