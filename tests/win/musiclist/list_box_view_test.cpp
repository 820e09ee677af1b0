/*
 * Tests ListBoxView over a real list box made by ListBoxWindow. The first test checks counts, item
 * text for in-range and out-of-range indexes, where inserts land, and that appending keeps the
 * selection. The second runs each refill case twice, with the parent window shown and then hidden,
 * and checks the items, the selection and the visibility afterwards.
 */
#include "musiclist/list_box_view_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "list_box_window_win.h"

namespace soundboard {
namespace {

TEST(ListBoxView, KeepsItemsInInsertionOrderWithOneSelection) {
  ListBoxWindow window;
  ASSERT_NE(window.listBox(), nullptr);
  ListBoxView list(window.listBox());

  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Selection(), -1);
  // An index past the end gives empty text, even on an empty list, rather than failing.
  EXPECT_EQ(list.ItemText(0), "");

  list.Append("song");
  // A non-ASCII name must come back unchanged from the control.
  list.Append("運");
  list.Insert(list.Count(), "a");  // the count appends
  list.Insert(0, "z");
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.ItemText(0), "z");
  EXPECT_EQ(list.ItemText(1), "song");
  EXPECT_EQ(list.ItemText(2), "運");
  EXPECT_EQ(list.ItemText(3), "a");
  EXPECT_EQ(list.ItemText(4), "");
  EXPECT_EQ(list.ItemText(-1), "");

  // The selection is made through ListBoxWindow, not the view, so Selection is checked against a
  // selection the view did not make itself.
  window.Select(2);
  EXPECT_EQ(list.Selection(), 2);
  // Appending an empty name after the selected item keeps the index at 2. The new fifth item reads
  // "" just as an index past the end does, so only Count tells them apart.
  list.Append("");
  EXPECT_EQ(list.Selection(), 2);
  EXPECT_EQ(list.ItemText(4), "");
  EXPECT_EQ(list.Count(), 5);

  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Selection(), -1);
}

// A refill gives exactly the names, in order, with nothing selected, whether
// it takes a few items out, adds some at the end, or starts afresh; a list box
// on view is on view again afterwards, a hidden one stays hidden.
TEST(ListBoxView, RefillLeavesExactlyTheNamesWithNoneSelected) {
  using Names = std::vector<Text>;
  struct Case {
    const char* what;
    Names before;
    Names names;
  };
  Names many;
  for (int i = 0; i < 300; ++i) many.push_back("entry" + std::to_string(i));
  Names manyLessTwo = many;
  // Index 150 is erased before index 0 so that it still names entry150; manyLessTwo lacks entry0
  // and entry150 and holds 298 names.
  manyLessTwo.erase(manyLessTwo.begin() + 150);
  manyLessTwo.erase(manyLessTwo.begin());
  const Case cases[] = {
      {"one taken out", {"a", "b", "c"}, {"a", "c"}},
      {"a name listed twice goes twice", {"a", "b", "a", "c"}, {"b", "c"}},
      {"a duplicate of a kept name goes", {"a", "b", "a"}, {"a", "b"}},
      {"the last taken out", {"a", "b", "c"}, {"a", "b"}},
      {"everything taken out", {"a", "b"}, {}},
      {"into an empty list", {}, {"a", "運", ""}},
      {"an entry added elsewhere comes at its place", {"a", "c"}, {"a", "b", "c"}},
      {"another order", {"a", "b", "c"}, {"c", "b", "a"}},
      {"one at the end added", many, [&] { Names n = many; n.push_back("new"); return n; }()},
      {"two of hundreds taken out", many, manyLessTwo},
      {"hundreds taken out", many, {"entry299"}},
      {"an empty name kept", {"", "a", "b"}, {"", "b"}},
  };
  for (bool shown : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (shown ? ", on view" : ", hidden"));
      ListBoxWindow window;
      ListBoxView list(window.listBox());
      for (const Text& name : c.before) list.Append(name);
      // Selecting the last item gives the refill a selection to clear; an empty before-list has
      // nothing to select.
      if (!c.before.empty()) window.Select(static_cast<int>(c.before.size()) - 1);
      // SW_SHOWNOACTIVATE shows the parent without taking activation from whatever window has it.
      if (shown) ShowWindow(window.parent(), SW_SHOWNOACTIVATE);

      list.Refill(c.names);
      Names items;
      for (int i = 0; i < list.Count(); ++i) items.push_back(list.ItemText(i));
      EXPECT_EQ(items, c.names);
      EXPECT_EQ(list.Selection(), -1);
      // IsWindowVisible returns a BOOL, so it is compared with FALSE before being matched with the
      // bool.
      EXPECT_EQ(IsWindowVisible(window.listBox()) != FALSE, shown);
    }
  }
}

}  // namespace
}  // namespace soundboard
