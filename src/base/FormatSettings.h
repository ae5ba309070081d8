#pragma once

// The user's regional number settings that every number-to-text and text-to-number
// conversion of the program follows. Read once from the user's locale; tests set it.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// Reads the decimal separator of the user's locale (LC_NUMERIC / LANG) without
// changing the process's C locale.
void LoadFormatSettingsFromUserLocale();
