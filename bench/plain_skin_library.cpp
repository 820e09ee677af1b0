// A skinning library that skins nothing: SkinH_AttachRes accepts no image and
// leaves every window as it is. The start-up benchmark puts it beside a copy
// of the program to measure the program without its skin.

extern "C" __declspec(dllexport) int __stdcall SkinH_AttachRes(const unsigned char*, unsigned, const char*, int, int,
                                                              int) {
  return 0;
}
