// A loadable library named like the skinning library but without its
// export, for the end-to-end case of a library that cannot be bound.
extern "C" __declspec(dllexport) int __stdcall SomethingElse() { return 0; }
