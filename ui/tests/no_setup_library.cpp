// A library by the text library's name that lacks its export.
#include "zc/modules.h"

ZC_MODULE_EXPORT int SomethingElse(int number) { return number; }
