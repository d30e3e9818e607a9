#include "loaders/resultfiles/BaseResultLoader.h"

namespace qvx {

std::string TBaseResultLoader::ErrorText() const {
  std::string text;
  for (const std::string& message : FErrorList) text += message + "\r\n";
  return text;
}

}  // namespace qvx
