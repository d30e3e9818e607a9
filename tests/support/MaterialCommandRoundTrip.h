// The command round trip of a framework material: its snapshot (what differs
// from a default material of its class and root group) is written as
// "setproperties" for a fresh default material of the same structure, the
// interpreter runs that text, and the snapshot of the result is compared with
// the original's.
//
//   TMaterialCommandRoundTrip trip = RunMaterialCommandRoundTrip(sand.get(), manager, interpreter);
//   trip.Differences   // 0: the command gives the material back
//
// TMaterialCommandSession is the setting such a trip runs in: the framework's
// structural and soil registries, a system of units presented to the
// materials, an object manager with undo, and an interpreter over it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands/QvxCommandHistory.h"
#include "commands/QvxInterpreter.h"
#include "materials/framework/commands/MaterialXValues.h"
#include "materials/framework/commands/MaterialXValuesConverter.h"
#include "materials/framework/commands/MaterialXValuesToCommandGenerator.h"
#include "materials/framework/core/MaterialXFactory.h"
#include "materials/framework/core/QvxMaterialX.h"
#include "objects/QvxObjectManager.h"
#include "objects/SystemOfUnits.h"
#include "objects/SystemOfUnitsQueryFunctionsRegistry.h"
#include "tests/support/StructuralMaterialsX.h"

namespace qvx::test {

struct TMaterialCommandSession {
  ScopedStructuralMaterialsX Structures;
  TSystemOfUnits Units;
  const TSystemOfUnitsQueryFunctionRegistration Presentation{
      [this](TObject*) { return &Units; }, TSystemOfUnitsQueryFunctionRegistration::TPriority::Highest};
  TUniqueIDRegister Ids;
  TQvxObjectManager Manager{&Ids};
  TCommandHistory Successful;
  TCommandHistory All;
  TQvxInterpreter Interpreter{&Manager, std::span<TObject* const>(), &Successful, &All};
};

struct TMaterialCommandRoundTrip {
  std::string Command;
  bool Interpreted = false;
  std::string Message;
  // Pairs in which either snapshot differs from the other (counted both ways); -1 when none was compared.
  int Differences = -1;
  QvxPtr<TQvxMaterialX> Rebuilt;
};

// The target is made in AManager under ATargetName (the interpreter finds it by that name).
inline TMaterialCommandRoundTrip RunMaterialCommandRoundTrip(TQvxMaterialX* AMaterialX, TQvxObjectManager& AManager,
                                                             TQvxInterpreter& AInterpreter,
                                                             const std::string& ATargetName = "RoundTrip") {
  TMaterialCommandRoundTrip trip;
  const std::unique_ptr<TMaterialXValues> original = TMaterialXValuesConverter::ConvertMaterial(AMaterialX);
  trip.Rebuilt = TMaterialXFactory::CreateMaterialXOfClass(&AManager, ATargetName,
                                                           AMaterialX->MaterialXClassType().GetMaterialXClass(),
                                                           AMaterialX->RootAPGClass(), AMaterialX->PropertyQueryFunc());
  trip.Command = TMaterialXValuesToCommandGenerator::GenerateSetPropertiesCommand(trip.Rebuilt.get(), *original);
  if (!trip.Command.empty()) {
    std::int32_t position = 0;
    std::string comments;
    trip.Interpreted = AInterpreter.Interpret(trip.Command, position, trip.Message, comments);
  } else {
    trip.Interpreted = true;
  }
  const std::unique_ptr<TMaterialXValues> rebuilt = TMaterialXValuesConverter::ConvertMaterial(trip.Rebuilt.get());
  trip.Differences = original->Compare(*rebuilt)->ParameterValuePairList().Count() +
                     rebuilt->Compare(*original)->ParameterValuePairList().Count();
  return trip;
}

}  // namespace qvx::test
