// Built only by the layering check: a file of the graphics layer that includes a header of the shell.
// With the graphics layer's include folders it cannot find the header, so the build fails, and the
// check expects that failure.
#include "ASWindowController.h"
