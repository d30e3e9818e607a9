// A command macro: a text of the command language ("Code", any number of
// lines, kept as written) with a one-line description ("Description", cleaned
// as texts are: trimmed, line breaks and control characters made blanks). The
// command language makes one from its type name "CommandMacro" and reads and
// sets both texts as intrinsic properties; the program makes and runs none.
//
//   QvxPtr<TQvxCommandMacro> macro = TQvxCommandMacro::Create(objects);
//   macro->SetCode("echo Plate_1\necho Plate_2");
#pragma once

#include <string>

#include "objects/QvxObservableObject.h"

namespace qvx {

class TQvxCommandMacro : public TQvxObservableObject {
  QVX_METACLASS(TQvxCommandMacro, TQvxObservableObject)

public:
  static std::string GetObjectTypeName(const TQvxObjectClass&) { return "CommandMacro"; }
  // The inherited declarations, then "Description" (a text) and "Code" (a free text).
  static TQvxIntrinsicPropertyDeclarationList* CreateIntrinsicPropertyDeclarations(
      const TQvxObservableObjectClass& Self);

  std::string Description();
  void SetDescription(const std::string& AValue);
  std::string Code();
  void SetCode(const std::string& AValue);
};

// The unit's start: the class joins the object class registry; and back.
void RegisterCommandMacroClass();
void UnregisterCommandMacroClass();

}  // namespace qvx
