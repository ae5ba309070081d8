#pragma once

#include <functional>

// Runs body in a child process without root's rights: when the tests run as root, the child
// first becomes the "nobody" user (uid and gid 65534), so that file permissions apply to it
// as they do to an operator. Returns what body returned (0 to 249), 250 when the rights could
// not be dropped, 251 when body raised.
int RunAsNobody(const std::function<int()>& body);

// The uid and gid that RunAsNobody's child runs under when the tests run as root.
constexpr unsigned NobodyId = 65534;
