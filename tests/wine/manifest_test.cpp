// The manifest in effect: common controls 6, and every dialog still built as its template says.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "DialogLayout.h"
#include "res/resource.h"

namespace {

// ---- A reader of DIALOG and DIALOGEX templates, just enough for the comparison below ----

struct TemplateItem {
    DWORD style = 0;
    RECT box = {};          // dialog units
    DWORD id = 0;
    std::string className;  // the predefined classes by name
    std::string text;       // empty for an ordinal (an icon's resource id)
};

struct Template {
    DWORD style = 0;
    int cx = 0;
    int cy = 0;
    std::string caption;
    std::vector<TemplateItem> items;
};

class Reader {
public:
    explicit Reader(const BYTE* at) : at_(at), start_(at) {}
    WORD Word() { WORD w; memcpy(&w, at_, 2); at_ += 2; return w; }
    DWORD Dword() { DWORD d; memcpy(&d, at_, 4); at_ += 4; return d; }
    short Short() { return static_cast<short>(Word()); }
    void Skip(size_t n) { at_ += n; }
    void AlignDword() { while ((at_ - start_) % 4) ++at_; }
    std::string WideString() {
        std::string out;
        for (WORD c = Word(); c != 0; c = Word()) out += static_cast<char>(c < 0x80 ? c : '?');
        return out;
    }
    // A name or an ordinal; an ordinal comes back as "#n".
    std::string NameOrOrdinal() {
        WORD first;
        memcpy(&first, at_, 2);
        if (first == 0x0000) { Skip(2); return ""; }
        if (first == 0xFFFF) { Skip(2); return "#" + std::to_string(Word()); }
        return WideString();
    }

private:
    const BYTE* at_;
    const BYTE* start_;
};

std::string PredefinedClass(const std::string& name) {
    static const char* const names[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
    if (name.size() > 1 && name[0] == '#') {
        int ordinal = std::stoi(name.substr(1));
        if (ordinal >= 0x80 && ordinal <= 0x85) return names[ordinal - 0x80];
    }
    return name;
}

Template ReadTemplate(int id) {
    HRSRC found = FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_DIALOG));
    EXPECT_NE(found, nullptr) << "dialog " << id;
    Template t;
    if (!found) return t;
    Reader r(static_cast<const BYTE*>(LockResource(LoadResource(GetModuleHandleA(nullptr), found))));
    const bool extended = [&] {
        Reader peek = r;
        peek.Word();
        return peek.Word() == 0xFFFF;
    }();
    WORD count;
    if (extended) {
        r.Skip(4 + 4 + 4); // version and signature, help id, extended style
        t.style = r.Dword();
    } else {
        t.style = r.Dword();
        r.Skip(4);
    }
    count = r.Word();
    r.Skip(4); // x, y
    t.cx = r.Short();
    t.cy = r.Short();
    r.NameOrOrdinal(); // menu
    r.NameOrOrdinal(); // class
    t.caption = r.WideString();
    if (t.style & DS_SETFONT) {
        r.Word(); // point size
        if (extended) r.Skip(4); // weight, italic, character set
        r.WideString();
    }
    for (WORD i = 0; i < count; ++i) {
        r.AlignDword();
        TemplateItem item;
        if (extended) {
            r.Skip(4 + 4); // help id, extended style
            item.style = r.Dword();
        } else {
            item.style = r.Dword();
            r.Skip(4);
        }
        const short x = r.Short(), y = r.Short(), cx = r.Short(), cy = r.Short();
        item.box = {x, y, x + cx, y + cy};
        item.id = extended ? r.Dword() : r.Word();
        item.className = PredefinedClass(r.NameOrOrdinal());
        item.text = r.NameOrOrdinal();
        if (!item.text.empty() && item.text[0] == '#') item.text.clear();
        r.Skip(r.Word());
        t.items.push_back(item);
    }
    return t;
}

// Version 6 lives in its own side-by-side assembly, and only a manifest that asks for it
// redirects the program's comctl32.dll there (Wine's copy reports 5.81 either way, so the
// folder is what shows it).
TEST(Manifest, TheProcessRunsWithVersionSixOfTheCommonControls) {
    HMODULE controls = GetModuleHandleA("comctl32.dll");
    ASSERT_NE(controls, nullptr);
    char path[MAX_PATH] = "";
    GetModuleFileNameA(controls, path, sizeof path);
    CharLowerA(path);
    EXPECT_NE(std::string(path).find("\\winsxs\\x86_microsoft.windows.common-controls_6595b64144ccf1df_6.0."),
              std::string::npos)
        << path;
}

// The A functions take and give UTF-8, so that a folder named outside the old code page
// (Greek under a Western one, here) is a path like any other.
TEST(Manifest, TheProcessCodePageIsUtf8) {
    EXPECT_EQ(GetACP(), 65001u);
    char back[16] = "";
    wchar_t wide[8] = L"";
    ASSERT_GT(MultiByteToWideChar(CP_ACP, 0, "\xCE\x94", -1, wide, 8), 0);
    EXPECT_EQ(wide[0], 0x0394); // capital delta
    ASSERT_GT(WideCharToMultiByte(CP_ACP, 0, wide, -1, back, sizeof back, nullptr, nullptr), 0);
    EXPECT_STREQ(back, "\xCE\x94");
}

// Each dialog created from its template with a procedure that does nothing: every control
// of the template exists, in order, of its class, with its identifier, text, state and place.
TEST(Manifest, EveryDialogIsBuiltAsItsTemplateSays) {
    for (int id : {IDD_MAIN, IDD_LINKS, IDD_ABOUT, IDD_BULK}) {
        SCOPED_TRACE("dialog " + std::to_string(id));
        const Template t = ReadTemplate(id);
        ASSERT_FALSE(t.items.empty());
        HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), nullptr, qt::PlainDialogProc, 0);
        ASSERT_NE(dialog, nullptr);

        char caption[256];
        GetWindowTextA(dialog, caption, sizeof caption);
        EXPECT_EQ(caption, t.caption);
        RECT size = {0, 0, t.cx, t.cy};
        MapDialogRect(dialog, &size);
        RECT client;
        GetClientRect(dialog, &client);
        EXPECT_EQ(client.right, size.right);
        EXPECT_EQ(client.bottom, size.bottom);

        size_t n = 0;
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), ++n) {
            ASSERT_LT(n, t.items.size()) << "a control that the template lacks";
            const TemplateItem& item = t.items[n];
            SCOPED_TRACE("control " + std::to_string(n) + " \"" + item.text + "\"");
            char className[64];
            GetClassNameA(child, className, sizeof className);
            EXPECT_STRCASEEQ(className, item.className.c_str());
            EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(child, GWL_ID)), item.id);
            char text[512];
            GetWindowTextA(child, text, sizeof text);
            if (!item.text.empty() || item.className == "Edit") EXPECT_EQ(text, item.text);
            const DWORD state = WS_VISIBLE | WS_DISABLED | WS_TABSTOP | WS_GROUP;
            EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE)) & state, item.style & state);

            // The dialog manager converts the place and the size each on its own.
            RECT place = {item.box.left, item.box.top, item.box.right - item.box.left, item.box.bottom - item.box.top};
            MapDialogRect(dialog, &place);
            RECT actual;
            GetWindowRect(child, &actual);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
            EXPECT_EQ(actual.left, place.left);
            EXPECT_EQ(actual.top, place.top);
            // An icon control takes the size of its icon.
            if (!(item.className == "Static" && (item.style & SS_TYPEMASK) == SS_ICON)) {
                EXPECT_EQ(actual.right - actual.left, place.right);
                EXPECT_EQ(actual.bottom - actual.top, place.bottom);
            }
        }
        EXPECT_EQ(n, t.items.size()) << "controls of the template that were not created";
        DestroyWindow(dialog);
    }
}

} // namespace
