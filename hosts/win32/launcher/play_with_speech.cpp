// "Play with speech.exe" in the zip: starts dusk-keepers.exe from its own
// folder with --speak (and whatever it was given itself) and ends. A program
// of its own rather than a shortcut, which holds an absolute path and breaks
// when the zip is unzipped anywhere else, or a batch file, which opens a
// console window that a screen reader reads out before the game. Kept to
// Windows' own calls and fixed buffers, so it stays a few kilobytes.
#include <windows.h>

namespace {

// Windows' longest command line, in characters with its end.
constexpr int longestLine = 32768;
wchar_t game[longestLine];
wchar_t line[longestLine];

// What follows the program's own name on its command line, as it stands.
const wchar_t* ownArguments(const wchar_t* command) {
    bool quoted = false;
    for (; *command != L'\0'; ++command) {
        if (*command == L'"')
            quoted = !quoted;
        else if (!quoted && (*command == L' ' || *command == L'\t'))
            break;
    }
    while (*command == L' ' || *command == L'\t') ++command;
    return command;
}

// The game's path beside this program's own; false when it does not fit.
bool findGame() {
    const DWORD length = GetModuleFileNameW(nullptr, game, longestLine);
    if (length == 0 || length >= longestLine) return false;
    int folderEnd = 0;
    for (int i = 0; game[i] != L'\0'; ++i)
        if (game[i] == L'\\' || game[i] == L'/') folderEnd = i + 1;
    constexpr wchar_t name[] = L"dusk-keepers.exe";
    if (folderEnd + lstrlenW(name) >= longestLine) return false;
    lstrcpyW(game + folderEnd, name);
    return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const wchar_t* more = ownArguments(GetCommandLineW());
    // The quotes, " --speak", a blank and the end.
    if (!findGame() || lstrlenW(game) + lstrlenW(more) + 12 > longestLine) return 1;
    lstrcpyW(line, L"\"");
    lstrcatW(line, game);
    lstrcatW(line, L"\" --speak");
    if (*more != L'\0') {
        lstrcatW(line, L" ");
        lstrcatW(line, more);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(game, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        wchar_t text[1024];
        wsprintfW(text,
                  L"Cannot start dusk-keepers.exe (Windows error %lu). Keep Play with speech.exe "
                  L"beside dusk-keepers.exe, as they come in the zip.",
                  GetLastError());
        MessageBoxW(nullptr, text, L"Dusk.Keepers", MB_OK | MB_ICONERROR);
        return 1;
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return 0;
}
