// TProjectHelper: the object through which the command language reaches the
// project manager of its project. It has no behaviour of its own.
#pragma once

#include "objects/QvxBaseClasses.h"

namespace qvx {

class TProjectManager;

class TProjectHelper : public TQvxObject {
  QVX_METACLASS(TProjectHelper, TQvxObject)

public:
  static QvxPtr<TProjectHelper> Create(TQvxObjectManager* AObjectManager, TProjectManager* AProject) {
    QvxPtr<TProjectHelper> helper = MetaClassAccess::Downcast<TProjectHelper>(StaticClassType().Create(AObjectManager));
    helper->FProject = AProject;
    return helper;
  }

  TProjectManager* Project() const { return FProject; }

private:
  TProjectManager* FProject = nullptr;
};

}  // namespace qvx
