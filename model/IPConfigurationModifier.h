// Changes to an intrinsic-property declaration that a class has already declared
// (typically by a descendant that inherits the declaration from its parent):
// make it read-only, hide, publish or unpublish it, or remove it. Each operation
// does nothing when there is no list or no declaration of the name (names are
// matched as the list matches them, without regard to case).
#pragma once

#include <string>

#include "objects/SystemOfUnits.h"

namespace qvx {

class TQvxIntrinsicPropertyDeclarationList;

class TIPConfigurationModifier {
public:
  TIPConfigurationModifier() = delete;

  // Adds ipkReadOnly.
  static void DisableIPDeclaration(const std::string& AIntrinsicPropertyName,
                                   TQvxIntrinsicPropertyDeclarationList* ADeclarations);
  // Adds ipkReadOnly and ipkNotPublished.
  static void HideIPDeclaration(const std::string& AIntrinsicPropertyName,
                                TQvxIntrinsicPropertyDeclarationList* ADeclarations);
  // Removes (and frees) the declaration.
  static void RemoveIPDeclaration(const std::string& AIntrinsicPropertyName,
                                  TQvxIntrinsicPropertyDeclarationList* ADeclarations);
  // Removes ipkNotPublished.
  static void PublishIPDeclaration(const std::string& AIntrinsicPropertyName,
                                   TQvxIntrinsicPropertyDeclarationList* ADeclarations);
  // Adds ipkNotPublished.
  static void UnpublishIPDeclaration(const std::string& AIntrinsicPropertyName,
                                     TQvxIntrinsicPropertyDeclarationList* ADeclarations);
  // Every double-with-unit declaration of the list whose quantity type is
  // AOldQuantityType gets ANewQuantityType; other declarations stay as they are.
  static void ReplaceQuantityTypes(TQvxIntrinsicPropertyDeclarationList* ADeclarations, TQuantityType AOldQuantityType,
                                   TQuantityType ANewQuantityType);
};

}  // namespace qvx
