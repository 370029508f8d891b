/*
 * Loads a COM add-in from its ProgID, connects it to the application and later disconnects it.
 * Load goes from the registry to the module, its class factory and the add-in object, and stores
 * its members only once that object exists. Unload and a refused connection both end in Release,
 * which drops the object before it asks whether the module may go. Problems come back as text, and
 * an empty string means there were none.
 */
#include "studio/AddIn.h"

#include <algorithm>

#include "platform/kernel/Modules.h"
#include "platform/registry/Registry.h"
#include "studio/ResultText.h"
#include "studio/Settings.h"

namespace studio {
namespace {

using DllCanUnloadNowFunction = HRESULT (*)();
using DllGetClassObjectFunction = HRESULT (*)(REFCLSID clsid, REFIID iid, void** out);

// The default value of HKEY_CLASSES_ROOT\`path`, or nothing.
bool ReadClassesValue(const std::string& path, std::string* value) {
    LONG size = 0;
    // The first call has no buffer and only asks for the size the second one needs.
    if (RegQueryValue(HKEY_CLASSES_ROOT, path.c_str(), nullptr, &size) != ERROR_SUCCESS ||
        size <= 0) {
        return false;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    if (RegQueryValue(HKEY_CLASSES_ROOT, path.c_str(), text.data(), &size) != ERROR_SUCCESS) {
        return false;
    }
    // The size reported counts the closing '\0', so the text is cut at the first one; left in, it
    // would end up inside the paths and messages built from it.
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    *value = text;
    return !text.empty();
}

// A module lacking one of these is turned away before any of its code is asked for an object. The
// later casts of GetProcAddress results rely on this check.
const char* const kExports[] = {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                "DllUnregisterServer"};

}  // namespace

CAddIn::~CAddIn() {
    if (IsLoaded()) {
        Unload(true);
    }
}

// A non-empty result does not always mean failure: when only the remembering fails, the add-in
// stays loaded and the text says so. Call it with no add-in loaded, as it sets the members anew.
std::string CAddIn::Load(const std::string& progId, CApplication* application, LONG cookie) {
    const std::string name = "add-in '" + progId + "'";
    std::string clsidText;
    if (!ReadClassesValue(progId + "\\CLSID", &clsidText)) {
        return name + " is not registered (no HKEY_CLASSES_ROOT\\" + progId + "\\CLSID)";
    }
    CLSID clsid{};
    const std::u16string wideClsid = platform::WideFromNarrow(clsidText);
    if (FAILED(CLSIDFromString(wideClsid.c_str(), &clsid))) {
        return name + " names '" + clsidText + "', which is not a CLSID";
    }
    std::string path;
    if (!ReadClassesValue("CLSID\\" + clsidText + "\\InprocServer32", &path)) {
        return name + " has no module (no HKEY_CLASSES_ROOT\\CLSID\\" + clsidText +
               "\\InprocServer32)";
    }
    // Until the members are set below, each failing path must free the module itself.
    HMODULE module = LoadLibrary(path.c_str());
    if (module == nullptr) {
        return name + ": cannot load '" + path + "': " + platform::LastLoadError();
    }
    for (const char* exported : kExports) {
        if (GetProcAddress(module, exported) == nullptr) {
            FreeLibrary(module);
            std::string problem = name;
            problem += ": '" + path + "' is not an add-in module (it has no ";
            problem += exported;
            return problem + ")";
        }
    }
    const auto getClassObject =
        reinterpret_cast<DllGetClassObjectFunction>(GetProcAddress(module, "DllGetClassObject"));
    IClassFactory* factory = nullptr;
    HRESULT result = getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(result) || factory == nullptr) {
        FreeLibrary(module);
        return name + ": '" + path + "' gives no class object for " + clsidText + " (" +
               ResultText(result) + ")";
    }
    IDSAddIn* addIn = nullptr;
    result = factory->CreateInstance(nullptr, IID_IDSAddIn, reinterpret_cast<void**>(&addIn));
    // The factory is done with whether or not it made an object, so it is released before the
    // result is looked at.
    factory->Release();
    if (FAILED(result) || addIn == nullptr) {
        FreeLibrary(module);
        return name + ": its class object makes no add-in object (" + ResultText(result) + ")";
    }

    // These must be set before OnConnection, because a refusal goes through Release, which works
    // on them.
    m_progId = progId;
    m_path = path;
    m_application = application;
    m_cookie = cookie;
    m_module = module;
    m_addIn = addIn;
    // Must be read before RememberConnected below records this connection.
    m_firstTime = !WasConnectedBefore(progId);
    // The buttons placed at an earlier load stay on the toolbar.
    const std::vector<std::string> earlierButtons = RememberedButtons(progId);
    // Buttons found past this count after OnConnection are taken to be the add-in's new ones.
    const std::size_t buttonsBefore = application->Buttons().size();

    VARIANT_BOOL accepted = VARIANT_FALSE;
    result = addIn->OnConnection(static_cast<IApplication*>(application),
                                 m_firstTime ? VARIANT_TRUE : VARIANT_FALSE, cookie, &accepted);
    // `accepted` starts as false, so an add-in that succeeds without setting it counts as
    // refusing. OnDisconnection is not called for a refused connection.
    if (FAILED(result) || accepted == VARIANT_FALSE) {
        const std::string problem = Release();
        return name + " refused the connection" +
               (FAILED(result) ? " (" + ResultText(result) + ")" : "") +
               (problem.empty() ? "" : "; " + problem);
    }

    // Earlier buttons come first and repeats are dropped: earlier A, B and new B, C are remembered
    // as A, B, C.
    std::vector<std::string> buttons = earlierButtons;
    for (std::size_t index = buttonsBefore; index < application->Buttons().size(); ++index) {
        const std::string& command = application->Buttons()[index].command;
        if (std::find(buttons.begin(), buttons.end(), command) == buttons.end()) {
            buttons.push_back(command);
        }
    }
    for (const std::string& command : earlierButtons) {
        application->RestoreButton(command, cookie);
    }
    // A failure from here on does not undo the load; if this step fails, the buttons are not
    // remembered either.
    std::string problem = RememberConnected(progId);
    if (problem.empty()) {
        problem = RememberButtons(progId, buttons);
    }
    return problem.empty() ? "" : name + " is loaded, but " + problem;
}

std::string CAddIn::Unload(bool lastTime) {
    if (!IsLoaded()) {
        return "no add-in is loaded";
    }
    // A failing OnDisconnection does not stop the release; its error is put before any problem
    // Release reports.
    const HRESULT result = m_addIn->OnDisconnection(lastTime ? VARIANT_TRUE : VARIANT_FALSE);
    std::string problem = Release();
    if (FAILED(result)) {
        problem = "OnDisconnection failed (" + ResultText(result) + ")" +
                  (problem.empty() ? "" : "; " + problem);
    }
    return problem;
}

std::string CAddIn::Release() {
    m_application->ForgetAddIn(m_cookie);
    // Our reference goes before DllCanUnloadNow is asked, or the add-in object itself would count
    // as still alive.
    m_addIn->Release();
    m_addIn = nullptr;
    const auto canUnloadNow =
        reinterpret_cast<DllCanUnloadNowFunction>(GetProcAddress(m_module, "DllCanUnloadNow"));
    const HRESULT result = canUnloadNow();
    std::string problem;
    if (result == S_OK) {
        FreeLibrary(m_module);
    } else {
        // The module stays loaded for as long as the process lives: something of it is
        // still alive, and closing it would take that object's code away.
        problem = "'" + m_path + "' still has live objects (DllCanUnloadNow gave " +
                  ResultText(result) + "); it stays loaded";
    }
    // The handle is dropped in both cases, so a module left loaded is not freed later through this
    // object.
    m_module = nullptr;
    return problem;
}

}  // namespace studio
