// Shortcut files through the shell's link object (CLSID_ShellLink, IShellLinkW, IPersistFile).
#include "links/ShellLinks.h"

#include <objbase.h>
#include <shlobj.h>
#include <shlwapi.h>

#include "common/FormatText.h"
#include "common/Product.h"
#include "links/LinkPaths.h"
#include "shell/WideText.h"

namespace {

// The two interfaces of one link object, released persist-file first, then the link, on
// every way out of the function that holds them.
struct LinkObject {
    IShellLinkW* link = nullptr;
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
        if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    reinterpret_cast<void**>(&link)))) {
            return false;
        }
        return SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)));
    }
};

// The running executable's full path, read into a buffer larger than Windows' limit, so that a
// path past it shows as such (`fits` false) rather than cut into the name of another file.
PathText ModulePath() {
    PathText path;
    const DWORD length = GetModuleFileNameW(nullptr, path.text, kPathTextSize);
    path.text[kPathTextSize - 1] = L'\0';
    if (length == 0) {
        path.text[0] = L'\0';
    }
    path.fits = length > 0 && length <= kLongestPath;
    return path;
}

// How far a link file reads: not at all, as a link whose target cannot be read, or to its target.
enum class LinkReading { None, Loaded, Target };

// The inspections' shared sequence: the folder must exist and the file must open before any
// link object is made; then the file must load, and its target path be readable into `target`
// (260 units), which is left empty when the reading stops short of it.
LinkReading ReadLink(const PathChar* linkPath, PathChar* target) {
    target[0] = L'\0';
    PathText folder = MakePath(linkPath);
    if (!folder.fits) {
        return LinkReading::None;
    }
    PathRemoveFileSpecW(folder.text);
    if (!PathIsDirectoryW(folder.text)) {
        return LinkReading::None;
    }
    // The open only proves that the file is there.
    HANDLE file = CreateFileW(linkPath, 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return LinkReading::None;
    }
    CloseHandle(file);

    LinkObject object;
    if (!object.Create() || FAILED(object.persist->Load(linkPath, 0))) {
        return LinkReading::None;
    }
    if (FAILED(object.link->GetPath(target, kLongestPath + 1, nullptr, 0))) {
        target[0] = L'\0';
        return LinkReading::Loaded;
    }
    target[kLongestPath] = L'\0';
    return LinkReading::Target;
}

// Writes a new link to the module into `linkPath`, replacing any file there.
bool SaveSelfLink(const PathChar* linkPath, const PathChar* modulePath, const PathChar* workingDirectory) {
    LinkObject object;
    return object.Create() && SUCCEEDED(object.link->SetPath(modulePath)) &&
           SUCCEEDED(object.link->SetWorkingDirectory(workingDirectory)) &&
           SUCCEEDED(object.link->SetIconLocation(modulePath, 0)) && SUCCEEDED(object.link->SetDescription(kWideProductTitle)) &&
           SUCCEEDED(object.persist->Save(linkPath, TRUE));
}

void ShowCreateError() { ShowMessage(nullptr, "Error creating link.", MB_ICONWARNING); }

// A path that Windows would refuse: the message names it and says why.
void ShowTooLong(const PathText& path) {
    char text[sizeof(Utf8Path) + 160];
    FormatText(text, sizeof text, "Error creating link '%s'.%s", Utf8Of(path.text).text, TooLongNote(path));
    ShowMessage(nullptr, text, MB_ICONWARNING);
}

} // namespace

bool IsLoadableLink(const PathChar* linkPath) {
    PathChar target[kLongestPath + 1];
    return ReadLink(linkPath, target) != LinkReading::None;
}

bool GetLinkTarget(const PathChar* linkPath, PathChar* target) {
    return ReadLink(linkPath, target) == LinkReading::Target;
}

bool LinkPointsToSelf(const PathChar* linkPath) {
    PathChar target[kLongestPath + 1];
    if (ReadLink(linkPath, target) != LinkReading::Target) {
        return false;
    }
    const PathText modulePath = ModulePath();
    return modulePath.fits && SameLinkTarget(target, modulePath.text);
}

void CreateSelfLink(HWND owner, const PathChar* folder) {
    if (folder[0] == L'\0') {
        return;
    }
    // A missing folder is reported, but the attempt goes on and its failure is reported too.
    if (!PathIsDirectoryW(folder)) {
        char message[sizeof(Utf8Path) + 64];
        FormatText(message, sizeof message, "'%s' is not a valid directory name. [Create Link]", Utf8Of(folder).text);
        ShowMessage(owner, message, MB_ICONWARNING);
    }
    const PathText linkPath = ComposeLinkPath(folder);
    const PathText modulePath = ModulePath();
    if (!linkPath.fits || !modulePath.fits) {
        ShowTooLong(linkPath.fits ? modulePath : linkPath);
        return;
    }
    const PathText workingDirectory = WorkingDirectoryOf(modulePath.text);

    // Only a shortcut to something else is worth a question; one whose target cannot be read
    // counts as something else, shown with an empty target.
    PathChar target[kLongestPath + 1];
    if (ReadLink(linkPath.text, target) != LinkReading::None && !SameLinkTarget(target, modulePath.text)) {
        char question[2 * sizeof(Utf8Path) + 64];
        FormatText(question, sizeof question, "The link '%s' already exists. It links to '%s'.\n\nOverwrite?",
                   Utf8Of(linkPath.text).text, Utf8Of(target).text);
        if (ShowMessage(nullptr, question, MB_YESNO | MB_ICONQUESTION) == IDNO) {
            return;
        }
    }
    if (!SaveSelfLink(linkPath.text, modulePath.text, workingDirectory.text)) {
        ShowCreateError();
    }
}

void DeleteSelfLink(const PathChar* folder) {
    if (folder[0] == L'\0' || !PathIsDirectoryW(folder)) {
        return;
    }
    const PathText linkPath = ComposeLinkPath(folder);
    if (linkPath.fits) {
        DeleteFileW(linkPath.text);
    }
}
