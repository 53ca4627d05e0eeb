#pragma once
// Review of the last sessions' capture log.

// Main-menu choice 2.
void ReviewLastSession();
