// The defaults file as the build ships it beside the module. Tests that do
// not load the module read it here, so that they see what the self-test
// sees.
#pragma once

#include "INI.h"

inline const INI& shippedDefaults() {
  static const INI defaults{CString(SELVAR_DEFAULTS_FILE)};
  return defaults;
}
