/*
 * Holds the one decimal separator that number conversions read: '.' until the user's locale or a
 * test sets another.
 */
#include "base/FormatSettings.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <langinfo.h>
#include <locale.h>
#endif

namespace {
char decimalSeparator = '.';
}

char DecimalSeparator() { return decimalSeparator; }

void SetDecimalSeparator(char separator) { decimalSeparator = separator; }

void LoadFormatSettingsFromUserLocale() {
#ifdef _WIN32
    char buffer[8] = {};
    // The count includes the terminating null, so 2 means a one-character separator; any other
    // result keeps the current one.
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, sizeof buffer) == 2)
        decimalSeparator = buffer[0];
#else
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        return;
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    // A multibyte or empty radix leaves the separator as it was.
    if (radix != nullptr && radix[0] != '\0' && radix[1] == '\0')
        decimalSeparator = radix[0];
    freelocale(user);
#endif
}
