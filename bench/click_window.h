#pragma once
// What other benchmark programs find of bench_click_window.

namespace soundboard {

inline constexpr char kClickWindowTitle[] = "soundboard-bench-window";
inline constexpr char kClickWindowButton[] = "Play";

}  // namespace soundboard
