// The rigid bodies of a model with their configurations and results. The data
// model owns the information.
#pragma once

namespace qvx {

class TRigidBodyInfo {
public:
  TRigidBodyInfo() = default;
  TRigidBodyInfo(const TRigidBodyInfo&) = delete;
  TRigidBodyInfo& operator=(const TRigidBodyInfo&) = delete;
};

}  // namespace qvx
