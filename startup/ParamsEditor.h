#pragma once
// The communication parameters editor (main-menu choice 5).

// The decoder fields must be filled; false at every start.
extern bool DecoderRequired;

// Takes the memory for the form and fills it; false when there is none.
bool BuildParametersForm();
// Runs the filled form, saves, and gives the memory back.
void EditCommParameters();
