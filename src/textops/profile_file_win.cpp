// The profile (INI) operations. The system's profile service reads and
// writes a file in the system's code page unless the file is UTF-16, which
// it reads and writes as such whatever the code page. So the service never
// sees the user's file: it works on a scratch copy in UTF-16, made from the
// file's text, and what it writes there goes back into the file in the form
// the file had (text_file_form_win.h). The file is the same, byte for byte,
// as if the service had written it in code page 936 itself.
#include <windows.h>

#include <atomic>
#include <optional>
#include <string>

#include "textops/file_ops.h"
#include "textops/text_file_form_win.h"
#include "textops/wide_text_win.h"

namespace soundboard {
namespace {

// The whole file, or none when it is there but cannot be read. A missing
// file reads as empty.
std::optional<ByteBlock> ReadIfThere(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND) return ByteBlock();
    return std::nullopt;
  }
  std::optional<ByteBlock> content;
  LARGE_INTEGER size;
  if (GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart <= MAXDWORD) {
    content.emplace(size_t(size.QuadPart));
    DWORD read = 0;
    if (!content->empty() && (!ReadFile(file, content->data(), DWORD(content->size()), &read, nullptr) ||
                              read != content->size())) {
      content.reset();
    }
  }
  CloseHandle(file);
  return content;
}

// A copy of a text in UTF-16 for the profile service, in the user's
// temporary folder (or beside the file it stands for, when that folder takes
// no files), removed when it goes.
class ScratchProfile {
 public:
  ScratchProfile(std::string_view text, const Text& beside) {
    const ByteBlock content = EncodeTextFile(TextFileForm::kUtf16Le, text);
    wchar_t temporary[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    if (length > 0 && length <= MAX_PATH && Make(temporary, content)) return;
    const int32_t slash = FindLast(beside, "\\");
    if (slash > 0) Make(WideFromText(TextLeft(beside, slash)), content);
  }
  ~ScratchProfile() {
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  ScratchProfile(const ScratchProfile&) = delete;
  ScratchProfile& operator=(const ScratchProfile&) = delete;

  bool Made() const { return !path_.empty(); }
  const wchar_t* Path() const { return path_.c_str(); }

  // The text the copy holds now, or none when it cannot be read back as it
  // was written.
  std::optional<Text> TextNow() const {
    std::optional<ByteBlock> content = ReadIfThere(path_);
    if (!content) return std::nullopt;
    TextFileContent decoded = DecodeTextFile(*content);
    if (decoded.form != TextFileForm::kUtf16Le || !decoded.exact || !decoded.rest.empty()) return std::nullopt;
    return decoded.text;
  }

 private:
  bool Make(std::wstring folder, const ByteBlock& content) {
    static std::atomic<unsigned> counter{0};
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::wstring path = folder + L"soundboard-profile-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                std::to_wstring(counter++) + L".ini";
      HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr);
      if (file == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_EXISTS) continue;
        return false;
      }
      DWORD written = 0;
      const bool ok = WriteFile(file, content.data(), DWORD(content.size()), &written, nullptr) &&
                      written == content.size();
      CloseHandle(file);
      if (!ok) {
        DeleteFileW(path.c_str());
        return false;
      }
      path_ = path;
      return true;
    }
    return false;
  }

  std::wstring path_;
};

// text cut to at most limit bytes, at a character's start.
Text CutAtCharacter(const Text& text, size_t limit) {
  size_t end = 0;
  while (end < text.size()) {
    const size_t length = static_cast<unsigned char>(text[end]) >= 0x80 ? 2 : 1;
    if (end + length > limit) break;
    end += length;
  }
  return text.substr(0, std::min(end, text.size()));
}

}  // namespace

Text ReadProfileValue(const Text& file, const Text& section, const Text& key) {
  Text trimmedFile = TrimProfileArgument(file);
  Text trimmedSection = TrimProfileArgument(section);
  Text trimmedKey = TrimProfileArgument(key);
  if (trimmedFile.empty() || trimmedSection.empty() || trimmedKey.empty()) return Text();
  const ByteBlock content = ReadWholeFile(trimmedFile);
  if (content.empty()) return Text();
  ScratchProfile scratch(DecodeTextFile(content).text, trimmedFile);
  if (!scratch.Made()) return Text();
  std::wstring value(kProfileValueBuffer, L'\0');
  const DWORD length = GetPrivateProfileStringW(WideFromText(trimmedSection).c_str(), WideFromText(trimmedKey).c_str(),
                                                L"", value.data(), kProfileValueBuffer, scratch.Path());
  value.resize(length);
  return CutAtCharacter(TextFromWide(value), kProfileValueBuffer - 1);
}

std::optional<ByteBlock> ContentWithProfileValue(const ByteBlock& content, const Text& section, const Text& key,
                                                 const Text& value, const Text& file) {
  const TextFileContent decoded = DecodeTextFile(content);
  if (!decoded.exact) return std::nullopt;
  ScratchProfile scratch(decoded.text, file);
  if (!scratch.Made()) return std::nullopt;
  // An empty key or value goes over as an empty text, never as a missing
  // one, so nothing is ever deleted.
  if (!WritePrivateProfileStringW(WideFromText(section).c_str(), WideFromText(key).c_str(),
                                  WideFromText(value).c_str(), scratch.Path())) {
    return std::nullopt;
  }
  const std::optional<Text> written = scratch.TextNow();
  if (!written) return std::nullopt;
  return EncodeTextFile(decoded.form, *written, decoded.rest);
}

bool WriteProfileValue(const Text& file, const Text& section, const Text& key, const Text& value) {
  if (file.empty()) return false;
  const std::optional<ByteBlock> content = ReadIfThere(WideFromText(file));
  if (!content) return false;
  const std::optional<ByteBlock> written = ContentWithProfileValue(*content, section, key, value, file);
  return written && WriteWholeFile(file, {*written});
}

}  // namespace soundboard
