// The remote-scripting server as the main form holds it: made inactive at the
// form's creation, asked whether it is active (the quick start and the open
// dialog stay away while it serves), its port and security shown in the
// caption, freed with the form.
#pragma once

namespace qvx {

class TQvxAppServer_Virtual {
public:
  virtual ~TQvxAppServer_Virtual() = default;
  virtual bool Active() const = 0;
  // What the caption tells while the server is active: its port and whether a password secures it.
  virtual int ServerPort() const { return 0; }
  virtual bool Secured() const { return false; }
};

}  // namespace qvx
