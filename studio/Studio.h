// The simulated IDE as a whole: its application object with the documents and the
// debugger, the add-in it loads, and the commands of its script. Every operation tells
// what it did through `tell`, one line each, and returns why it failed (one line) or
// empty; the studio goes on after a failure.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/atl/ComObject.h"
#include "studio/AddIn.h"
#include "studio/Application.h"
#include "studio/HeadlessDialogs.h"
#include "studio/Script.h"
#include "studio/TextDocument.h"

namespace studio {

struct StudioSetup {
    // Where the headless display's dialogs are saved as pictures; empty: not saved.
    std::string snapshots;
    // Whether the IDE has a debugger object.
    bool debugger = true;
    // The add-in that `load` without a ProgID loads.
    std::string addIn = "Quillmoss.DSAddIn.1";
};

class CStudio {
public:
    CStudio(std::function<void(const std::string&)> tell, StudioSetup setup);
    // Unloads the add-in and lets go of the application.
    ~CStudio();
    CStudio(const CStudio&) = delete;
    CStudio& operator=(const CStudio&) = delete;

    // Registers the IDE's type libraries and makes the application object.
    std::string Start();

    // Registers the COM server module `path` through its DllRegisterServer, as the IDE
    // does with an add-in the user picks.
    std::string Register(const std::string& path);
    std::string Load(const std::string& progId);
    std::string Unload(bool lastTime = false);
    std::string OpenFile(const std::string& path);
    std::string OpenOther(const std::string& name);
    std::string Close();
    std::string SelectLines(std::size_t first, std::size_t last);
    std::string SelectAll();
    std::string SelectNone();
    // Runs the command, answers its dialogs when there is no display, and waits for the
    // programs it started.
    std::string Run(const std::string& command);
    std::string Fire(std::string_view event, LONG errors = 0, LONG warnings = 0);
    void ListCommands();
    void ListButtons();
    void ListCalls();

    // One script line; `number` names it in errors. False after "quit".
    bool RunScriptLine(std::string_view text, int number, bool* failed);

    CStudioApplication& Application() { return *m_application; }
    CAddIn& AddIn() { return m_addIn; }
    // The active document when it is a text document, else null.
    CTextDocument* TextDocument() const { return m_textDocument; }

private:
    std::string RunScript(const ScriptLine& line);
    void SetDocument(IDispatch* document, CTextDocument* text, std::string name);

    std::function<void(const std::string&)> m_tell;
    StudioSetup m_setup;
    CComObject<CStudioApplication>* m_application = nullptr;
    CAddIn m_addIn;
    LONG m_nextCookie = 1;
    CTextDocument* m_textDocument = nullptr;  // the active document's text side, if any
    std::string m_documentName;
    std::unique_ptr<CHeadlessDialogs> m_dialogs;
    bool m_moduleStarted = false;
    // The most threads seen with the add-in loaded and no command running: a command's
    // programs are over when no more run.
    std::size_t m_threadsBeforeRun = 0;
};

}  // namespace studio
