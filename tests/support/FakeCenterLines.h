// A stand-in for the structural-forces centre-line list of a view, until the
// structural-forces side provides its own: lines are names, saved as
// <CenterLine Name="..."/> children and read back, and every Add tells the
// added event (with no line object). ScopedCenterLinesFactory installs it as
// the factory of new lists for one scope.
//
//   test::ScopedCenterLinesFactory factory;
//   TCenterLineVisualizationData data;   // data.StructuralForcesCenterLines() is a fake list
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Exceptions.h"
#include "visualization/core/CenterLineVisualizationData.h"

namespace qvx::test {

class FakeStructuralForcesCenterLinesList final : public TStructuralForcesCenterLinesList {
public:
  void Add(std::string AName) {
    FNames.push_back(std::move(AName));
    NotifyAdded(nullptr);
  }
  const std::vector<std::string>& Names() const { return FNames; }
  // What the last LoadFromXML was handed.
  TStructuralForcesCenterLinesList* LoadedProjectCenterLines = nullptr;
  bool LoadedSmoothing = false;

  void SaveToXML(pugi::xml_node& ARoot) const override {
    for (const std::string& name : FNames) ARoot.append_child("CenterLine").append_attribute("Name") = name.c_str();
  }
  // A child without a name is malformed: nothing is taken then.
  void LoadFromXML(const pugi::xml_node& ARoot, TStructuralForcesCenterLinesList* AProjectCenterLines,
                   TVisualizationProject_Abstract*, bool AUseSmoothing) override {
    std::vector<std::string> names;
    for (const pugi::xml_node line : ARoot.children("CenterLine")) {
      const pugi::xml_attribute name = line.attribute("Name");
      if (!name) throw EArgumentException("A centre line without a name");
      names.emplace_back(name.value());
    }
    FNames = std::move(names);
    LoadedProjectCenterLines = AProjectCenterLines;
    LoadedSmoothing = AUseSmoothing;
  }

  // The fake holds names only: a line handed to it is told of and not kept.
  void AddCenterLine(TStructuralForcesCenterLine* ACenterLine) override { NotifyAdded(ACenterLine); }
  void SetContourType(TContourType AContourType) override { LastContourType = AContourType; }
  TContourType LastContourType{};

private:
  std::vector<std::string> FNames;
};

class ScopedCenterLinesFactory {
public:
  ScopedCenterLinesFactory() {
    TStructuralForcesCenterLinesList::SetFactory(
        [] { return std::make_unique<FakeStructuralForcesCenterLinesList>(); });
  }
  ~ScopedCenterLinesFactory() { TStructuralForcesCenterLinesList::SetFactory({}); }
  ScopedCenterLinesFactory(const ScopedCenterLinesFactory&) = delete;
  ScopedCenterLinesFactory& operator=(const ScopedCenterLinesFactory&) = delete;
};

}  // namespace qvx::test
