// Whether a project counts as dynamic, decided per kind of project: the 2DX
// strategy asks the phases, the 3DX strategy never finds dynamics. The loader
// of a project owns one strategy, made from the class the project type picks.
#pragma once

#include <memory>
#include <string>

#include "runtime/Object.h"
#include "project/ProjectEnvironmentDefinitions.h"

namespace qvx {

class TPhaseDataList;
class TProjectLoaderStrategy;

// The class reference of the strategies: its name and its constructor.
class TProjectLoaderStrategyClass {
public:
  virtual ~TProjectLoaderStrategyClass() = default;
  virtual std::string ClassName() const = 0;
  virtual std::unique_ptr<TProjectLoaderStrategy> Create() const = 0;
};

class TProjectLoaderStrategy : public TObject {
public:
  bool HasDynamics(const TPhaseDataList& APhaseDataList) const { return DoHasDynamics(APhaseDataList); }

protected:
  virtual bool DoHasDynamics(const TPhaseDataList& APhaseDataList) const = 0;
};

// True as soon as one phase is dynamic; false for an empty list.
class TProjectLoaderStrategy_2DX : public TProjectLoaderStrategy {
public:
  std::string ClassName() const override { return "TProjectLoaderStrategy_2DX"; }
  static const TProjectLoaderStrategyClass& StaticClass();

protected:
  bool DoHasDynamics(const TPhaseDataList& APhaseDataList) const override;
};

// Never dynamic.
class TProjectLoaderStrategy_3DX : public TProjectLoaderStrategy {
public:
  std::string ClassName() const override { return "TProjectLoaderStrategy_3DX"; }
  static const TProjectLoaderStrategyClass& StaticClass();

protected:
  bool DoHasDynamics(const TPhaseDataList&) const override { return false; }
};

// The strategy of a project type: 3DX for ptQuelto3DComplete and
// ptQuelto3DCompleteOld, 2DX for ptQuelto2DX; null for every other type (no
// loader reads those).
const TProjectLoaderStrategyClass* ProjectLoaderStrategyClassFor(TProjectType AProjectType);

}  // namespace qvx
