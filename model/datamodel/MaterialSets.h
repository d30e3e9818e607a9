// Material sets of the older kind that a data model keeps as the loaders read
// them: soil model definitions, soil material sets and beam material sets.
// The classic material subsystem gives them their content.
#pragma once

namespace qvx {

class TSoilModelDefList {
public:
  TSoilModelDefList() = default;
  TSoilModelDefList(const TSoilModelDefList&) = delete;
  TSoilModelDefList& operator=(const TSoilModelDefList&) = delete;
};

class TSoilMatSetList {
public:
  TSoilMatSetList() = default;
  TSoilMatSetList(const TSoilMatSetList&) = delete;
  TSoilMatSetList& operator=(const TSoilMatSetList&) = delete;
};

class TBeamMatSetList {
public:
  TBeamMatSetList() = default;
  TBeamMatSetList(const TBeamMatSetList&) = delete;
  TBeamMatSetList& operator=(const TBeamMatSetList&) = delete;
};

}  // namespace qvx
