#pragma once
// Steps shared by the form editor's files.
#include <string>
#include <string_view>

#include "toolkit/Form.h"

namespace FormDetail {

// Width the editor works with: Len kept within 1..80.
int FieldWidth(const FieldSpec& f);
// Fields a form may hold in the program now running.
int FieldLimit();

// Writes text at a column and row of the viewport in the current attribute,
// clipped to the viewport, without moving the cursor or scrolling.
void WriteAt(int x, int y, std::string_view text);
uint8_t FieldAttr(const FieldSpec& f);
uint8_t LabelAttr(const FieldSpec& f);
// The value as shown: masked, cut or padded to the field width.
std::string Shown(const FieldSpec& f);
void DrawValue(const FieldSpec& f);
// Viewport onto a level's interior, colours untouched.
void ActivateLevel(const WindowStack& stack, int level);

void PrepareField(FieldSpec& f, bool alignNumbers);
uint8_t TypedCase(uint8_t kind, uint8_t ch);
bool KindAccepts(uint8_t kind, uint8_t ch);
void FormatOnLeave(FieldSpec& f);

bool CheckInteger(const FieldSpec& f);
bool NormaliseReal(FieldSpec& f);
// Date rules; shows its own message. May rewrite the year.
bool CheckDate(FieldSpec& f, WindowStack& stack);
bool CheckFilled(const FieldSpec& f, WindowStack& stack);

// The key loop of one field. popupOpen: a help pop-up sits above the form.
void EditField(FieldSpec& f, int& step, uint8_t& exitCode, WindowStack& stack, bool popupOpen);

} // namespace FormDetail
