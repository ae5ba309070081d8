#pragma once

#include <string>

// The program's files hold 8-bit text in code page 936; the program works in UTF-8.
// The euro sign is code page 936's single byte 0x80 both ways.
// Characters that code page 936 cannot hold are written in their GB18030 four-byte form, which
// Cp936ToUtf8 reads back, so no character is lost. A text that is not valid in its encoding
// raises EConvertError naming the byte offset.
std::string Utf8ToCp936(const std::string& utf8);
std::string Cp936ToUtf8(const std::string& cp936);
