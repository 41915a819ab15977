/*
 * Defines the exported descriptor that BaseSkirt declares through this shared macro.
 */
#include "BaseSkirt.h"

SELVAR_DEFINE_EXPORTED_DESC(BaseSkirt)
