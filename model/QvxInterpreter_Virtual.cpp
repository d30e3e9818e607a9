#include "model/QvxInterpreter_Virtual.h"

namespace qvx {

const TCommandName& TQvxInterpreter_Virtual::CommandSet() {
  static const TCommandName name{"set", "", ""};
  return name;
}

const TCommandName& TQvxInterpreter_Virtual::CommandRename() {
  static const TCommandName name{"rename", "Re&name", "rn"};
  return name;
}

}  // namespace qvx
