#include "review/Review.h"

// The real review comes with the session review subsystem.
void ReviewLastSession() {}
