#include "project/ProjectDirClass.h"

#include <atomic>

#include "runtime/Exceptions.h"

namespace qvx {

namespace project_dir_class {
std::atomic<const IProjectDirClass*> Registered{nullptr};
}

const IProjectDirClass* SetProjectDirClass(const IProjectDirClass* AClass) {
  return project_dir_class::Registered.exchange(AClass);
}

const IProjectDirClass& GetProjectDirClass() {
  const IProjectDirClass* registered = project_dir_class::Registered.load();
  if (!registered) throw Exception("No project directory class is registered");
  return *registered;
}

}  // namespace qvx
