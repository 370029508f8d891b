/*
 * Answers an add-in's calls from lists keyed by the cookie the add-in passes. SetAddInInfo has to
 * come first, since AddCommand accepts a command only for a cookie already recorded, and
 * AddCommandBarButton in turn needs the command. RunCommand follows the chain back, from the
 * command's name to its cookie to the commands object, and invokes the method there. ForgetAddIn
 * removes the commands, buttons and record of one cookie, and FinalRelease drops the references
 * still held.
 */
#include "studio/Application.h"

#include <algorithm>
#include <string_view>

#include "studio/ErrorInfo.h"

namespace studio {
namespace {

std::string Narrow(BSTR text) {
    return platform::NarrowFromBstr(text);
}

const char* Bool(VARIANT_BOOL value) {
    return value == VARIANT_FALSE ? "false" : "true";
}

// The newline-separated fields of a command string: name, button text, status bar text,
// tooltip.
std::vector<std::string> Fields(const std::string& text) {
    // At least one field comes back, empty for empty text, so the caller may read the first
    // without a check. "a\nb" gives "a" and "b", and a trailing newline adds an empty last field.
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        fields.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return fields;
        }
        start = end + 1;
    }
}

}  // namespace

HRESULT CStudioApplication::InternalQueryInterface(REFIID iid, void** out) {
    if (m_faults.refuseApplicationQuery && IsEqualGUID(iid, IID_IApplication)) {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    return CApplication::InternalQueryInterface(iid, out);
}

void CApplication::FinalRelease() {
    SetActiveDocument(nullptr);
    if (m_debugger != nullptr) {
        m_debugger->Release();
        m_debugger = nullptr;
    }
    for (const AddInInfo& addIn : m_addIns) {
        if (addIn.commands != nullptr) {
            addIn.commands->Release();
        }
    }
    m_addIns.clear();
}

void CApplication::Log(std::string call) {
    m_calls.push_back(std::move(call));
}

// The pointer leads into m_addIns and holds only until an entry is added or erased; null when the
// cookie has no entry.
AddInInfo* CApplication::FindAddIn(LONG cookie) {
    const auto found =
        std::find_if(m_addIns.begin(), m_addIns.end(),
                     [cookie](const AddInInfo& info) { return info.cookie == cookie; });
    return found == m_addIns.end() ? nullptr : &*found;
}

// Every COM method keeps what it may throw (memory running out) inside.
#define STUDIO_COM_METHOD_BEGIN try {
// Closes the try block that STUDIO_COM_METHOD_BEGIN opens, so the two must stand as a pair in one
// function. Whatever was thrown, the caller gets E_OUTOFMEMORY.
#define STUDIO_COM_METHOD_END \
    }                         \
    catch (...) {             \
        return E_OUTOFMEMORY; \
    }

HRESULT CApplication::EnableModeless(VARIANT_BOOL enable) {
    STUDIO_COM_METHOD_BEGIN
    Log(std::string("EnableModeless ") + Bool(enable));
    if (m_faults.failEnableModeless) {
        return SetError(E_FAIL, "The IDE's modeless windows cannot be switched");
    }
    m_modelessEnabled = enable != VARIANT_FALSE;
    return S_OK;
    STUDIO_COM_METHOD_END
}

HRESULT CApplication::get_ActiveDocument(IDispatch** document) {
    if (document == nullptr) {
        return E_POINTER;
    }
    STUDIO_COM_METHOD_BEGIN
    Log("ActiveDocument");
    *document = m_activeDocument;
    // Having no active document is a success with a null pointer; otherwise the caller gets a
    // reference of its own to release. get_Debugger differs: without a debugger it fails.
    if (m_activeDocument != nullptr) {
        m_activeDocument->AddRef();
    }
    return S_OK;
    STUDIO_COM_METHOD_END
}

HRESULT CApplication::get_Debugger(IDispatch** debugger) {
    if (debugger == nullptr) {
        return E_POINTER;
    }
    STUDIO_COM_METHOD_BEGIN
    Log("Debugger");
    *debugger = nullptr;
    if (m_debugger == nullptr) {
        return SetError(E_FAIL, "The IDE has no debugger");
    }
    *debugger = static_cast<IDispatch*>(m_debugger);
    m_debugger->AddRef();
    return S_OK;
    STUDIO_COM_METHOD_END
}

HRESULT CApplication::SetAddInInfo(LONG instance, IDispatch* commands, LONG bitmapMedium,
                                   LONG bitmapLarge, LONG cookie) {
    STUDIO_COM_METHOD_BEGIN
    Log("SetAddInInfo " + std::to_string(bitmapMedium) + " " + std::to_string(bitmapLarge) +
        " cookie " + std::to_string(cookie));
    if (commands == nullptr) {
        return E_INVALIDARG;
    }
    AddInInfo* info = FindAddIn(cookie);
    // A second call with the same cookie replaces the record, so the reference held on the old
    // commands object is given up first.
    if (info == nullptr) {
        m_addIns.push_back(AddInInfo{});
        info = &m_addIns.back();
    } else if (info->commands != nullptr) {
        info->commands->Release();
    }
    *info = AddInInfo{instance, commands, bitmapMedium, bitmapLarge, cookie};
    // Taken after the record is stored, so that no reference is left behind if push_back throws.
    commands->AddRef();
    return S_OK;
    STUDIO_COM_METHOD_END
}

HRESULT CApplication::AddCommand(BSTR commandString, BSTR methodName, LONG bitmapOffset,
                                 LONG cookie, VARIANT_BOOL* added) {
    if (added == nullptr) {
        return E_POINTER;
    }
    STUDIO_COM_METHOD_BEGIN
    *added = VARIANT_FALSE;
    std::vector<std::string> fields = Fields(Narrow(commandString));
    // Fields the add-in left out become empty: "Run\nRun it" has two, and resizing to four gives
    // an empty status text and tooltip. Fields past the fourth are not read.
    fields.resize(std::max<std::size_t>(fields.size(), 4));
    Log("AddCommand " + fields[0] + " " + Narrow(methodName));
    // A command needs a name, an add-in that said where its commands are, and a name
    // that no other add-in took.
    if (m_faults.refuseCommands || fields[0].empty() || FindAddIn(cookie) == nullptr) {
        // Refusal is not an error here: the result is S_OK, and the add-in has to look at the
        // flag.
        return S_OK;
    }
    const auto same =
        std::find_if(m_commands.begin(), m_commands.end(),
                     [&](const CommandRecord& command) { return command.name == fields[0]; });
    // A name already held under this same cookie passes, and the new record overwrites the old one
    // in place, so a name stands in m_commands at most once.
    if (same != m_commands.end() && same->cookie != cookie) {
        return S_OK;
    }
    CommandRecord record{fields[0],          fields[1],    fields[2], fields[3],
                         Narrow(methodName), bitmapOffset, cookie};
    if (same != m_commands.end()) {
        *same = std::move(record);
    } else {
        m_commands.push_back(std::move(record));
    }
    *added = VARIANT_TRUE;
    return S_OK;
    STUDIO_COM_METHOD_END
}

HRESULT CApplication::AddCommandBarButton(LONG buttonType, BSTR commandName, LONG cookie) {
    STUDIO_COM_METHOD_BEGIN
    const std::string name = Narrow(commandName);
    Log("AddCommandBarButton " + std::to_string(buttonType) + " " + name);
    const auto command =
        std::find_if(m_commands.begin(), m_commands.end(),
                     [&](const CommandRecord& c) { return c.name == name && c.cookie == cookie; });
    if (command == m_commands.end()) {
        return SetError(E_INVALIDARG, "No command '" + name + "' was added by this add-in");
    }
    m_buttons.push_back(ButtonRecord{name, buttonType, cookie});
    return S_OK;
    STUDIO_COM_METHOD_END
}

void CApplication::SetActiveDocument(IDispatch* document) {
    // The new document is referenced before the old one is released: if both are the same object
    // and the IDE's reference is its last, the other order would destroy it.
    if (document != nullptr) {
        document->AddRef();
    }
    if (m_activeDocument != nullptr) {
        m_activeDocument->Release();
    }
    m_activeDocument = document;
}

HRESULT CApplication::SetDebugger(bool present) {
    if (!present) {
        if (m_debugger != nullptr) {
            m_debugger->Release();
            m_debugger = nullptr;
        }
        return S_OK;
    }
    if (m_debugger != nullptr) {
        return S_OK;
    }
    const HRESULT result = CComObject<CDebugger>::CreateInstance(&m_debugger);
    // CreateInstance hands back an object with a count of zero; this reference is the IDE's own,
    // given up in SetDebugger(false) or FinalRelease.
    if (SUCCEEDED(result)) {
        m_debugger->AddRef();
    }
    return result;
}

HRESULT CApplication::RunCommand(const std::string& name, std::string* problem) {
    const auto command = std::find_if(m_commands.begin(), m_commands.end(),
                                      [&](const CommandRecord& c) { return c.name == name; });
    if (command == m_commands.end()) {
        *problem = "no add-in registered the command '" + name + "'";
        return E_INVALIDARG;
    }
    const AddInInfo* info = FindAddIn(command->cookie);
    if (info == nullptr || info->commands == nullptr) {
        *problem = "the add-in of '" + name + "' did not say where its commands are";
        return E_UNEXPECTED;
    }
    std::u16string method = platform::WideFromNarrow(command->method);
    LPOLESTR names[] = {method.data()};
    DISPID id = DISPID_UNKNOWN;
    HRESULT result = info->commands->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(result)) {
        *problem = "the commands object has no method '" + command->method + "'";
        return result;
    }
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // The object may go while its method runs (the add-in unloads itself); the IDE holds
    // it for the call.
    IDispatch* commands = info->commands;
    commands->AddRef();
    // The method may change m_commands and m_addIns, so nothing after this call reads command or
    // info. Its own failure is returned without filling problem.
    result = commands->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr,
                              nullptr, nullptr);
    commands->Release();
    return result;
}

void CApplication::RestoreButton(const std::string& command, LONG cookie) {
    const bool added = std::any_of(
        m_commands.begin(), m_commands.end(),
        [&](const CommandRecord& c) { return c.name == command && c.cookie == cookie; });
    // Looking at the name alone is enough, because AddCommand keeps names unique across add-ins.
    // The button comes back as dsGlyph, since no earlier type is passed in.
    const bool placed = std::any_of(m_buttons.begin(), m_buttons.end(),
                                    [&](const ButtonRecord& b) { return b.command == command; });
    if (added && !placed) {
        m_buttons.push_back(ButtonRecord{command, dsGlyph, cookie});
    }
}

void CApplication::ForgetAddIn(LONG cookie) {
    std::erase_if(m_commands, [cookie](const CommandRecord& c) { return c.cookie == cookie; });
    std::erase_if(m_buttons, [cookie](const ButtonRecord& b) { return b.cookie == cookie; });
    const auto found =
        std::find_if(m_addIns.begin(), m_addIns.end(),
                     [cookie](const AddInInfo& info) { return info.cookie == cookie; });
    if (found != m_addIns.end()) {
        // The pointer is copied out and the entry erased before Release, because Release may run
        // the add-in's code, which could otherwise still find the entry with an object that is
        // going away.
        IDispatch* commands = found->commands;
        m_addIns.erase(found);
        if (commands != nullptr) {
            commands->Release();
        }
    }
}

}  // namespace studio
