// The soil-structure link register: which interface, structure or water load
// lies on which side of which soil element. The data model owns one.
#pragma once

namespace qvx {

class TSoilStructureLink {
public:
  TSoilStructureLink() = default;
  TSoilStructureLink(const TSoilStructureLink&) = delete;
  TSoilStructureLink& operator=(const TSoilStructureLink&) = delete;
};

}  // namespace qvx
