// The database provider of each kind of location a provider chain serves
// (material points have none): soil elements, soil nodes, soil stress points,
// structures, structure nodes, structure stress points and water-load nodes.
// Each says only whether its locations lie on structures and which stored
// layout it reads; the rest is the base's (SQLiteDataProvider_Abstract.h).
#pragma once

#include "results/SQLiteDataProvider_Abstract.h"

namespace qvx {

class TSQLiteDataProvider_Soil_Abstract : public TSQLiteDataProvider_Abstract {
public:
  using TSQLiteDataProvider_Abstract::TSQLiteDataProvider_Abstract;
  std::string_view UnitName() const override { return "SQLiteDataProviders"; }
  std::string_view ClassName() const override { return "TSQLiteDataProvider_Soil_Abstract"; }
  bool IsStructural() const override { return false; }
};

class TSQLiteDataProvider_Structural_Abstract : public TSQLiteDataProvider_Abstract {
public:
  using TSQLiteDataProvider_Abstract::TSQLiteDataProvider_Abstract;
  std::string_view UnitName() const override { return "SQLiteDataProviders"; }
  std::string_view ClassName() const override { return "TSQLiteDataProvider_Structural_Abstract"; }
  bool IsStructural() const override { return true; }
};

// Soil elements: results stored per element.
class TSQLiteDataProvider_SoilElem : public TSQLiteDataProvider_Soil_Abstract {
public:
  using TSQLiteDataProvider_Soil_Abstract::TSQLiteDataProvider_Soil_Abstract;
  std::string_view ClassName() const override { return "TSQLiteDataProvider_SoilElem"; }
  TProjectDB::TDataLayout GetDataLayout(TSmoothingType) const override { return TProjectDB::dlElement; }
};

// Nodes of soil elements: per element node, or smoothed, by the smoothing asked.
class TSQLiteDataProvider_NodeInSoilElem : public TSQLiteDataProvider_Soil_Abstract {
public:
  using TSQLiteDataProvider_Soil_Abstract::TSQLiteDataProvider_Soil_Abstract;
  std::string_view ClassName() const override { return "TSQLiteDataProvider_NodeInSoilElem"; }
  TProjectDB::TDataLayout GetDataLayout(TSmoothingType ASmoothingType) const override {
    return NodeDataLayoutFor(ASmoothingType);
  }
};

class TSQLiteDataProvider_StressPointInSoilElem : public TSQLiteDataProvider_Soil_Abstract {
public:
  using TSQLiteDataProvider_Soil_Abstract::TSQLiteDataProvider_Soil_Abstract;
  std::string_view ClassName() const override { return "TSQLiteDataProvider_StressPointInSoilElem"; }
  TProjectDB::TDataLayout GetDataLayout(TSmoothingType) const override { return TProjectDB::dlStressPoint; }
};

// Structural elements: results stored once per mesh entity.
class TSQLiteDataProvider_Structure : public TSQLiteDataProvider_Structural_Abstract {
public:
  using TSQLiteDataProvider_Structural_Abstract::TSQLiteDataProvider_Structural_Abstract;
  std::string_view ClassName() const override { return "TSQLiteDataProvider_Structure"; }
  TProjectDB::TDataLayout GetDataLayout(TSmoothingType) const override { return TProjectDB::dlMeshEntity; }
};

class TSQLiteDataProvider_NodeInStructure : public TSQLiteDataProvider_Structural_Abstract {
public:
  using TSQLiteDataProvider_Structural_Abstract::TSQLiteDataProvider_Structural_Abstract;
  std::string_view ClassName() const override { return "TSQLiteDataProvider_NodeInStructure"; }
  TProjectDB::TDataLayout GetDataLayout(TSmoothingType ASmoothingType) const override {
    return NodeDataLayoutFor(ASmoothingType);
  }
};

class TSQLiteDataProvider_StressPointInStructure : public TSQLiteDataProvider_Structural_Abstract {
public:
  using TSQLiteDataProvider_Structural_Abstract::TSQLiteDataProvider_Structural_Abstract;
  std::string_view ClassName() const override { return "TSQLiteDataProvider_StressPointInStructure"; }
  TProjectDB::TDataLayout GetDataLayout(TSmoothingType) const override { return TProjectDB::dlStressPoint; }
};

// Nodes of water loads (structures in the mapping key).
class TSQLiteDataProvider_WaterLoads : public TSQLiteDataProvider_Abstract {
public:
  using TSQLiteDataProvider_Abstract::TSQLiteDataProvider_Abstract;
  std::string_view UnitName() const override { return "SQLiteDataProviders"; }
  std::string_view ClassName() const override { return "TSQLiteDataProvider_WaterLoads"; }
  bool IsStructural() const override { return true; }
  TProjectDB::TDataLayout GetDataLayout(TSmoothingType ASmoothingType) const override {
    return NodeDataLayoutFor(ASmoothingType);
  }
};

}  // namespace qvx
