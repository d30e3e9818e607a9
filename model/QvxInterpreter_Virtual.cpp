#include "model/QvxInterpreter_Virtual.h"

#include <mutex>

namespace qvx {

const TCommandName& TQvxInterpreter_Virtual::CommandSet() {
  static const TCommandName name{"set", "", ""};
  return name;
}

const TCommandName& TQvxInterpreter_Virtual::CommandRename() {
  static const TCommandName name{"rename", "Re&name", "rn"};
  return name;
}

namespace {
std::mutex& makerLock() {
  static std::mutex lock;
  return lock;
}
TProjectInterpreterMaker& maker() {
  static TProjectInterpreterMaker value;
  return value;
}
}  // namespace

TProjectInterpreterMaker SetProjectInterpreterMaker(TProjectInterpreterMaker AMaker) {
  std::lock_guard<std::mutex> guard(makerLock());
  std::swap(maker(), AMaker);
  return AMaker;
}

TProjectInterpreter MakeProjectInterpreter(TQvxObjectManager* ANameSpace,
                                           std::span<TQvxObject* const> ADefaultObjects) {
  TProjectInterpreterMaker make;
  {
    std::lock_guard<std::mutex> guard(makerLock());
    make = maker();
  }
  if (!make) return {};
  return make(ANameSpace, ADefaultObjects);
}

}  // namespace qvx
