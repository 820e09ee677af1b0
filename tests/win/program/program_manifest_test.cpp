// The program's manifest as the system reads it: this test carries it as the
// program does (the manifest resource of the executable), so the process's
// own activation context is the program's.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace soundboard {
namespace {

// The process's activation context, made from the executable's manifest.
class ProgramContext {
 public:
  ProgramContext() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    ACTCTXW context = {};
    context.cbSize = sizeof(context);
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = path;
    context.lpResourceName = MAKEINTRESOURCEW(1);  // CREATEPROCESS_MANIFEST_RESOURCE_ID
    handle_ = CreateActCtxW(&context);
  }
  ~ProgramContext() {
    if (handle_ != INVALID_HANDLE_VALUE) ReleaseActCtx(handle_);
  }
  ProgramContext(const ProgramContext&) = delete;
  ProgramContext& operator=(const ProgramContext&) = delete;

  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }

  // What QueryActCtxW answers for the class, whole; empty when it fails.
  std::vector<unsigned char> Query(ULONG infoClass) const {
    SIZE_T size = 0;
    QueryActCtxW(0, handle_, nullptr, infoClass, nullptr, 0, &size);
    std::vector<unsigned char> answer(size);
    if (!size || !QueryActCtxW(0, handle_, nullptr, infoClass, answer.data(), size, &size)) return {};
    answer.resize(size);
    return answer;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// The manifest as the executable carries it.
std::string ManifestText() {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  return bytes ? std::string(static_cast<const char*>(bytes), SizeofResource(nullptr, found)) : std::string();
}

bool Holds(const std::vector<unsigned char>& bytes, const GUID& id) {
  for (size_t at = 0; at + sizeof(id) <= bytes.size(); ++at) {
    if (std::memcmp(bytes.data() + at, &id, sizeof(id)) == 0) return true;
  }
  return false;
}

TEST(ProgramManifest, NamesWindows7To11AndNothingElse) {
  const ProgramContext context;
  ASSERT_TRUE(context.Valid()) << "the executable's manifest makes an activation context, error " << GetLastError();
  const std::vector<unsigned char> answer = context.Query(CompatibilityInformationInActivationContext);
  ASSERT_GE(answer.size(), sizeof(DWORD));
  DWORD count = 0;
  std::memcpy(&count, answer.data(), sizeof(count));
  EXPECT_EQ(count, 4u) << "one entry for each of Windows 7, 8, 8.1 and 10 (which stands for 11 too)";
  // The element layout differs between SDKs (a MaxVersionTested member or
  // not): each id is looked for among the answer's bytes.
  struct Named {
    const char* windows;
    GUID id;
  };
  const Named supported[] = {
      {"Windows 7", {0x35138b9a, 0x5d96, 0x4fbd, {0x8e, 0x2d, 0xa2, 0x44, 0x02, 0x25, 0xf9, 0x3a}}},
      {"Windows 8", {0x4a2f28e3, 0x53b9, 0x4441, {0xba, 0x9c, 0xd6, 0x9d, 0x4a, 0x4a, 0x6e, 0x38}}},
      {"Windows 8.1", {0x1f676c76, 0x80e1, 0x4239, {0x95, 0xbb, 0x83, 0xd0, 0xf6, 0xd0, 0xda, 0x78}}},
      {"Windows 10 and 11", {0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}}},
  };
  for (const Named& os : supported) EXPECT_TRUE(Holds(answer, os.id)) << os.windows;
}

TEST(ProgramManifest, RunsAsTheInvokerAndDeclaresNoDpiAwareness) {
  const ProgramContext context;
  ASSERT_TRUE(context.Valid());
  const std::vector<unsigned char> answer = context.Query(RunlevelInformationInActivationContext);
  ASSERT_GE(answer.size(), sizeof(ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION));
  ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level;
  std::memcpy(&level, answer.data(), sizeof(level));
  EXPECT_EQ(level.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
  EXPECT_EQ(level.UiAccess, 0u);
  // The layout is in fixed pixels: Windows scales the window as a whole. The
  // text is read, since Wine takes every process for DPI aware whatever its
  // manifest says (IsProcessDPIAware is true here).
  const std::string text = ManifestText();
  ASSERT_NE(text.find("<assembly"), std::string::npos);
  EXPECT_EQ(text.find("dpiAware"), std::string::npos) << "no dpiAware nor dpiAwareness element";
}

}  // namespace
}  // namespace soundboard
