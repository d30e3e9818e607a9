// The data model of a project written out as a C++ module: a code project
// class (derived from the tests' TBaseCodeProject) whose operations rebuild the
// model through TDataModel's operations, statement by statement, with the
// loaded values, and that registers itself in TCodeProjectList at start-up.
// Compiled into the tests it gives a case without project files. Reals are
// written with 17 significant digits and a point whatever the locale; texts as
// literals with their quotes and backslashes escaped. UTF-8 with a byte-order
// mark, lines ended by CR LF.
//
//   TCodeExporter().Export("/src/tests/Case12.cpp", model, "Case 12");
#pragma once

#include <string>
#include <vector>

namespace qvx {

class TDataModel;

class TCodeExporter {
public:
  // Builds the module and saves it (replacing the file); EInOutError when it cannot be made.
  void Export(const std::string& AFilename, TDataModel& ADataModel, const std::string& ATitle);
  // The module text as Export saves it, without the byte-order mark.
  std::string Text() const;

  // The module's name: the file name without folder and extension, characters outside [A-Za-z0-9_] as "_"
  // (and "_" in front of a leading digit).
  static std::string ModuleName(const std::string& AFilename);
  // A C++ string literal of the text.
  static std::string Literal(const std::string& AText);
  // A real as C++ reads it back exactly: 17 significant digits, a point.
  static std::string Real(double AValue);

private:
  void Line(const std::string& AText = "") { FLines.push_back(AText); }
  void WriteInterfaceSection(const std::string& AModule, const std::string& ATitle);
  void WriteCreateProject();
  void WriteFillDataModel();
  void WriteFillGenInfo();
  void WriteFillSoilMat();
  void WriteFillClusters();
  void WriteFillNodes();
  void WriteFillSoil();
  void WriteFillStressPoints();
  void WriteFillNodeResults();
  void WriteFillPhreaticLines();
  // The soil elements written: those before the first filtered one.
  std::vector<class TSoilElem*> ListedElements() const;

  std::vector<std::string> FLines;
  TDataModel* FDataModel = nullptr;
  std::string FFilename;
  std::string FClass;
};

}  // namespace qvx
