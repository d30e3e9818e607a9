// The remote-scripting server as the main form holds it: made inactive at the
// form's creation, asked whether it is active (the quick start and the open
// dialog stay away while it serves), freed with the form.
#pragma once

namespace qvx {

class TQvxAppServer_Virtual {
public:
  virtual ~TQvxAppServer_Virtual() = default;
  virtual bool Active() const = 0;
};

}  // namespace qvx
