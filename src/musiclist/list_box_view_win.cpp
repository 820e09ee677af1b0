#include "musiclist/list_box_view_win.h"

#include "textops/wide_text_win.h"

namespace soundboard {

int ListBoxView::Count() const {
  LRESULT count = SendMessageW(listBox_, LB_GETCOUNT, 0, 0);
  return count == LB_ERR ? 0 : static_cast<int>(count);
}

void ListBoxView::Insert(int index, const Text& name) {
  const std::wstring wide = WideFromText(name);
  SendMessageW(listBox_, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide.c_str()));
}

Text ListBoxView::ItemText(int index) const {
  if (index < 0 || index >= Count()) return Text();
  LRESULT length = SendMessageW(listBox_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR) return Text();
  std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
  LRESULT copied =
      SendMessageW(listBox_, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(wide.data()));
  wide.resize(copied == LB_ERR ? 0 : static_cast<size_t>(copied));
  return TextFromWide(wide);
}

int ListBoxView::Selection() const {
  LRESULT selection = SendMessageW(listBox_, LB_GETCURSEL, 0, 0);
  return selection == LB_ERR ? -1 : static_cast<int>(selection);
}

void ListBoxView::Clear() { SendMessageW(listBox_, LB_RESETCONTENT, 0, 0); }

// A list box on view draws itself and its scroll bar again after every item
// put in or taken out, and so does a skinning library over it: thousands of
// items took seconds. Out of sight it only keeps them, as when the list is
// filled before the window first shows. So it is taken out of sight while it
// changes, as WM_SETREDRAW does for windows that use DefWindowProc, which a
// list box does not, and drawn once when it is back. A refill after a Delete
// mostly takes a few items out of what the list box holds: then only those
// go, and the rest keeps its place and its scrolling.
void ListBoxView::Refill(const std::vector<Text>& names) {
  const LONG style = GetWindowLongW(listBox_, GWL_STYLE);
  const bool shown = style & WS_VISIBLE;
  if (shown) SetWindowLongW(listBox_, GWL_STYLE, style & ~WS_VISIBLE);

  // The items that are not names[0], names[1], ... in turn.
  const int count = Count();
  std::vector<int> surplus;
  size_t kept = 0;
  for (int i = 0; i < count && surplus.size() < names.size() / 2 + 1; ++i) {
    if (kept < names.size() && ItemText(i) == names[kept]) {
      ++kept;
    } else {
      surplus.push_back(i);
    }
  }
  const size_t changes = surplus.size() + (names.size() - kept);
  if (kept + surplus.size() == static_cast<size_t>(count) && changes <= names.size() / 2) {
    for (auto i = surplus.rbegin(); i != surplus.rend(); ++i) {
      SendMessageW(listBox_, LB_DELETESTRING, static_cast<WPARAM>(*i), 0);
    }
    for (size_t i = kept; i < names.size(); ++i) Append(names[i]);
    SendMessageW(listBox_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  } else {
    Clear();
    size_t bytes = 0;  // as UTF-16, which has at most one character per byte of a text
    for (const Text& name : names) bytes += (name.size() + 1) * sizeof(wchar_t);
    SendMessageW(listBox_, LB_INITSTORAGE, names.size(), bytes);
    for (const Text& name : names) Append(name);
  }

  if (shown) {
    SetWindowLongW(listBox_, GWL_STYLE, GetWindowLongW(listBox_, GWL_STYLE) | WS_VISIBLE);
    RedrawWindow(listBox_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  }
}

}  // namespace soundboard
