#include "app/main_window_win.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "app/jpeg_bitmap_win.h"
#include "app/whole_window_show_win.h"
#include "platform/window_subclass_win.h"
#include "textops/wide_text_win.h"

namespace soundboard {
namespace {

// The window and its controls are Unicode windows: their texts are the
// program's texts in UTF-16 (wide_text_win.h), shown the same on every system.
constexpr wchar_t kWindowClass[] = L"SoundboardMainWindow";
constexpr int kFirstControlId = 1000;  // clear of IDOK and IDCANCEL

COLORREF ToColorRef(Rgb colour) { return RGB(colour.r, colour.g, colour.b); }

DWORD ControlStyle(const ControlSpec& spec) {
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  // Only page "首页" is ever current, so the controls of other pages stay hidden.
  if (spec.visible && (spec.page == kOnWindow || spec.page == 0)) style |= WS_VISIBLE;
  switch (spec.kind) {
    case ControlKind::PushButton:
      return style | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE;
    case ControlKind::TransparentLabel:
      return style | SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX | SS_NOTIFY;
    case ControlKind::PictureBox:
      return style | SS_BITMAP | SS_NOTIFY;
    case ControlKind::ListBox:
      return style | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    case ControlKind::TabControl:
      return style | TCS_TOOLTIPS | TCS_FOCUSNEVER;
    case ControlKind::OpenFileDialog:
      break;
  }
  return style;
}

const wchar_t* ControlClass(ControlKind kind) {
  switch (kind) {
    case ControlKind::PushButton: return L"BUTTON";
    case ControlKind::TransparentLabel:
    case ControlKind::PictureBox: return L"STATIC";
    case ControlKind::ListBox: return L"LISTBOX";
    case ControlKind::TabControl: return WC_TABCONTROLW;
    case ControlKind::OpenFileDialog: break;
  }
  return nullptr;
}

DWORD ControlExStyle(ControlKind kind) {
  switch (kind) {
    case ControlKind::ListBox: return WS_EX_CLIENTEDGE;  // sunken 3-D edge
    case ControlKind::TabControl: return WS_EX_CONTROLPARENT;  // Tab key reaches the page's buttons
    default: return 0;
  }
}

}  // namespace

MainWindow::~MainWindow() {
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  for (auto& [key, font] : fonts_) DeleteObject(font);
  if (banner_) DeleteObject(banner_);
  if (listBackground_) DeleteObject(listBackground_);
}

bool MainWindow::Create(HINSTANCE instance) {
  INITCOMMONCONTROLSEX common = {sizeof(common), ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&common);

  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, L"DEFAULT_ICON", IMAGE_ICON,
      GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"DEFAULT_ICON", IMAGE_ICON,
      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

  const WindowSpec& spec = MainWindowSpec();
  // Centred for the design size; each quotient truncates towards zero.
  const int left = (GetSystemMetrics(SM_CXSCREEN) - spec.width) / 2;
  const int top = (GetSystemMetrics(SM_CYSCREEN) - spec.height) / 2;
  // No WS_CLIPCHILDREN: the transparent labels show the window's own
  // background, which is only there if the window paints beneath them.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  hwnd_ = CreateWindowExW(0, kWindowClass, WideFromText(spec.title).c_str(), style, left, top, spec.width,
                          spec.height, nullptr, nullptr, instance, this);
  if (!hwnd_) return false;
  if (!CreateControls(instance)) {
    // A window without one of its controls is no start-up window at all. It
    // goes without its WM_DESTROY handling, which would post the quit message
    // (and that would close the fatal error box at once).
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
    controls_.clear();
    specs_.clear();
    return false;
  }
  return true;
}

bool MainWindow::CreateControls(HINSTANCE instance) {
  listBackground_ = CreateSolidBrush(ToColorRef(kListBackground));
  int id = kFirstControlId;
  for (const ControlSpec& spec : WindowControls()) {
    if (!CreateControl(spec, hwnd_, instance, id++)) return false;
  }
  HWND tab = Control(kTabControlName);
  if (!tab) return false;
  SetUpTabControl(tab);
  // Each new child goes below its siblings, so creating the controls in
  // table order stacks them in table order, the first on top.
  for (const ControlSpec& spec : TabPageControls()) {
    if (!CreateControl(spec, tab, instance, id++)) return false;
  }
  return true;
}

bool MainWindow::CreateControl(const ControlSpec& spec, HWND parent, HINSTANCE instance, int id) {
  const wchar_t* windowClass = ControlClass(spec.kind);
  if (!windowClass) return true;  // the open-file dialog is a component without a window
  HWND control = CreateWindowExW(ControlExStyle(spec.kind), windowClass, WideFromText(spec.caption).c_str(),
                                 ControlStyle(spec),
                                 spec.x, spec.y, spec.width, spec.height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (!control) return false;
  controls_[spec.name] = control;
  specs_[control] = &spec;
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(spec.font)), FALSE);

  if (spec.kind == ControlKind::TransparentLabel || spec.kind == ControlKind::PictureBox) {
    SubclassWindow(control, OnStaticControlMessage, this);
  }
  if (spec.kind == ControlKind::PictureBox) {
    banner_ = LoadBannerBitmap(instance);
    SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(banner_));
    // A bitmap static sizes itself to its picture; keep the laid-out size.
    SetWindowPos(control, nullptr, 0, 0, spec.width, spec.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (spec.kind == ControlKind::ListBox) {
    const LRESULT usual = SendMessageW(control, LB_GETITEMHEIGHT, 0, 0);
    SendMessageW(control, LB_SETITEMHEIGHT, 0, MAKELPARAM(usual + 1, 0));
  }
  return true;
}

void MainWindow::SetUpTabControl(HWND tab) {
  int index = 0;
  for (std::string_view title : TabPageTitles()) {
    std::wstring text = WideFromText(title);
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(tab, TCM_INSERTITEMW, index++, reinterpret_cast<LPARAM>(&item));
  }
  SendMessageW(tab, TCM_SETITEMSIZE, 0, MAKELPARAM(0, TabHeaderHeight()));
  SendMessageW(tab, TCM_SETCURSEL, 0, 0);
  SubclassWindow(tab, OnTabControlMessage, this);
  // The header tooltip is a top-level window that the tab control makes
  // owned by MainWindow (and destroys itself). Under Wine a window whose
  // owned popup lies above it stays out of the always-on-top band: the popup
  // is moved into the band instead, and "置顶" would do nothing. Owned by no
  // window, the tooltip still shows for the headers.
  SetWindowLongPtrW(reinterpret_cast<HWND>(SendMessageW(tab, TCM_GETTOOLTIPS, 0, 0)), GWLP_HWNDPARENT, 0);
}

HFONT MainWindow::FontFor(const FontSpec& font) {
  if (font.IsDefault()) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  auto [entry, added] = fonts_.try_emplace({font.face, font.pixelHeight}, nullptr);
  if (added) {
    // A negative height asks for the character height, without internal leading.
    entry->second = CreateFontW(-font.pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, WideFromText(font.face).c_str());
  }
  return entry->second;
}

void MainWindow::Bind(const std::string& control, ControlEvent event, Handler handler) {
  // A misspelt name would otherwise bind nothing, silently.
  if (!Control(control)) throw std::invalid_argument("the window has no control to bind: " + control);
  handlers_[{control, event}] = std::move(handler);
}

void MainWindow::RaiseCreated() {
  if (createdHandler_) createdHandler_();
}

void MainWindow::Show() { ShowPaintedWhole(hwnd_, PaintOrder()); }

// The tables list siblings from the top down: painted from the bottom up,
// each control after its parent.
std::vector<HWND> MainWindow::PaintOrder() const {
  std::vector<HWND> order;
  const std::vector<ControlSpec>& onWindow = WindowControls();
  for (auto spec = onWindow.rbegin(); spec != onWindow.rend(); ++spec) {
    if (HWND control = Control(spec->name)) order.push_back(control);
    if (spec->name != kTabControlName) continue;
    const std::vector<ControlSpec>& onPages = TabPageControls();
    for (auto page = onPages.rbegin(); page != onPages.rend(); ++page) {
      if (HWND control = Control(page->name)) order.push_back(control);
    }
  }
  return order;
}

HWND MainWindow::Control(const std::string& name) const {
  auto found = controls_.find(name);
  return found == controls_.end() ? nullptr : found->second;
}

const ControlSpec* MainWindow::SpecOf(HWND control) const {
  auto found = specs_.find(control);
  return found == specs_.end() ? nullptr : found->second;
}

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  return self->HandleMessage(hwnd, message, wParam, lParam);
}

// The tab control is the parent of the page controls: their notifications,
// colour and pointer requests are answered as the window answers its own.
bool MainWindow::OnTabControlMessage(void* context, HWND, UINT message, WPARAM wParam, LPARAM lParam,
                                     LRESULT& result) {
  auto* self = static_cast<MainWindow*>(context);
  switch (message) {
    case WM_COMMAND:
      result = 0;
      return self->OnCommand(wParam, lParam);
    case WM_CTLCOLORSTATIC:
      if (!self->IsLabel(reinterpret_cast<HWND>(lParam))) return false;
      result = self->OnLabelColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
      return true;
    case WM_SETCURSOR:
      result = TRUE;
      return self->OnSetCursor(reinterpret_cast<HWND>(wParam));
  }
  return false;
}

// Labels and the picture box raise their own mouse events. The static class
// takes double clicks, so the second press of one arrives as
// WM_LBUTTONDBLCLK and raises nothing, while every release raises
// LeftButtonReleased. The control's own handling goes on afterwards.
bool MainWindow::OnStaticControlMessage(void* context, HWND control, UINT message, WPARAM, LPARAM, LRESULT&) {
  auto* self = static_cast<MainWindow*>(context);
  if (message != WM_LBUTTONDOWN && message != WM_LBUTTONUP) return false;
  if (const ControlSpec* spec = self->SpecOf(control)) {
    self->Raise(spec->name,
                message == WM_LBUTTONDOWN ? ControlEvent::LeftButtonPressed : ControlEvent::LeftButtonReleased);
  }
  return false;
}

LRESULT MainWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (OnCommand(wParam, lParam)) return 0;
      break;
    case WM_CTLCOLORSTATIC:
      if (IsLabel(reinterpret_cast<HWND>(lParam))) {
        return OnLabelColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
      }
      break;
    case WM_CTLCOLORLISTBOX:
      return OnListBoxColour(reinterpret_cast<HDC>(wParam));
    case WM_NOTIFY:
      if (OnNotify(lParam)) return 0;
      break;
    case WM_SETCURSOR:
      if (OnSetCursor(reinterpret_cast<HWND>(wParam))) return TRUE;
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      hwnd_ = nullptr;
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool MainWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
  const ControlSpec* spec = SpecOf(reinterpret_cast<HWND>(lParam));
  if (!spec) return false;
  const WORD code = HIWORD(wParam);
  ControlEvent event;
  if (spec->kind == ControlKind::PushButton && code == BN_CLICKED) {
    event = ControlEvent::Clicked;
  } else if (spec->kind == ControlKind::ListBox && code == LBN_DBLCLK) {
    event = ControlEvent::DoubleClicked;
  } else {
    return false;
  }
  return Raise(spec->name, event);
}

bool MainWindow::Raise(const std::string& control, ControlEvent event) {
  auto handler = handlers_.find({control, event});
  if (handler == handlers_.end()) return false;
  handler->second();
  return true;
}

bool MainWindow::IsLabel(HWND control) const {
  const ControlSpec* spec = SpecOf(control);
  return spec && spec->kind == ControlKind::TransparentLabel;
}

// Only the text is drawn, over whatever lies beneath.
LRESULT MainWindow::OnLabelColour(HDC dc, HWND control) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ToColorRef(SpecOf(control)->textColour.value_or(Rgb{0, 0, 0})));
  return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
}

LRESULT MainWindow::OnListBoxColour(HDC dc) {
  SetTextColor(dc, ToColorRef(kListText));
  SetBkColor(dc, ToColorRef(kListBackground));
  return reinterpret_cast<LRESULT>(listBackground_);
}

// Every page header shows the product's name as its tooltip. The tooltip
// asks in UTF-16, as the tab control and the window are Unicode windows.
bool MainWindow::OnNotify(LPARAM lParam) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header->code != TTN_GETDISPINFOW) return false;
  auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
  const std::wstring title = WideFromText(MainWindowSpec().title);
  const size_t length = std::min(title.size(), std::size(info->szText) - 1);
  title.copy(info->szText, length);
  info->szText[length] = L'\0';
  info->lpszText = info->szText;
  return true;
}

bool MainWindow::OnSetCursor(HWND control) {
  const ControlSpec* spec = SpecOf(control);
  if (!spec || !spec->handPointer) return false;
  SetCursor(LoadCursor(nullptr, IDC_HAND));
  return true;
}

}  // namespace soundboard
