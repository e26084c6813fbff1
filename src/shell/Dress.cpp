// The dressing that every dialog receives when it opens.
#include "shell/Dress.h"

#include "common/FormatText.h"
#include "common/Product.h"
#include "res/resource.h"
#include "shell/Centring.h"
#include "shell/Dpi.h"
#include "shell/ShellState.h"

namespace {

Box ToBox(const RECT& r) { return Box{r.left, r.top, r.right, r.bottom}; }

// The first, 44-byte form of the placement record, which is all that is read or written.
constexpr UINT kPlacementLength = 44;
static_assert(sizeof(WINDOWPLACEMENT) >= kPlacementLength, "placement record too small");

// The dialog font at `share` thousandths of its height. Each share's font is made once and kept
// until the end, since any open dialog may be using it; null when none can be had.
HFONT FittedFont(HFONT dialogFont, int share) {
    for (ShellState::FittedFont& kept : g_shell.fittedFonts) {
        if (kept.font == nullptr) {
            LOGFONTA face = {};
            GetObjectA(dialogFont, sizeof face, &face);
            face.lfHeight = MulDiv(face.lfHeight, share, 1000);
            face.lfWidth = 0;
            kept.font = CreateFontIndirectA(&face);
            kept.share = share;
        }
        if (kept.share == share) {
            return kept.font;
        }
    }
    return nullptr;
}

// A dialog of fixed size that is larger than its monitor's work area (a large scale on a small
// screen) is drawn smaller as a whole, so that every control stays in sight: its font, its
// controls' places and its client area shrink by one share, and it stays centred where the
// system put it, inside the work area. A resizable window fits itself instead.
void FitWorkArea(HWND window) {
    if ((GetWindowLongA(window, GWL_STYLE) & WS_THICKFRAME) != 0) {
        return;
    }
    const Box area = ToBox(MonitorWorkArea(window));
    RECT frame = {};
    RECT client = {};
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    const int roomX = area.right - area.left;
    const int roomY = area.bottom - area.top;
    const int frameX = (frame.right - frame.left) - client.right; // the caption and borders keep their size
    const int frameY = (frame.bottom - frame.top) - client.bottom;
    if (client.right <= 0 || client.bottom <= 0 || (frame.right - frame.left <= roomX && frame.bottom - frame.top <= roomY)) {
        return;
    }
    // The share, in thousandths, that brings both sides inside.
    const auto shareToFit = [](int length, int border, int room) {
        return length + border > room ? MulDiv(room - border, 1000, length) : 1000;
    };
    const int shareX = shareToFit(client.right, frameX, roomX);
    const int shareY = shareToFit(client.bottom, frameY, roomY);
    const int share = shareX < shareY ? shareX : shareY;
    if (share <= 0) {
        return;
    }
    HFONT font = FittedFont(reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)), share);
    if (!font) {
        return;
    }
    const auto scaled = [share](int length) { return MulDiv(length, share, 1000); };
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r = {};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        SetWindowPos(child, nullptr, scaled(r.left), scaled(r.top), scaled(r.right - r.left), scaled(r.bottom - r.top),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    const int width = scaled(client.right) + frameX;
    const int height = scaled(client.bottom) + frameY;
    const int left = (frame.left + frame.right - width) / 2;
    const int top = (frame.top + frame.bottom - height) / 2;
    const Box fitted = FitInside(Box{left, top, left + width, top + height}, area);
    SetWindowPos(window, nullptr, fitted.left, fitted.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The application icon's image of the size that a caption shows at `dpi`, from the icon's own
// frames, so that the caption never shows the large image shrunk; the large icon itself when
// the image cannot be had.
HICON CaptionIcon(int dpi) {
    const int size = SmallIconSize(dpi);
    for (ShellState::SmallIcon& kept : g_shell.smallIcons) {
        if (kept.icon == nullptr) {
            kept.icon = static_cast<HICON>(
                LoadImageA(g_shell.instance, MAKEINTRESOURCEA(IDI_APP), IMAGE_ICON, size, size, 0));
            kept.size = size;
        }
        if (kept.size == size) {
            return kept.icon ? kept.icon : g_shell.appIcon;
        }
    }
    return g_shell.appIcon;
}

} // namespace

void FollowCaptionIconDpi(HWND window, int dpi) {
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(CaptionIcon(dpi)));
}

void FreeDressing() {
    for (ShellState::SmallIcon& kept : g_shell.smallIcons) {
        if (kept.icon) {
            DestroyIcon(kept.icon);
        }
        kept = {};
    }
    for (ShellState::FittedFont& kept : g_shell.fittedFonts) {
        if (kept.font) {
            DeleteObject(kept.font);
        }
        kept = {};
    }
}

void DressDialog(HWND window, const char* name, bool centre) {
    char caption[2048];
    FormatText(caption, sizeof caption, "%s - %s", kProductTitle, name);
    SetWindowTextA(window, caption);
    FollowCaptionIconDpi(window, WindowDpi(window));
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(g_shell.appIcon));
    FitWorkArea(window);
    if (!centre) {
        return;
    }

    HWND parent = GetParent(window);
    RECT dialogRect = {};
    RECT parentRect = {};
    WINDOWPLACEMENT parentPlacement = {};
    parentPlacement.length = kPlacementLength;
    GetWindowRect(window, &dialogRect);
    GetWindowRect(parent, &parentRect);
    GetWindowPlacement(parent, &parentPlacement);
    // The work area of the owner's monitor, where the dialog opens.
    const Box workArea = ToBox(MonitorWorkArea(parent));

    const Box placed = CentreOver(ToBox(dialogRect), ToBox(parentRect), parentPlacement.rcNormalPosition.left,
                                  parentPlacement.rcNormalPosition.top, workArea);
    WINDOWPLACEMENT placement = {};
    placement.length = kPlacementLength;
    placement.flags = 0;
    placement.showCmd = SW_SHOWNORMAL;
    placement.rcNormalPosition = RECT{placed.left, placed.top, placed.right, placed.bottom};
    SetWindowPlacement(window, &placement);
}
