/*
 * Fetches the window's client-area IAccessible from oleacc and turns the UTF-16 name it reports
 * into ANSI text.
 */
#include "Accessible.h"

#include <oleacc.h>

namespace qt {

std::string AccessibleName(HWND window) {
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&accessible)))) {
        return "(no accessible object)";
    }
    VARIANT self;
    VariantInit(&self);
    // CHILDID_SELF asks for the object's own name, not that of a numbered child element.
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::string text = "(no name)";
    if (SUCCEEDED(accessible->get_accName(self, &name)) && name) {
        char narrow[1024] = {};
        WideCharToMultiByte(CP_ACP, 0, name, -1, narrow, sizeof narrow, nullptr, nullptr);
        text = narrow;
        // The BSTR belongs to the caller once get_accName succeeds.
        SysFreeString(name);
    }
    accessible->Release();
    return text;
}

} // namespace qt
