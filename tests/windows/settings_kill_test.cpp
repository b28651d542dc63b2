// A program killed while it saves, on Windows: the settings file is always the old one or the
// new one, whole. A child saves over and over, alternating two tables; it is terminated at random
// moments.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "tests/form1_fixture.h"
#include "tests/windows/alternate_saves.h"
#include "toolkit/utf8_path.h"
#include "toolkit/win32/text.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(tk::pathOf(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The saver beside this test program.
std::wstring saver() {
  wchar_t self[MAX_PATH];
  const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring path(self, n);
  return path.substr(0, path.find_last_of(L"\\/") + 1) + L"zorkun_save_forever.exe";
}

TEST_F(MainWindow, ASaveTerminatedAtAnyMomentLeavesTheOldFileOrTheNewOneWhole) {
  const std::string file = services.info.folder + "/ZORKUN50.INI";
  std::string contents[2];
  for (int k = 0; k < 2; ++k) {
    alternateSave(*form, k);
    contents[k] = readFile(file);
  }
  ASSERT_NE(contents[0], contents[1]);
  // The saver starts from the file as the second table left it.

  std::mt19937 rng(7);
  for (int round = 0; round < 30; ++round) {
    const std::wstring event =
        L"Local\\zorkun50-saving-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(round);
    HANDLE started = ::CreateEventW(nullptr, TRUE, FALSE, event.c_str());
    std::wstring command = L"\"" + saver() + L"\" \"" + tk::win32::wide(services.info.folder) + L"\" " + event;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    ASSERT_EQ(::WaitForSingleObject(started, 20000), WAIT_OBJECT_0) << "the saver never saved";
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
    ::TerminateProcess(pi.hProcess, 9);
    ::WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 9u) << "round " << round << ": the saver ended before it was killed";
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    ::CloseHandle(started);
    const std::string now = readFile(file);
    ASSERT_TRUE(now == contents[0] || now == contents[1]) << "round " << round << ": " << now.size() << " bytes";
  }
  // What a kill can leave behind is a temporary file beside it, never a broken settings file.
  for (const auto& entry : std::filesystem::directory_iterator(tk::pathOf(services.info.folder))) {
    const std::string name = tk::utf8Of(entry.path().filename());
    EXPECT_TRUE(name == "ZORKUN50.INI" || name.rfind("ZORKUN50.INI.~", 0) == 0 ||
                name.rfind(".zorkun50-probe.~", 0) == 0)
        << name;
  }
}

}  // namespace
