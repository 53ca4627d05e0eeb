// Must build: the same layer sees its own folder.
#include "platform/Dos.h"
