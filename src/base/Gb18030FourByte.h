#pragma once

#include <array>

// GB18030 gives every character that code page 936 lacks a code of four bytes: b1 and b3 from 0x81
// to 0xFE, b2 and b4 from '0' to '9'. These map between such a code and its character, as the
// C library's GB18030 converter does.
using Gb18030Code = std::array<unsigned char, 4>;

// The four-byte code of the character, or false when GB18030 writes it otherwise (or not at all).
bool Gb18030FourByteCode(char32_t character, Gb18030Code& code);

// The character of a four-byte code, or false when the code stands for none.
bool Gb18030FourByteCharacter(const Gb18030Code& code, char32_t& character);
