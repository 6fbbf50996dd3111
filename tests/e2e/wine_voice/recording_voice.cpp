// A voice for the Wine scenarios that records instead of speaking: the test
// registers this COM server in the Wine prefix as the system's voice, and
// each time the game asks it to speak, it appends one line to the file named
// by DUSK_TEST_VOICE:
//   speak <flags, 8 hexadecimal digits> <the text, in UTF-8>
// with a backslash written as "\\" and a line end as "\n", so one call is
// one line. A method the game was not meant to call appends
//   unexpected <its number in the voice's table of methods>
// and fails. The table is the voice's interface as COM lays it out: the
// three methods of IUnknown, seven of the notification source, three of the
// event source, then the voice's own; the game calls Speak, the 21st.
#include <windows.h>

#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace {

constexpr GUID voiceClass = {
    0x96749377, 0x3391, 0x11D2, {0x9E, 0xE3, 0x00, 0xC0, 0x4F, 0x79, 0x73, 0x96}};
constexpr GUID voiceInterface = {
    0x6C44DF74, 0x72B9, 0x4992, {0xA1, 0xEC, 0xEF, 0x99, 0x6E, 0x04, 0x22, 0xD4}};
constexpr GUID eventSourceInterface = {
    0xBE7A9CCE, 0x5F9E, 0x11D2, {0x96, 0x0F, 0x00, 0xC0, 0x4F, 0x8E, 0xE6, 0x28}};
constexpr GUID notifySourceInterface = {
    0x5EFF4AEF, 0x8487, 0x11D2, {0x96, 0x1C, 0x00, 0xC0, 0x4F, 0x8E, 0xE6, 0x28}};
constexpr GUID unknownInterface = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID factoryInterface = {
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr std::size_t voiceMethods = 38;  // up to DisplayUI
constexpr std::size_t speakMethod = 20;

LONG objects = 0;  // alive, for DllCanUnloadNow

void record(const std::string& line) {
    wchar_t path[MAX_PATH];
    if (GetEnvironmentVariableW(L"DUSK_TEST_VOICE", path, MAX_PATH) == 0) return;
    const HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string whole = line + "\n";
    DWORD written = 0;
    WriteFile(file, whole.data(), static_cast<DWORD>(whole.size()), &written, nullptr);
    CloseHandle(file);
}

std::string utf8(const wchar_t* text) {
    if (text == nullptr) return "(null)";
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(length > 0 ? length - 1 : 0, '\0');
    if (length > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
    return out;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

struct Voice {
    const void* const* methods;
    LONG references;
};

HRESULT STDMETHODCALLTYPE queryInterface(Voice* self, REFIID asked, void** out) {
    if (out == nullptr) return E_POINTER;
    if (IsEqualGUID(asked, unknownInterface) || IsEqualGUID(asked, voiceInterface) ||
        IsEqualGUID(asked, eventSourceInterface) || IsEqualGUID(asked, notifySourceInterface)) {
        InterlockedIncrement(&self->references);
        *out = self;
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE addReference(Voice* self) {
    return InterlockedIncrement(&self->references);
}

ULONG STDMETHODCALLTYPE release(Voice* self) {
    const LONG left = InterlockedDecrement(&self->references);
    if (left == 0) {
        delete self;
        InterlockedDecrement(&objects);
    }
    return left;
}

HRESULT STDMETHODCALLTYPE speak(Voice*, const wchar_t* text, DWORD flags, ULONG* streamNumber) {
    char number[9];
    wsprintfA(number, "%08lX", flags);
    record(std::string("speak ") + number + " " + escaped(utf8(text)));
    if (streamNumber != nullptr) *streamNumber = 1;
    return S_OK;
}

template <std::size_t method>
HRESULT STDMETHODCALLTYPE unexpected(Voice*) {
    record("unexpected " + std::to_string(method));
    return E_NOTIMPL;
}

template <std::size_t... method>
std::array<const void*, voiceMethods> unexpectedMethods(std::index_sequence<method...>) {
    return {reinterpret_cast<const void*>(&unexpected<method>)...};
}

const std::array<const void*, voiceMethods> voiceTable = [] {
    std::array<const void*, voiceMethods> table =
        unexpectedMethods(std::make_index_sequence<voiceMethods>());
    table[0] = reinterpret_cast<const void*>(&queryInterface);
    table[1] = reinterpret_cast<const void*>(&addReference);
    table[2] = reinterpret_cast<const void*>(&release);
    table[speakMethod] = reinterpret_cast<const void*>(&speak);
    return table;
}();

// The class factory: one static object, as COM allows.
struct Factory {
    const void* const* methods;
};

HRESULT STDMETHODCALLTYPE factoryQueryInterface(Factory* self, REFIID asked, void** out) {
    if (out == nullptr) return E_POINTER;
    if (IsEqualGUID(asked, unknownInterface) || IsEqualGUID(asked, factoryInterface)) {
        *out = self;
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE factoryAddReference(Factory*) {
    return 2;
}

ULONG STDMETHODCALLTYPE factoryRelease(Factory*) {
    return 1;
}

HRESULT STDMETHODCALLTYPE createInstance(Factory*, IUnknown* outer, REFIID asked, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    Voice* voice = new Voice{voiceTable.data(), 1};
    InterlockedIncrement(&objects);
    const HRESULT result = queryInterface(voice, asked, out);
    release(voice);
    return result;
}

HRESULT STDMETHODCALLTYPE lockServer(Factory*, BOOL) {
    return S_OK;
}

const void* const factoryTable[] = {
    reinterpret_cast<const void*>(&factoryQueryInterface),
    reinterpret_cast<const void*>(&factoryAddReference),
    reinterpret_cast<const void*>(&factoryRelease),
    reinterpret_cast<const void*>(&createInstance),
    reinterpret_cast<const void*>(&lockServer),
};
Factory factory{factoryTable};

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE
    DllGetClassObject(REFCLSID made, REFIID asked, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!IsEqualGUID(made, voiceClass)) return CLASS_E_CLASSNOTAVAILABLE;
    return factoryQueryInterface(&factory, asked, out);
}

extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE DllCanUnloadNow() {
    return objects == 0 ? S_OK : S_FALSE;
}
