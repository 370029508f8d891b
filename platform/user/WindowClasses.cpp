/*
 * Keeps the process's window classes in one map keyed by lower-cased name. The map is built with
 * its built-in entries on first use, and registering, unregistering and looking up go through it.
 * The three API functions report failure through the last error and a zero result, while FindClass
 * just returns null.
 */
#include "platform/user/WindowClasses.h"
#include "platform/user/Handles.h"

#include <map>
#include <string>

#include "platform/kernel/Errors.h"
#include "platform/user/Cursors.h"
#include "platform/user/SysColors.h"

namespace platform::user {

namespace {

// Folds A to Z alone, so the key does not depend on the locale: "Button" becomes "button" and
// other bytes stay as they are.
std::string Folded(LPCSTR name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

// A class keeps a copy of its name, which the record points at.
struct CClass {
    WNDCLASS m_class;
    std::string m_name;
};

HBRUSH ColourBrush(int index) {
    // The added one keeps colour index 0 from turning into a null brush: index 15 is stored as 16.
    return FromInteger<HBRUSH>(static_cast<UINT_PTR>(index) + 1);
}

std::map<std::string, CClass>& Classes() {
    static std::map<std::string, CClass> classes = [] {
        std::map<std::string, CClass> builtIn;
        const auto add = [&builtIn](LPCSTR name, WNDPROC proc, int extra, HBRUSH background) {
            WNDCLASS record{};
            record.lpfnWndProc = proc;
            record.cbWndExtra = extra;
            record.hCursor = LoadCursor(nullptr, IDC_ARROW);
            record.hbrBackground = background;
            builtIn[Folded(name)] = CClass{record, name};
        };
        add("STATIC", StaticProc, kStaticExtra, nullptr);
        add("BUTTON", ButtonProc, kButtonExtra, nullptr);
        add(WC_DIALOG, DialogProc, kDialogExtra, ColourBrush(COLOR_BTNFACE));
        // The name pointers are set once the entries sit in the map, because moving a std::string
        // can move its characters. Returning the map leaves its nodes in place, so the pointers
        // stay valid.
        for (auto& [key, entry] : builtIn) {
            entry.m_class.lpszClassName = entry.m_name.c_str();
        }
        return builtIn;
    }();
    return classes;
}

}  // namespace

// The result points into the map: registering other classes leaves it valid, erasing this class
// does not.
const WNDCLASS* FindClass(LPCSTR name) {
    if (name == nullptr) {
        return nullptr;
    }
    auto& classes = Classes();
    const auto found = classes.find(Folded(name));
    return found == classes.end() ? nullptr : &found->second.m_class;
}

}  // namespace platform::user

ATOM RegisterClass(const WNDCLASS* windowClass) {
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
        windowClass->lpfnWndProc == nullptr || windowClass->cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& classes = platform::user::Classes();
    const std::string key = platform::user::Folded(windowClass->lpszClassName);
    if (classes.count(key) != 0) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto& entry = classes[key];
    entry.m_name = windowClass->lpszClassName;
    entry.m_class = *windowClass;
    // The copied record still holds the caller's pointer, so it is turned to the entry's own
    // string.
    entry.m_class.lpszClassName = entry.m_name.c_str();
    entry.m_class.lpszMenuName = nullptr;
    // An atom names the class; this layer looks classes up by name, so any non-zero
    // value that differs between classes will do.
    return static_cast<ATOM>(0xC000 + classes.size());
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE /*instance*/) {
    if (className == nullptr ||
        platform::user::Classes().erase(platform::user::Folded(className)) == 0) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    return TRUE;
}

// The copy's lpszClassName points at the table's string and lasts only while the class stays
// registered.
BOOL GetClassInfo(HINSTANCE /*instance*/, LPCSTR className, WNDCLASS* windowClass) {
    const WNDCLASS* found = platform::user::FindClass(className);
    if (found == nullptr || windowClass == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *windowClass = *found;
    return TRUE;
}
