#pragma once
// MainWindow: the one top-level window, built from the layout tables. Its
// controls are reached by their layout names; handlers are bound by
// {control name, event}. The window procedure only dispatches.

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/layout.h"

namespace soundboard {

// Clicked: a push button. DoubleClicked: an entry of the list box.
// LeftButtonPressed, LeftButtonReleased: a label or the picture box, raised
// for every press and every release of the left button over it; the second
// press of a double click is a double click, not a press.
enum class ControlEvent { Clicked, DoubleClicked, LeftButtonPressed, LeftButtonReleased };

class MainWindow {
 public:
  using Handler = std::function<void()>;

  MainWindow() = default;
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window hidden, centred on the primary screen for its design
  // size, with every control of the layout. False when the window or any one
  // of its controls cannot be created (then no window is left): the start-up
  // window cannot be loaded, the fatal error of the start.
  bool Create(HINSTANCE instance);

  // Handlers run on the user-interface thread, one at a time. Throws
  // std::invalid_argument for a name that is no control of the window (a
  // programming error: the window is created before anything is bound).
  void Bind(const std::string& control, ControlEvent event, Handler handler);
  void OnCreated(Handler handler) { createdHandler_ = std::move(handler); }

  // Raises the created event: runs its handler, if one is bound.
  void RaiseCreated();

  // Shows the window in its normal state and activates it, complete in its
  // first picture on the screen (whole_window_show_win.h).
  void Show();

  HWND Handle() const { return hwnd_; }
  // The control's window, or nullptr for a name that has none (an unknown
  // name, or the open-file dialog component, which has no window).
  HWND Control(const std::string& name) const;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Handlers of the subclassed tab control and labels (platform/window_subclass_win.h).
  static bool OnTabControlMessage(void* self, HWND tab, UINT message, WPARAM wParam, LPARAM lParam,
                                  LRESULT& result);
  static bool OnStaticControlMessage(void* self, HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                     LRESULT& result);
  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  bool CreateControls(HINSTANCE instance);
  std::vector<HWND> PaintOrder() const;
  bool CreateControl(const ControlSpec& spec, HWND parent, HINSTANCE instance, int id);
  void SetUpTabControl(HWND tab);

  bool OnCommand(WPARAM wParam, LPARAM lParam);
  // Runs the handler bound to the control's event; false when none is.
  bool Raise(const std::string& control, ControlEvent event);
  bool IsLabel(HWND control) const;
  LRESULT OnLabelColour(HDC dc, HWND control);
  LRESULT OnListBoxColour(HDC dc);
  bool OnNotify(LPARAM lParam);
  bool OnSetCursor(HWND control);

  const ControlSpec* SpecOf(HWND control) const;
  HFONT FontFor(const FontSpec& font);

  HWND hwnd_ = nullptr;
  HBITMAP banner_ = nullptr;
  HBRUSH listBackground_ = nullptr;
  std::map<std::string, HWND> controls_;
  std::map<HWND, const ControlSpec*> specs_;
  std::map<std::pair<std::string_view, int>, HFONT> fonts_;
  std::map<std::pair<std::string, ControlEvent>, Handler> handlers_;
  Handler createdHandler_;
};

}  // namespace soundboard
