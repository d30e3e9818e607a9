/*
 * Carries an importer error code beside its message, so that WImporter::import() can record that
 * code instead of a general one.
 */
#include "geombridge/ImporterException.h"

#include <utility>

namespace qvx {

ImporterException::ImporterException(std::int32_t errorCode, std::string message)
    : FMessage(std::move(message)), FErrorCode(errorCode) {}

ImporterException::~ImporterException() = default;

const char* ImporterException::what() const noexcept { return FMessage.c_str(); }

}  // namespace qvx
