// A fixture for persister tests run on every storage back end: objects live in
// a manager with undo recording off, are written into a tree of the back end,
// through a stream, and read back.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/UniqueID.h"
#include "runtime/Streams.h"
#include "objects/QvxObjectManager.h"
#include "storage/HierarchicPersisters.h"
#include "storage/HierarchicStorage.h"
#include "tests/storage/StorageTestSupport.h"

namespace qvx::storage_test {

class ObjectRoundTripTest : public testing::TestWithParam<TBackEnd> {
protected:
  void SetUp() override { FManager.LockRevert(); }
  void TearDown() override { FManager.UnlockRevert(); }

  // The tree the object's persister writes, after a trip through a stream.
  std::unique_ptr<THierarchicStorage> RoundTrip(TQvxObject* AObject) {
    ScopedLayout layout(GetParam());
    THPObject* persister = THierarchicPersisters::GetPersisterForObject(AObject);
    std::unique_ptr<THierarchicStorage> written = persister->BuildStorageFor(AObject, GetParam().Class);
    TMemoryStream stream;
    written->SaveToStream(stream);
    stream.SetPosition(0);
    std::unique_ptr<THierarchicStorage> read = GetParam().Class->Create("");
    read->LoadFromStream(stream, "", false);
    return read;
  }

  static void Load(TQvxObject* AObject, THierarchicStorage& AStorage, THPReadErrorList* AErrors = nullptr) {
    THierarchicPersisters::GetPersisterForObject(AObject)->LoadObjectDirectlyFromStorage(AObject, AStorage, AErrors);
  }

  TUniqueIDRegister FIDs;
  TQvxObjectManager FManager{&FIDs};
};

}  // namespace qvx::storage_test
