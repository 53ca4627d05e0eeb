#include "maps/MapState.h"

// The real map state comes with the map subsystem.
void InitMapState() {}

// The real browser comes with the map subsystem.
void BrowseStoredMaps() {}
