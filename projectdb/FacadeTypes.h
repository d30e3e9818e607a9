// Types of the project-database facade: the state of its connection.
#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace qvx::TDBFacade {

#define QVX_DB_CONNECTION_STATE(X) X(dbsNotConnected) X(dbsConnected)
QVX_ENUM(TDBConnectionState, std::uint8_t, QVX_DB_CONNECTION_STATE)
using enum TDBConnectionState;

}  // namespace qvx::TDBFacade
