// The project's object of named default colours ("Colours" among the objects of
// the command language). Its class, TDefaultColors, belongs to the material
// views; the project manager only creates it, without object manager, through
// the factory that subsystem registers at start-up. Without a factory nothing
// is made and the project manager goes on without it.
#pragma once

#include <functional>

#include "runtime/QvxPtr.h"

namespace qvx {

class TQvxObservableObject;

using TDefaultColorsFactory = std::function<QvxPtr<TQvxObservableObject>()>;

// Installs a factory (an empty one removes it) and answers the one before.
TDefaultColorsFactory SetDefaultColorsFactory(TDefaultColorsFactory AFactory);
// A new TDefaultColors from the installed factory; null without one.
QvxPtr<TQvxObservableObject> CreateDefaultColors();

}  // namespace qvx
