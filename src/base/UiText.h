#pragma once

// A fixed text that a user reads, with the context it is translated in. The core names its texts
// this way without knowing of translations; the window looks each up in its language. The source
// text is the design's own text, shown as it stands when no translation is loaded.
struct UiText {
    constexpr UiText(const char* context, const char* source) : Context(context), Source(source) {}
    const char* Context;
    const char* Source;
};
