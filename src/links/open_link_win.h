#pragma once
// Hands a link to the system's default handler for it (a web browser for an
// http link).

#include <string>

namespace soundboard {

// Waits for the shell to take the link; the outcome is not looked at, so a
// link that cannot be opened leaves the program as it was.
void OpenLink(const std::string& link);

}  // namespace soundboard
