#pragma once
// The weather maps' program-wide state and the stored-maps browser.

// Fixed paths and the printer definition, set once at start-up.
void InitMapState();
// Main-menu choice 3.
void BrowseStoredMaps();
