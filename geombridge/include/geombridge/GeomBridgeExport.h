#pragma once

// Visibility of GeomBridge's symbols. The library is built with hidden default visibility;
// what hosts may reach is marked GEOMBRIDGE_API: the plain-name functions (C linkage, found with
// dlsym) and every class whose virtual table and type information must exist once, inside the
// library, so that dynamic_cast and catch clauses agree between the library and its hosts.
#if defined(__GNUC__)
#define GEOMBRIDGE_API __attribute__((visibility("default")))
#else
#define GEOMBRIDGE_API
#endif

#define GEOMBRIDGE_C extern "C" GEOMBRIDGE_API
