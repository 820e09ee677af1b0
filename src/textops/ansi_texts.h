#pragma once
// Included into every C++ file of the program and its tests: the texts of the
// program are bytes in the ANSI code page 936 (GBK), so a Chinese literal in
// the UTF-8 sources must compile to its GBK bytes in every build. A compiler
// without that execution character set stops here instead of building a
// program whose texts are other bytes.

static_assert(sizeof("音乐") == 5 && static_cast<unsigned char>("音乐"[0]) == 0xD2 &&
                  static_cast<unsigned char>("音乐"[1]) == 0xF4 &&
                  static_cast<unsigned char>("音乐"[2]) == 0xC0 &&
                  static_cast<unsigned char>("音乐"[3]) == 0xD6,
              "texts must compile to GBK bytes: build with g++ and -fexec-charset=GB18030");
