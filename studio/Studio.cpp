/*
 * Puts direct calls and script lines through one set of operations on a single application object.
 * RunScriptLine parses a line, RunScript picks the operation for its verb, and a returned problem
 * becomes an error line with the line's number. Start must succeed before operations that reach
 * through m_application, which is null until then. Load, Run and Unload share m_threadsBeforeRun,
 * the thread count handed to WaitForChildren when they wait for started programs. On a headless
 * display, Load and Run also bracket the add-in's code with Start and Stop of m_dialogs.
 */
#include "studio/Studio.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>
#include <utility>

#include "platform/atl/Module.h"
#include "platform/atl/ObjectMap.h"
#include "platform/kernel/Modules.h"
#include "platform/user/Display.h"
#include "studio/Children.h"
#include "studio/Events.h"
#include "studio/HostLibraries.h"
#include "studio/Options.h"
#include "studio/OtherDocument.h"
#include "studio/ResultText.h"

namespace studio {
namespace {

// The studio creates its objects directly; it serves no class.
BEGIN_OBJECT_MAP(kNoClasses)
END_OBJECT_MAP()

// How long a command's renderer may take before the studio stops waiting for it.
constexpr std::chrono::seconds kRendererBound{120};

// Only a count of 1 goes without the "s": "1 line", but "0 lines".
std::string Plural(std::size_t count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

CStudio::CStudio(std::function<void(const std::string&)> tell, StudioSetup setup)
    : m_tell(std::move(tell)), m_setup(std::move(setup)) {}

// The order matters: the add-in goes first, while the application object it was given still
// exists, then the document and the application, and the module last, because the COM objects lock
// it while they live. A destructor cannot return a problem, so one from unloading is told instead.
CStudio::~CStudio() {
    if (m_addIn.IsLoaded()) {
        if (const std::string problem = Unload(true); !problem.empty()) {
            m_tell("error: " + problem);
        }
    }
    if (m_application != nullptr) {
        SetDocument(nullptr, nullptr, "");
        m_application->Release();
        m_application = nullptr;
    }
    if (m_moduleStarted) {
        _Module.Term();
    }
}

std::string CStudio::Start() {
    // A second call after the application object was made does nothing.
    if (m_application != nullptr) {
        return "";
    }
    _Module.Init(kNoClasses, platform::ModuleOf(&_Module));
    // Set before the steps that can fail, so that the destructor ends the module even after a
    // Start that stopped halfway.
    m_moduleStarted = true;
    if (std::string problem = RegisterHostLibraries(HostLibraryDirectory()); !problem.empty()) {
        return problem;
    }
    HRESULT result = CComObject<CStudioApplication>::CreateInstance(&m_application);
    if (FAILED(result)) {
        return "cannot make the application object (" + ResultText(result) + ")";
    }
    // CreateInstance hands out an object with no reference counted yet; this one is the studio's
    // own, given back in the destructor.
    m_application->AddRef();
    result = m_application->SetDebugger(m_setup.debugger);
    if (FAILED(result)) {
        return "cannot make the debugger object (" + ResultText(result) + ")";
    }
    // With a real display m_dialogs stays null and the user answers the dialogs, which is why each
    // use tests the pointer first.
    if (platform::CurrentDisplay() == platform::DisplayKind::Headless) {
        m_dialogs = std::make_unique<CHeadlessDialogs>(m_tell, m_setup.snapshots);
    }
    return "";
}

std::string CStudio::Register(const std::string& path) {
    HMODULE module = LoadLibrary(path.c_str());
    if (module == nullptr) {
        return "cannot load '" + path + "': " + platform::LastLoadError();
    }
    // A null pointer here means the module lacks the export. The E_FAIL below only fills the
    // result in that case, as the missing export is reported before the result is looked at.
    const auto registerServer =
        reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllRegisterServer"));
    const HRESULT result = registerServer == nullptr ? E_FAIL : registerServer();
    // The module is loaded only for the registration. It may be freed only after registerServer
    // has returned, since that code lives in it.
    FreeLibrary(module);
    if (registerServer == nullptr) {
        return "'" + path + "' is no COM server (it has no DllRegisterServer)";
    }
    if (FAILED(result)) {
        return "registering '" + path + "' failed (" + ResultText(result) + ")";
    }
    m_tell("registered " + path);
    return "";
}

// Loads one add-in at a time; an empty `progId` means the one named in the setup. Each attempt
// uses up a cookie, even one that fails, so no two attempts share a number.
std::string CStudio::Load(const std::string& progId) {
    if (m_addIn.IsLoaded()) {
        return "add-in '" + m_addIn.ProgId() + "' is loaded already; unload it first";
    }
    const std::string name = progId.empty() ? m_setup.addIn : progId;
    const LONG cookie = m_nextCookie++;
    if (m_dialogs) {
        m_dialogs->Start();  // an add-in may show a dialog as it connects
    }
    std::string problem = m_addIn.Load(name, m_application, cookie);
    // Threads the add-in started while connecting belong to the baseline; without them counted, a
    // later wait would take them for programs still running. The maximum keeps the baseline from
    // sinking: with 4 stored and 3 counted now, it stays 4.
    m_threadsBeforeRun = std::max(m_threadsBeforeRun, CountThreads());
    if (m_dialogs) {
        const std::string unsaved = m_dialogs->Stop();
        // A problem from loading outranks one from the dialogs, as only one line can be returned.
        problem = problem.empty() ? unsaved : problem;
    }
    // The add-in's state decides, not the problem text: an add-in can be loaded and still have a
    // problem, and then both the "loaded" line is told and the problem returned.
    if (!m_addIn.IsLoaded()) {
        return problem;
    }
    m_tell("loaded " + name + " from " + m_addIn.ModulePath() +
           (m_addIn.WasFirstTime() ? " (first time)" : ""));
    return problem;
}

std::string CStudio::Unload(bool lastTime) {
    if (!m_addIn.IsLoaded()) {
        return "no add-in is loaded";
    }
    // Taken before unloading because the message after it still needs the name.
    const std::string name = m_addIn.ProgId();
    // The programs the add-in started are watched by its code, which goes with it.
    if (!WaitForChildren(m_threadsBeforeRun, kRendererBound)) {
        return "the programs that add-in '" + name + "' started are still running; it stays loaded";
    }
    std::string problem = m_addIn.Unload(lastTime);
    m_tell("unloaded " + name);
    return problem;
}

// Changes the active document, its text side and its name together, so that they describe the same
// document. `text` is null for anything but a text document, which makes the selection operations
// refuse. m_textDocument adds no reference of its own, so it may be used only while the
// application holds the document.
void CStudio::SetDocument(IDispatch* document, CTextDocument* text, std::string name) {
    m_application->SetActiveDocument(document);
    m_textDocument = text;
    m_documentName = std::move(name);
}

std::string CStudio::OpenFile(const std::string& path) {
    CComObject<CTextDocument>* document = nullptr;
    const HRESULT result = CComObject<CTextDocument>::CreateInstance(&document);
    if (FAILED(result)) {
        return "cannot make a text document (" + ResultText(result) + ")";
    }
    // This reference keeps the document alive while it is read and handed over. The Release below
    // runs on both paths: after a failed Open it destroys the new document, and the previously
    // active one stays in place.
    document->AddRef();
    std::string problem = document->Open(path);
    if (problem.empty()) {
        SetDocument(static_cast<ITextDocument*>(document), document, path);
        m_tell("opened " + path + ": " + Plural(document->LineCount(), "line"));
    }
    document->Release();
    return problem;
}

// No file is read: `name` serves only as a label for messages and for Close.
std::string CStudio::OpenOther(const std::string& name) {
    CComObject<COtherDocument>* document = nullptr;
    const HRESULT result = CComObject<COtherDocument>::CreateInstance(&document);
    if (FAILED(result)) {
        return "cannot make a document (" + ResultText(result) + ")";
    }
    document->AddRef();
    SetDocument(document, nullptr, name);
    document->Release();
    m_tell("opened " + name + " (not a text document)");
    return "";
}

std::string CStudio::Close() {
    // The name doubles as the mark that a document is open, so an empty one counts as none.
    if (m_documentName.empty()) {
        return "no document is open";
    }
    // Copied because SetDocument clears the member before the message is told.
    const std::string name = m_documentName;
    SetDocument(nullptr, nullptr, "");
    m_tell("closed " + name);
    return "";
}

std::string CStudio::SelectLines(std::size_t first, std::size_t last) {
    if (m_textDocument == nullptr) {
        return "no text document is active";
    }
    if (!m_textDocument->SelectLines(first, last)) {
        return "lines " + std::to_string(first) + "-" + std::to_string(last) + ": " +
               m_documentName + " has " + Plural(m_textDocument->LineCount(), "line");
    }
    // The size is in bytes of UTF-8, so a character outside ASCII counts more than once.
    m_tell("selected lines " + std::to_string(first) + "-" + std::to_string(last) + ": " +
           Plural(m_textDocument->Selection().m_text.size(), "byte"));
    return "";
}

std::string CStudio::SelectAll() {
    if (m_textDocument == nullptr) {
        return "no text document is active";
    }
    m_textDocument->SelectAll();
    m_tell("selected all: " + Plural(m_textDocument->Selection().m_text.size(), "byte"));
    return "";
}

std::string CStudio::SelectNone() {
    if (m_textDocument == nullptr) {
        return "no text document is active";
    }
    m_textDocument->SelectNone();
    m_tell("selected nothing");
    return "";
}

std::string CStudio::Run(const std::string& command) {
    // Counted before the command starts, so that threads added by its programs rise above the
    // baseline.
    m_threadsBeforeRun = std::max(m_threadsBeforeRun, CountThreads());
    if (m_dialogs) {
        m_dialogs->Start();
    }
    std::string problem;
    const HRESULT result = m_application->RunCommand(command, &problem);
    // Stop comes before any return, so each Start is matched even when the command could not be
    // run.
    const std::string unsaved = m_dialogs ? m_dialogs->Stop() : std::string();
    // A problem text ends the run without waiting and without a "ran" line. A failing `result`
    // alone is not a problem here: it is only shown in that line.
    if (!problem.empty()) {
        return problem;
    }
    problem = unsaved;
    // The wait stands first in the condition so that it happens even when a dialog problem is
    // already known; that earlier problem is the one kept.
    if (!WaitForChildren(m_threadsBeforeRun, kRendererBound) && problem.empty()) {
        problem = "the programs that " + command + " started are still running";
    }
    m_tell("ran " + command + ": " + ResultText(result));
    return problem;
}

// Looks the event up by name, picks the object that raises it, builds the arguments its entry asks
// for and tells how many sinks were reached. `errors` and `warnings` matter only to events that
// carry counts.
std::string CStudio::Fire(std::string_view eventName, LONG errors, LONG warnings) {
    const EventEntry* event = FindEvent(eventName);
    if (event == nullptr) {
        return "no event '" + std::string(eventName) + "'";
    }
    CEventSource* source = m_application;
    if (event->source == EventSourceKind::kDebugger) {
        if (m_application->Debugger() == nullptr) {
            return "this IDE has no debugger";
        }
        source = m_application->Debugger();
    }
    // Objects are passed as the IDE passes them: the active document for the document
    // and window events, a breakpoint object of its own for the debugger's.
    CComObject<COtherDocument>* breakpoint = nullptr;
    VARIANT arguments[2];
    // Both start out as empty variants; only the first `count` of them are passed on.
    VariantInit(&arguments[0]);
    VariantInit(&arguments[1]);
    std::size_t count = 0;
    if (event->arguments == EventArguments::kCounts) {
        arguments[0].vt = VT_I4;
        arguments[0].lVal = errors;
        arguments[1].vt = VT_I4;
        arguments[1].lVal = warnings;
        count = 2;
    } else if (event->arguments == EventArguments::kObject) {
        IDispatch* object = m_application->ActiveDocument();
        if (event->source == EventSourceKind::kDebugger &&
            SUCCEEDED(CComObject<COtherDocument>::CreateInstance(&breakpoint))) {
            // Held until FireEvent has returned, then released by hand. The variants are not
            // cleared, because clearing one would release a reference it does not own.
            breakpoint->AddRef();
            object = breakpoint;
        }
        // The IDE keeps its reference; the sink gets the pointer for the call only.
        arguments[0].vt = VT_DISPATCH;
        arguments[0].pdispVal = object;
        count = 1;
    }
    std::size_t sinks = 0;
    const HRESULT result =
        source->FireEvent(event->id, std::span<const VARIANT>(arguments, count), &sinks);
    if (breakpoint != nullptr) {
        breakpoint->Release();
    }
    m_tell("fired " + std::string(eventName) + ": " + ResultText(result) + " from " +
           Plural(sinks, "sink"));
    // Only S_OK counts as success, so a sink that answers S_FALSE is reported too.
    return result == S_OK
               ? ""
               : "a sink answered " + std::string(eventName) + " with " + ResultText(result);
}

void CStudio::ListCommands() {
    for (const CommandRecord& command : m_application->Commands()) {
        m_tell("command " + command.name + ": method " + command.method + ", button text '" +
               command.buttonText + "', status text '" + command.statusText + "', tooltip '" +
               command.tooltip + "'");
    }
    m_tell(Plural(m_application->Commands().size(), "command"));
}

void CStudio::ListButtons() {
    for (const ButtonRecord& button : m_application->Buttons()) {
        m_tell("button " + button.command +
               (button.buttonType == dsGlyph ? " (glyph)" : " (text)"));
    }
    m_tell(Plural(m_application->Buttons().size(), "button"));
}

// Tells the recorded calls and then empties the record, so that the next listing shows only what
// came after this one. The count has to be told before the clearing.
void CStudio::ListCalls() {
    for (const std::string& call : m_application->Calls()) {
        m_tell("call " + call);
    }
    m_tell(Plural(m_application->Calls().size(), "call"));
    m_application->ClearCalls();
}

// Quit is caught here, before anything runs. A line that yields neither a command nor an error
// passes silently. `failed` is only ever set, never reset, so one flag can gather the outcome of a
// whole script.
bool CStudio::RunScriptLine(std::string_view text, int number, bool* failed) {
    const ParsedLine parsed = ParseScriptLine(text);
    std::string problem = parsed.error;
    if (parsed.line && parsed.line->verb == ScriptVerb::kQuit) {
        return false;
    }
    if (parsed.line) {
        problem = RunScript(*parsed.line);
    }
    if (!problem.empty()) {
        m_tell("error: line " + std::to_string(number) + ": " + problem);
        *failed = true;
    }
    return true;
}

std::string CStudio::RunScript(const ScriptLine& line) {
    switch (line.verb) {
        case ScriptVerb::kOpen:
            return OpenFile(line.rest);
        case ScriptVerb::kOpenOther:
            return OpenOther(line.rest);
        case ScriptVerb::kSelect:
            // The words "all" and "none" are tried first; what remains must parse as a span of
            // lines.
            if (line.rest == "all") {
                return SelectAll();
            }
            if (line.rest == "none") {
                return SelectNone();
            }
            if (const std::optional<LineSpan> span = ParseLineSpan(line.rest)) {
                return SelectLines(span->first, span->last);
            }
            return "malformed selection '" + line.rest + "': expected FIRST-LAST, all or none";
        case ScriptVerb::kClose:
            return Close();
        case ScriptVerb::kRun:
            return Run(line.rest);
        case ScriptVerb::kFire: {
            // Counts left out stay 0. Word 0 is the event's name, so word 1 fills the errors and
            // word 2 the warnings.
            LONG counts[2] = {0, 0};
            for (std::size_t index = 1; index < line.words.size(); ++index) {
                const std::string& word = line.words[index];
                const char* end = word.data() + word.size();
                // The index test must come first, as it keeps a fourth word from being stored past
                // the array. Comparing with `end` refuses trailing characters: "3x" stops at the
                // x.
                if (index > 2 || std::from_chars(word.data(), end, counts[index - 1]).ptr != end) {
                    return "malformed event arguments '" + line.rest +
                           "': expected EVENT [ERRORS WARNINGS]";
                }
            }
            return Fire(line.words[0], counts[0], counts[1]);
        }
        case ScriptVerb::kCommands:
            ListCommands();
            return "";
        case ScriptVerb::kButtons:
            ListButtons();
            return "";
        case ScriptVerb::kCalls:
            ListCalls();
            return "";
        case ScriptVerb::kRegister:
            return Register(line.rest);
        case ScriptVerb::kLoad:
            return Load(line.rest);
        case ScriptVerb::kUnload:
            // Not the last time, as the script may load the add-in again; the destructor and the
            // program's end pass true.
            return Unload(false);
        // RunScriptLine returns before it gets here with this verb; the case completes the switch.
        case ScriptVerb::kQuit:
            return "";
    }
    return "";
}

}  // namespace studio
