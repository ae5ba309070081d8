#pragma once

#include "base/TextPattern.h"
#include "base/UiText.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class QTranslator;

// The languages of the program's texts. Original is the design's own texts, exactly as they
// were; English and Chinese are translations of them.
enum class Language { Original, English, Chinese };

// Every language, in the order the chooser lists them.
const std::vector<Language>& Languages();
// The value of "[Set] Language=" and the chooser's entry: "Original", "English", "中文".
std::string LanguageSetting(Language language);
// A value that names no language reads as Original.
Language LanguageOfSetting(const std::string& value);

// Puts one language's translations in place in the application. Installing them tells every
// widget of the change (QEvent::LanguageChange), so that the window can show its texts anew.
class LanguageSwitch {
public:
    LanguageSwitch();
    ~LanguageSwitch();
    LanguageSwitch(const LanguageSwitch&) = delete;
    LanguageSwitch& operator=(const LanguageSwitch&) = delete;

    // Original removes the translations and loads none.
    void Use(Language language);
    Language Current() const { return current; }

private:
    std::unique_ptr<QTranslator> translator;
    Language current = Language::Original;
};

// The text in the language in use.
QString Translated(const UiText& text);
QString Translated(const char* context, const std::string& source);
// The pattern in the language in use, with its arguments filled in.
QString Translated(const TextPattern& text);
