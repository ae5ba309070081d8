#pragma once

class QString;

// For the packaged program's tests under Wine, which cannot look into the window: when the
// environment variable THERMOGRAPH_TEST_TRACE names a file, every message box's text and every
// change of a status line section is appended to it, a line each ("box: ...",
// "stbConnection: ..."). Users never set it; without it nothing is written.
void TraceForTests(const QString& kind, const QString& text);
