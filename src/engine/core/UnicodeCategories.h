#pragma once
// Unicode general categories the text code asks about (generated table, Unicode 15).
namespace engine::unicode {

// Categories Lu, Ll, Lt, Lm, Lo.
bool IsLetter(char32_t c);
// Categories Nd, Nl, No.
bool IsNumber(char32_t c);

}  // namespace engine::unicode
