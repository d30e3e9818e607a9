// Centre-line stores as another program writes them, made with the storage's
// own JSON writer: two complete cylindrical objects, and the variants a
// reader has to refuse or accept (an object's type name in mixed case, one
// object lacking "CylAxis2Z", a child of an unknown type).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/UniqueID.h"
#include "features/forces/CenterLineStore.h"
#include "objects/QvxObjectManager.h"
#include "storage/HSJSON.h"
#include "storage/HierarchicPersisters.h"

namespace qvx::test {

// One object as written.
struct TStoredCenterLine {
  std::string Name;
  std::string SourceName;
  TUniqueID SourceID;
  TVector3d Origin, EndPoint, Axis1, Axis2, Axis3;
};

// Two volumes along z: "Pile 1" from (1, 1, 0) to (1, 1, -10), "Pile 2" from
// (4, 1, 0.5) to (4, 1, -7.25), each with the axes of a vertical line.
inline std::vector<TStoredCenterLine> TwoStoredCenterLines(const TUniqueID& AFirstSource,
                                                           const TUniqueID& ASecondSource) {
  return {{"CL_1", "Pile 1", AFirstSource, {1, 1, 0}, {1, 1, -10}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
          {"CL_2", "Pile 2", ASecondSource, {4, 1, 0.5}, {4, 1, -7.25}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
}

// The JSON text of an object list holding the lines; AEdit may change the
// storage tree before it is written.
inline std::string WriteCenterLineStore(const std::vector<TStoredCenterLine>& ALines,
                                        const std::function<void(THierarchicStorage&)>& AEdit = {}) {
  TUniqueIDRegister ids;
  TQvxObjectManager manager(&ids);
  auto list = MetaClassAccess::Downcast<TQvxObservableObjectList>(TQvxObservableObjectList::Create(&manager, true));
  for (const TStoredCenterLine& line : ALines) {
    auto object = TSFCenterLineCylindricalObject::Create(&manager);
    object->SetName(line.Name);
    object->SetSourceName(line.SourceName);
    object->SetSourceID(line.SourceID);
    object->SetOrigin(line.Origin);
    object->SetEndPoint(line.EndPoint);
    object->SetAxis1(line.Axis1);
    object->SetAxis2(line.Axis2);
    object->SetAxis3(line.Axis3);
    list->Add(object.release());
  }
  THPObject* persister = THierarchicPersisters::GetPersisterForObject(list.get());
  std::unique_ptr<THierarchicStorage> root = persister->BuildStorageFor(list.get(), &THSJSON::StaticClassType());
  if (AEdit) AEdit(*root);
  return static_cast<THSJSON&>(*root).AsJSONText();
}

// Edits of the tree: the children of the root renamed, or one property node removed.
inline std::function<void(THierarchicStorage&)> RenameObjects(const std::string& ATypeName) {
  return [ATypeName](THierarchicStorage& ARoot) {
    for (int i = 0; i < ARoot.GetChildCount(); ++i) ARoot.GetChildByIndex(i)->SetName(ATypeName);
  };
}
inline std::function<void(THierarchicStorage&)> RemoveFromObject(int AIndex, const std::string& AName) {
  return [=](THierarchicStorage& ARoot) { ARoot.GetChildByIndex(AIndex)->RemoveChildByName(AName); };
}

}  // namespace qvx::test
