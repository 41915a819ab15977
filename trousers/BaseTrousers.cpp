/*
 * Defines the exported class description that BaseTrousers::desc() declares.
 */
#include "BaseTrousers.h"

SELVAR_DEFINE_EXPORTED_DESC(BaseTrousers)
