// Every registered soil and common group's declarations and placements, printed
// and compared with Declarations.txt, which is transcribed from the groups'
// tables: stored parameters (name, caption, kind, quantity, bounds,
// configuration), where each is placed with the default a new material shows,
// the derived parameters and their placements, and the structure-changing names.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "materials/framework/core/MaterialXParametersConstructor.h"
#include "objects/QvxAdvancedTables.h"
#include "objects/QvxIPDoubleWithUnit.h"
#include "objects/QvxIPEnumerations.h"
#include "objects/QvxIPScalars.h"
#include "objects/QvxIPTexts.h"
#include "tests/support/SoilMaterialsX.h"

namespace qvx {
namespace {

using test::MakeSoilMaterialX;
using test::ScopedSoilMaterialsX;

std::string Number(double AValue) {
  if (AValue >= 1.7976931348623157e308) return "none";
  if (AValue <= -1.7976931348623157e308) return "-none";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), AValue);
  // std::to_chars writes no terminating zero, so the end of the text has to come from result.ptr.
  return std::string(buffer, result.ptr);
}

// Tests the kinds in a fixed order, so equal configurations print equal text. Kinds are joined
// with commas, and a configuration with none of them prints as a dash to keep the column filled.
std::string Configuration(TQvxIntrinsicPropertyConfig AConfig) {
  std::string text;
  for (TQvxIntrinsicPropertyKind kind :
       {ipkReadOnly, ipkStaged, ipkDebugOnly, ipkNotPublished, ipkAdvanced, ipkAdvancedInStaged})
    if (AConfig.Contains(kind)) text += (text.empty() ? "" : ",") + std::string(EnumName(kind));
  return text.empty() ? "-" : text;
}

// False for a declaration without a property class, so Kind can call it before it has checked for
// one.
template <class C>
bool Is(const TQvxIntrinsicPropertyDeclaration* ADeclaration) {
  return ADeclaration->PropClass() && ADeclaration->PropClass()->InheritsFrom(&C::StaticClassType());
}

// The first match wins, so order matters: narrower kinds come before the broader ones that could
// also accept them, as with large text and identification before text. A declaration that takes
// its range from the stored value prints a fixed text, so the result does not depend on whether a
// material has been made yet.
std::string Kind(const TQvxIntrinsicPropertyDeclaration* ADeclaration) {
  if (auto* enumeration = dynamic_cast<const TIPEnumerationDeclaration*>(ADeclaration)) {
    std::string text = "enumeration(" + std::to_string(enumeration->EnumerationStrings().size());
    // The second number appears just when a separate visual order is declared: five strings with
    // three in that order print as "enumeration(5, 3 offered)".
    if (!enumeration->VisualOrderStrings().empty())
      text += ", " + std::to_string(enumeration->VisualOrderStrings().size()) + " offered";
    return text + ")";
  }
  // Range and quantity taken over from the stored value when the first material is made.
  if (dynamic_cast<const TIPDoubleWithUnit_DerivedExternalDeclaration_ProxiedAttributes*>(ADeclaration))
    return "double (of the stored value)";
  if (auto* withUnit = dynamic_cast<const TIPDoubleWithUnitDeclaration*>(ADeclaration))
    return "double " + std::string(EnumName(withUnit->QuantityType())) + " [" + Number(withUnit->Min()) + ", " +
           Number(withUnit->Max()) + "]";
  // Colours are kept out of the integer branch so that they reach their own line below instead of
  // printing an integer range.
  if (auto* integer = dynamic_cast<const TIPIntegerDeclaration*>(ADeclaration); integer && !Is<TIPColor>(ADeclaration))
    return "integer [" + std::to_string(integer->Min()) + ", " + std::to_string(integer->Max()) + "]";
  if (Is<TIPColor>(ADeclaration)) return "colour";
  if (Is<TIPBoolean>(ADeclaration)) return "boolean";
  if (Is<TIPLargeText>(ADeclaration)) return "large text";
  if (Is<TIPIdentification>(ADeclaration)) return "identification";
  if (Is<TIPText>(ADeclaration)) return "text";
  return ADeclaration->PropClass() ? ADeclaration->PropClass()->ClassName() : "?";
}

// The value a new material shows for a stored property.
std::string Shown(TQvxIntrinsicProperty* AProperty) {
  // A null property prints as a question mark, as does a type that no branch knows. The comparison
  // then shows a difference, where a crash would hide the remaining groups.
  if (!AProperty) return "?";
  if (auto* enumeration = dynamic_cast<TIPEnumeration*>(AProperty)) return enumeration->StrValueOriginal();
  if (auto* number = dynamic_cast<TIPDouble*>(AProperty)) return Number(number->GetValue());
  if (auto* flag = dynamic_cast<TIPBoolean*>(AProperty)) return flag->GetValue() ? "true" : "false";
  if (auto* integer = dynamic_cast<TIPInteger*>(AProperty)) return std::to_string(integer->GetValue());
  if (auto* text = dynamic_cast<TIPText*>(AProperty)) return "\"" + text->GetValue() + "\"";
  // A table is reduced to its row count; a changed cell in a default table goes unnoticed here.
  if (auto* table = dynamic_cast<TIPAdvancedTable*>(AProperty)) return std::to_string(table->RowCount()) + " rows";
  return "?";
}

// Writes one line for each declared name, in the order in which the registry and the constructor
// enumerate them. That order is therefore part of what the expected text fixes.
void PrintDeclarations(std::ostream& AOut, const char* AWhat, TMXAPGClassRef AGroup,
                       TMXParameterConstructorType AType) {
  TMaterialXRegistries::EnumerateParametersConstructorsFor(
      AGroup, AType,
      [&](TMXParametersConstructor* AConstructor) {
        AConstructor->EnumerateIntrinsicPropertyNames([&](const std::string& AName) {
          const TQvxIntrinsicPropertyDeclaration* declaration = AConstructor->GetIPDeclarationFor(AName);
          AOut << "  " << AWhat << " " << AName << " \"" << declaration->Caption() << "\" " << Kind(declaration) << " "
               << Configuration(declaration->Configuration()) << "\n";
        });
      },
      false);
}

// A material of the first model whose groups include the group.
TQvxMaterialX* MaterialWith(TMXAPGClassRef AGroup, std::map<TMXAPGClassRef, QvxPtr<TQvxMaterialX>>& AMaterials) {
  // Materials are cached by group, so placing many parameters of one group builds one material.
  // The map owns it, and the returned pointer is valid for as long as the map entry lives.
  auto found = AMaterials.find(AGroup);
  if (found != AMaterials.end()) return found->second.get();
  for (const auto& [model, root] : SoilRootGroupBindings()) {
    bool member = false;
    // The result is accumulated over all dependencies because the enumeration offers no early exit
    // here; a plain assignment would keep just the last comparison.
    TMaterialXRegistries::EnumerateAPGDependencies(root, true, [&](TMXAPGClassRef AOne) { member |= AOne == AGroup; });
    if (!member) continue;
    // The new material is stored in the map first and its raw pointer taken from there. Returning
    // the pointer of a temporary would leave it dangling.
    return (AMaterials[AGroup] = MakeSoilMaterialX(model)).get();
  }
  // No model uses the group. The caller then prints a question mark as the default.
  return nullptr;
}

std::string PrintRegisteredGroups() {
  std::vector<TMXAPGClassRef> groups;
  TMaterialXRegistries::EnumerateAssociatedParameterGroups([&](TMXAPGClassRef AGroup) { groups.push_back(AGroup); });
  // Sorted by class name so that the text does not depend on the order in which the groups were
  // registered.
  std::sort(groups.begin(), groups.end(),
            [](TMXAPGClassRef A, TMXAPGClassRef B) { return A->ClassName() < B->ClassName(); });
  std::map<TMXAPGClassRef, QvxPtr<TQvxMaterialX>> materials;
  std::ostringstream out;
  for (TMXAPGClassRef group : groups) {
    // Each group is collected in its own buffer, so a group that prints nothing leaves no heading
    // either.
    std::ostringstream lines;
    PrintDeclarations(lines, "stored", group, mxpctPersistent);
    TMaterialXRegistries::EnumerateParametersOrganizersFor(
        group, mxpctPersistent,
        [&](TMXAssociatedParameterGroupOrganizerClass AOrganizer) {
          // Prints where a stored parameter is placed and the value a new material holds for it.
          // The initialization procedure passed along is ignored; its effect is seen in the
          // material itself.
          AOrganizer->EnumerateRegisteredParameters([&](const std::string& ACategory, const std::string& AName,
                                                        TMXParameterConstructorType, const TIPInitializationProc&) {
            // Fetched inside the callback, so a material is built just for groups that place a
            // stored parameter.
            TQvxMaterialX* material = MaterialWith(group, materials);
            lines << "  placed " << ACategory << " " << AName << " = "
                  << Shown(material ? TMaterialXTools::GetInternalPropertyFrom(material, AName) : nullptr) << "\n";
          });
        },
        false);
    PrintDeclarations(lines, "derived", group, mxpctDerived);
    TMaterialXRegistries::EnumerateParametersOrganizersFor(
        group, mxpctDerived,
        [&](TMXAssociatedParameterGroupOrganizerClass AOrganizer) {
          // Derived parameters are listed without a value, as they have no stored default of their
          // own.
          AOrganizer->EnumerateRegisteredParameters(
              [&](const std::string& ACategory, const std::string& AName, TMXParameterConstructorType,
                  const TIPInitializationProc&) { lines << "  shown " << ACategory << " " << AName << "\n"; });
          // Names whose change alters the material's structure are read from the organizers of
          // derived parameters, so they follow the placements in the text.
          AOrganizer->EnumerateStructuralChangingParameters(
              [&](const std::string& AName) { lines << "  structure " << AName << "\n"; });
        },
        false);
    if (!lines.str().empty()) out << group->ClassName() << "\n" << lines.str();
  }
  return out.str();
}

TEST(SoilGroupDeclarations, EveryRegisteredGroupDeclaresAndPlacesWhatItsTableSays) {
  // Must stay alive while the groups are printed, since both the registry walk and the sample
  // materials need the registrations.
  ScopedSoilMaterialsX soils;
  const std::string printed = PrintRegisteredGroups();
  std::ifstream file(QVX_SOILGROUPS_DECLARATIONS);
  // Stops the test if the file cannot be opened. Otherwise the comparison would run against empty
  // text and hide the real cause.
  ASSERT_TRUE(file) << QVX_SOILGROUPS_DECLARATIONS;
  std::ostringstream expected;
  // Lines starting with '#' are notes.
  for (std::string line; std::getline(file, line);)
    if (!line.starts_with("#")) expected << line << "\n";
  // Each kept line was given a newline again, so it does not matter whether the file ends in one.
  // Blank lines count as content; just lines with '#' in the first column are dropped.
  EXPECT_EQ(printed, expected.str());
  // The whole text is printed on a mismatch, ready to be compared with or carried into the
  // expected file.
  if (printed != expected.str()) std::cout << "Printed:\n" << printed;
}

}  // namespace
}  // namespace qvx
