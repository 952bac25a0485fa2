// Placeholder for the up-down control.
#include "updown.h"
