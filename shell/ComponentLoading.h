#pragma once

#include <exception>
#include <string>

#include "common/Exception.h"

// Applies one stored property of a component while the main window is built.
// A failure becomes EReadError naming the component and the property.
template <class Apply>
void LoadComponentProperty(const std::string& component, const std::string& property,
                           Apply&& apply) {
  try {
    apply();
  } catch (const std::exception& e) {
    throw EReadError("Erreur lors de la lecture de " + component + "." + property + ": " +
                     e.what());
  }
}
