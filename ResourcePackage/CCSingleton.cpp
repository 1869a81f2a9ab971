// The template lives in the header; this unit anchors the library.
#include "CCSingleton.h"
