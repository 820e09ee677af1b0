#pragma once
// How the benchmark programs find the windows they drive, and how they end
// when one is not there: a benchmark that cannot tell which window it
// measures prints why and exits 1 rather than print a figure.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace soundboard {

// Set by each program's main to its own name, for its error lines.
inline const char* g_benchName = "bench";

[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", g_benchName, what.c_str());
  std::exit(1);
}

inline std::string TextOf(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

// The one visible top-level window of that title; two would make the
// figures ambiguous.
inline HWND TopLevelWindow(const std::string& title) {
  struct Search {
    std::string title;
    std::vector<HWND> found;
  } search{title, {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        if (IsWindowVisible(window) && TextOf(window) == search->title) search->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  if (search.found.size() != 1) Fail("found " + std::to_string(search.found.size()) + " windows titled " + title);
  return search.found.front();
}

// The one visible window of that class anywhere below parent, with that
// caption unless anyCaption.
inline HWND OneChild(HWND parent, const std::string& className, const std::string& caption, bool anyCaption = false) {
  struct Search {
    std::string className;
    std::string caption;
    bool anyCaption;
    std::vector<HWND> found;
  } search{className, caption, anyCaption, {}};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        char childClass[32] = {};
        GetClassNameA(child, childClass, sizeof(childClass));
        if (lstrcmpiA(childClass, search->className.c_str()) == 0 && IsWindowVisible(child) &&
            (search->anyCaption || TextOf(child) == search->caption)) {
          search->found.push_back(child);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  if (search.found.size() != 1) {
    Fail("found " + std::to_string(search.found.size()) + " " + className + " windows " + caption);
  }
  return search.found.front();
}

}  // namespace soundboard
