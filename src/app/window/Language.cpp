/*
 * Maps the three languages to their setting strings and back, and installs the matching Qt
 * translator from resources built into the program. LanguageSwitch owns at most one QTranslator.
 * Each Use removes and frees the previous one before loading the next, and the destructor removes
 * whatever is still installed. The Translated helpers look texts up through whichever translator
 * is installed when they are called.
 */
#include "app/window/Language.h"

#include "base/Exception.h"

#include <QCoreApplication>
#include <QTranslator>

#include <algorithm>

namespace {

const char* const OriginalSetting = "Original";
const char* const EnglishSetting = "English";
const char* const ChineseSetting = "中文";

// The translations are built into the program, so that a copy anywhere (an unpacked zip, an
// installed prefix, the build folder) finds them.
QString TranslationFile(Language language) {
    // Every language other than English gets the Chinese file; Original never reaches here because
    // Use returns before loading.
    return language == Language::English ? QStringLiteral(":/translations/thermograph_en.qm")
                                         : QStringLiteral(":/translations/thermograph_zh_CN.qm");
}

} // namespace

// Outside the namespace: the resources' initializer is declared where this is called.
static void InitTranslationResources() {
    Q_INIT_RESOURCE(translations);
}

const std::vector<Language>& Languages() {
    static const std::vector<Language> all{Language::Original, Language::English, Language::Chinese};
    return all;
}

std::string LanguageSetting(Language language) {
    switch (language) {
    case Language::English:
        return EnglishSetting;
    case Language::Chinese:
        return ChineseSetting;
    case Language::Original:
        break;
    }
    // Original ends up here, giving "Original".
    return OriginalSetting;
}

Language LanguageOfSetting(const std::string& value) {
    const auto& all = Languages();
    const auto found = std::find_if(all.begin(), all.end(),
                                    [&](Language language) { return LanguageSetting(language) == value; });
    // Matching is exact string equality, so "english" or a value with extra spaces reads as
    // Original.
    return found == all.end() ? Language::Original : *found;
}

LanguageSwitch::LanguageSwitch() = default;

LanguageSwitch::~LanguageSwitch() {
    if (translator)
        QCoreApplication::removeTranslator(translator.get());
}

void LanguageSwitch::Use(Language language) {
    if (translator) {
        QCoreApplication::removeTranslator(translator.get());
        // The old translator is removed and freed before anything new loads, so this switch never
        // has two installed.
        translator.reset();
    }
    current = language;
    if (language == Language::Original) {
        // Removing a translator tells the widgets too, but only when there was one.
        return;
    }
    InitTranslationResources();
    auto loaded = std::make_unique<QTranslator>();
    if (!loaded->load(TranslationFile(language)))
        throw Exception("The translations of " + LanguageSetting(language) + " are missing from the program");
    QCoreApplication::installTranslator(loaded.get());
    // The member takes ownership only after installation; when load throws, the local unique_ptr
    // frees the unused translator.
    translator = std::move(loaded);
}

QString Translated(const UiText& text) {
    return QCoreApplication::translate(text.Context, text.Source);
}

QString Translated(const char* context, const std::string& source) {
    return QCoreApplication::translate(context, source.c_str());
}

QString Translated(const TextPattern& text) {
    // The pattern is translated before the arguments are filled, so a translation must keep the
    // source's placeholders.
    return QString::fromStdString(FillPattern(Translated(text.Pattern).toStdString(), text.Arguments));
}
