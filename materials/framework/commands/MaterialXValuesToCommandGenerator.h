// Material snapshots written as commands, and the readers of material
// definitions from text (the clipboard's, for example).
//
//   TMaterialXValuesToCommandGenerator::GenerateCreateCommand(values)
//       // "_soilmat \"phi\" 30 \"Identification\" \"Sand\""
//   TMaterialXValuesToCommandGenerator::GenerateSetPropertiesCommand(soil, values)
//       // "_setproperties Sand \"phi\" 30"
//
// Readers register their class with TTextToMaterialXValuesConverterRegistry;
// the first one, in order of registration, that supports a text reads it. The
// viewer registers none, so a paste finds no reader.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "materials/framework/core/QvxMaterialX.h"

namespace qvx {

class TCommandTextBuilder;
class TMaterialXValues;

class TMaterialXValuesToCommandGenerator {
public:
  TMaterialXValuesToCommandGenerator() = delete;

  // Empty for a snapshot without pairs; otherwise the create command of the
  // snapshot's material class with the pairs in their order. The handler's
  // "Unknown command for creating a %s" for a class without create command.
  static std::string GenerateCreateCommand(const TMaterialXValues& AMaterialXValues);
  static std::string GenerateCreateCommand(const TMaterialXValues& AMaterialXValues,
                                           const TCommandTextBuilder& AInterpreter);
  // Empty for a snapshot without pairs; otherwise "setproperties" with the
  // material first, then the pairs.
  static std::string GenerateSetPropertiesCommand(TQvxMaterialX* AMaterialX, const TMaterialXValues& AMaterialXValues);
  static std::string GenerateSetPropertiesCommand(TQvxMaterialX* AMaterialX, const TMaterialXValues& AMaterialXValues,
                                                  const TCommandTextBuilder& AInterpreter);
};

// Applied by a reader to the material it builds before handing it out.
using TMaterialModifierProc = std::function<void(TQvxMaterialX* AMaterialX)>;

// A reader of material definitions from text.
class TTextToMaterialXValuesConverter {
public:
  virtual ~TTextToMaterialXValuesConverter() = default;
  // A new material from the text, given the query function and modified by
  // AMaterialModifierProc; null when the text holds no usable material.
  virtual QvxPtr<TQvxMaterialX> ConvertToMaterialX(const std::string& AText,
                                                   const TPropertyQueryFunc& APropertyQueryFunc,
                                                   const TMaterialModifierProc& AMaterialModifierProc) = 0;
  virtual std::unique_ptr<TMaterialXValues> ConvertToMaterialXValues(const std::string& AText,
                                                                     const TPropertyQueryFunc& APropertyQueryFunc) = 0;
};

// The class of a reader: its name, whether it reads a text, and a new reader.
class TTextToMaterialXValuesConverterClass {
public:
  virtual ~TTextToMaterialXValuesConverterClass() = default;
  virtual std::string ClassName() const = 0;
  virtual bool Supports(const std::string& AText) const = 0;
  virtual std::unique_ptr<TTextToMaterialXValuesConverter> Create() const = 0;
};

// C declares `static bool Supports(const std::string&)`.
template <class C>
class TTextToMaterialXValuesConverterClassOf : public TTextToMaterialXValuesConverterClass {
public:
  explicit TTextToMaterialXValuesConverterClassOf(std::string AName) : FName(std::move(AName)) {}
  std::string ClassName() const override { return FName; }
  bool Supports(const std::string& AText) const override { return C::Supports(AText); }
  std::unique_ptr<TTextToMaterialXValuesConverter> Create() const override { return std::make_unique<C>(); }

private:
  std::string FName;
};

// The process-wide reader classes, in order of registration (registered at
// start, before any lookup; not synchronised).
class TTextToMaterialXValuesConverterRegistry {
public:
  TTextToMaterialXValuesConverterRegistry() = delete;
  // Exception "Cannot register the same converter class twice: %s"; the list is unchanged then.
  static void RegisterConverterClass(const TTextToMaterialXValuesConverterClass* AConverterClass);
  static void UnregisterConverterClass(const TTextToMaterialXValuesConverterClass* AConverterClass);
  // The first class that supports the text; null when none does.
  static const TTextToMaterialXValuesConverterClass* GetConverterClassByText(const std::string& AText);
};

}  // namespace qvx
