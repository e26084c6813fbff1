// Shortcut files through the shell's link object (CLSID_ShellLink, IShellLinkA, IPersistFile).
#include "links/ShellLinks.h"

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstring>

#include "common/Product.h"
#include "links/LinkPaths.h"

namespace {

// The two interfaces of one link object, released persist-file first, then the link, on
// every way out of the function that holds them.
struct LinkObject {
    IShellLinkA* link = nullptr;
    IPersistFile* persist = nullptr;

    LinkObject() = default;
    LinkObject(const LinkObject&) = delete;
    LinkObject& operator=(const LinkObject&) = delete;
    ~LinkObject() {
        if (persist) {
            persist->Release();
        }
        if (link) {
            link->Release();
        }
    }

    bool Create() {
        if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                    reinterpret_cast<void**>(&link)))) {
            return false;
        }
        return SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)));
    }
};

// The running executable's full path; false when it does not fit the buffer (a character may
// take several bytes), since a cut path names another file. Terminated either way.
bool GetModulePath(char (&path)[kPathBufferSize]) {
    path[0] = '\0';
    const DWORD length = GetModuleFileNameA(GetModuleHandleA(nullptr), path, kPathBufferSize);
    path[kPathBufferSize - 1] = '\0';
    return length > 0 && length < kPathBufferSize;
}

// Link paths are at most 259 characters, so the wide form always fits in 260.
void Widen(const char* linkPath, wchar_t (&wide)[kPathBufferSize]) {
    wide[0] = L'\0';
    MultiByteToWideChar(CP_ACP, 0, linkPath, -1, wide, kPathBufferSize);
}

enum class Inspection { Loadable, Target, Self };

// The inspections' shared sequence: the folder must exist and the file must open before any
// link object is made; then the file must load, and for the target inspections its path must
// be readable. `target` (260 bytes) receives the path for Inspection::Target.
bool Inspect(const char* linkPath, Inspection what, char* target) {
    const size_t length = std::strlen(linkPath);
    if (length >= kPathBufferSize) {
        return false;
    }
    char folder[kPathBufferSize];
    std::memcpy(folder, linkPath, length + 1);
    PathRemoveFileSpecA(folder);
    if (!PathIsDirectoryA(folder)) {
        return false;
    }
    // The open only proves that the file is there.
    HANDLE file = CreateFileA(linkPath, 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);

    LinkObject object;
    if (!object.Create()) {
        return false;
    }
    wchar_t wide[kPathBufferSize];
    Widen(linkPath, wide);
    if (FAILED(object.persist->Load(wide, 0))) {
        return false;
    }
    if (what == Inspection::Loadable) {
        return true;
    }

    char ownTarget[kPathBufferSize] = {};
    char* into = what == Inspection::Target ? target : ownTarget;
    if (FAILED(object.link->GetPath(into, kPathBufferSize, nullptr, 0))) {
        return false;
    }
    into[kPathBufferSize - 1] = '\0';
    if (what == Inspection::Target) {
        return true;
    }
    char modulePath[kPathBufferSize];
    return GetModulePath(modulePath) && SameLinkTarget(ownTarget, modulePath);
}

// Writes a new link to the module into `linkPath`, replacing any file there.
bool SaveSelfLink(const char* linkPath, const char* modulePath, const char* workingDirectory) {
    LinkObject object;
    if (!object.Create() || FAILED(object.link->SetPath(modulePath)) ||
        FAILED(object.link->SetWorkingDirectory(workingDirectory)) ||
        FAILED(object.link->SetIconLocation(modulePath, 0)) || FAILED(object.link->SetDescription(kProductTitle))) {
        return false;
    }
    wchar_t wide[kPathBufferSize];
    Widen(linkPath, wide);
    return SUCCEEDED(object.persist->Save(wide, TRUE));
}

void ShowCreateError() { MessageBoxA(nullptr, "Error creating link.", kProductTitle, MB_ICONWARNING); }

} // namespace

bool EndsInBackslash(const char* text) {
    const size_t length = std::strlen(text);
    return length > 0 && *CharPrevA(text, text + length) == '\\';
}

bool ComposeLinkPath(const char* folder, char* out, size_t outSize) {
    return JoinFolderAndName(folder, EndsInBackslash(folder), kLinkFileName, out, outSize);
}

bool IsLoadableLink(const char* linkPath) { return Inspect(linkPath, Inspection::Loadable, nullptr); }

bool GetLinkTarget(const char* linkPath, char* target) { return Inspect(linkPath, Inspection::Target, target); }

bool LinkPointsToSelf(const char* linkPath) { return Inspect(linkPath, Inspection::Self, nullptr); }

void CreateSelfLink(HWND owner, const char* folder) {
    if (folder[0] == '\0') {
        return;
    }
    // A missing folder is reported, but the attempt goes on and its failure is reported too.
    if (!PathIsDirectoryA(folder)) {
        char message[kPathBufferSize + 64];
        std::snprintf(message, sizeof message, "'%s' is not a valid directory name. [Create Link]", folder);
        MessageBoxA(owner, message, kProductTitle, MB_ICONWARNING);
    }
    char linkPath[kPathBufferSize];
    if (!ComposeLinkPath(folder, linkPath, sizeof linkPath)) {
        ShowCreateError();
        return;
    }
    char modulePath[kPathBufferSize];
    if (!GetModulePath(modulePath)) {
        ShowCreateError();
        return;
    }
    char workingDirectory[kPathBufferSize];
    WorkingDirectoryOf(modulePath, workingDirectory, sizeof workingDirectory);

    // Only a shortcut to something else is worth a question; one whose target cannot be read
    // counts as something else, shown with an empty target.
    if (IsLoadableLink(linkPath)) {
        char target[kPathBufferSize] = {};
        if (!GetLinkTarget(linkPath, target)) {
            target[0] = '\0';
        }
        if (!SameLinkTarget(target, modulePath)) {
            char question[2 * kPathBufferSize + 64];
            std::snprintf(question, sizeof question, "The link '%s' already exists. It links to '%s'.\n\nOverwrite?",
                          linkPath, target);
            if (MessageBoxA(nullptr, question, kProductTitle, MB_YESNO | MB_ICONQUESTION) == IDNO) {
                return;
            }
        }
    }
    if (!SaveSelfLink(linkPath, modulePath, workingDirectory)) {
        ShowCreateError();
    }
}

void DeleteSelfLink(const char* folder) {
    if (folder[0] == '\0' || !PathIsDirectoryA(folder)) {
        return;
    }
    char linkPath[kPathBufferSize];
    if (ComposeLinkPath(folder, linkPath, sizeof linkPath)) {
        DeleteFileA(linkPath);
    }
}
