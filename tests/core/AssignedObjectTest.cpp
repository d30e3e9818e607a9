/*
 * Checks that TAssignedObject gives access to the object last assigned and throws an Exception for
 * null, in the constructor as well as on assignment, where the earlier object stays in place.
 */
#include "core/AssignedObject.h"

#include <gtest/gtest.h>

#include "runtime/Exceptions.h"

namespace qvx {
namespace assigned_object_test {

struct Thing {
  int Value = 0;
};

TEST(AssignedObject, HoldsAnAssignedObjectAndRefusesNull) {
  Thing a{1}, b{2};
  TAssignedObject<Thing> ref(&a);
  EXPECT_EQ(ref->Value, 1);
  ref = &b;
  EXPECT_EQ((*ref).Value, 2);

  const char* message = "Fatal error: tried to assign an unassigned object to TAssignedObject";
  try {
    ref = nullptr;
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), message);
  }
  EXPECT_EQ(ref.Get(), &b);  // the refused assignment changed nothing
  EXPECT_THROW(TAssignedObject<Thing>(nullptr), Exception);
}

}  // namespace assigned_object_test
}  // namespace qvx
