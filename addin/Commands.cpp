#include "addin/Commands.h"

#include <cstdint>
#include <string>

#include "host/Commands.h"
#include "platform/atl/ComBSTR.h"
#include "platform/atl/ComPtr.h"
#include "platform/ide/TextDocument.h"
#include "platform/ide/TextSelection.h"
#include "platform/mfc/String.h"
#include "platform/user/MessageBox.h"
#include "ui/ErrorDlg.h"
#include "ui/MValueDlg.h"

namespace {

// The selected text up to its first NUL character, through the ANSI code page; an empty
// or absent string gives an empty text.
CString NarrowText(BSTR text) {
    const std::string whole = platform::NarrowFromBstr(text);
    return CString(whole.c_str());
}

void ShowValue(std::int32_t value) {
    CMValueDlg dialog(nullptr);
    dialog.SetValue(value);
    dialog.DoModal();
}

}  // namespace

#define MANAGE_ADDIN_STATE() AFX_MANAGE_STATE(AfxGetStaticModuleState())

HRESULT CApplicationEventsSink::BeforeBuildStart() {
    MANAGE_ADDIN_STATE();
    return S_OK;
}
HRESULT CApplicationEventsSink::BuildFinish(LONG /*errors*/, LONG /*warnings*/) {
    MANAGE_ADDIN_STATE();
    return S_OK;
}
HRESULT CApplicationEventsSink::BeforeApplicationShutDown() {
    MANAGE_ADDIN_STATE();
    return S_OK;
}
HRESULT CApplicationEventsSink::DocumentOpen(IDispatch* /*document*/) {
    MANAGE_ADDIN_STATE();
    return S_OK;
}
HRESULT CApplicationEventsSink::BeforeDocumentClose(IDispatch* /*document*/) {
    MANAGE_ADDIN_STATE();
    return S_OK;
}
HRESULT CApplicationEventsSink::DocumentSave(IDispatch* /*document*/) {
    MANAGE_ADDIN_STATE();
    return S_OK;
}
HRESULT CApplicationEventsSink::NewDocument(IDispatch* /*document*/) {
    MANAGE_ADDIN_STATE();
    return S_OK;
}
HRESULT CApplicationEventsSink::WindowActivate(IDispatch* /*window*/) {
    MANAGE_ADDIN_STATE();
    return S_OK;
}
HRESULT CApplicationEventsSink::WindowDeactivate(IDispatch* /*window*/) {
    MANAGE_ADDIN_STATE();
    return S_OK;
}
HRESULT CApplicationEventsSink::WorkspaceOpen() {
    MANAGE_ADDIN_STATE();
    return S_OK;
}
HRESULT CApplicationEventsSink::WorkspaceClose() {
    MANAGE_ADDIN_STATE();
    return S_OK;
}
HRESULT CApplicationEventsSink::NewWorkspace() {
    MANAGE_ADDIN_STATE();
    return S_OK;
}

HRESULT CDebuggerEventsSink::BreakpointHit(IDispatch* /*breakpoint*/) {
    MANAGE_ADDIN_STATE();
    return S_OK;
}

CCommands::~CCommands() {
    ADDIN_ASSERT(m_application != nullptr);
    if (m_application != nullptr) {
        m_application->Release();
    }
}

BOOL CCommands::AttachApplication(IApplication* application) {
    m_application = application;

    if (FAILED(CComObject<CApplicationEventsSink>::CreateInstance(&m_applicationSink))) {
        return FALSE;
    }
    m_applicationSink->AddRef();
    m_applicationSink->Advise(m_application);
    m_applicationSink->m_owner = this;

    // A host without a debugger gets no debugger sink; the call's result is not reported.
    IDispatch* debugger = nullptr;
    BOOL made = TRUE;
    if (SUCCEEDED(m_application->get_Debugger(&debugger)) && debugger != nullptr) {
        if (SUCCEEDED(CComObject<CDebuggerEventsSink>::CreateInstance(&m_debuggerSink))) {
            m_debuggerSink->AddRef();
            m_debuggerSink->Advise(debugger);
            m_debuggerSink->m_owner = this;
        } else {
            made = FALSE;
        }
    }
    if (debugger != nullptr) {
        debugger->Release();
    }
    return made;
}

void CCommands::DetachEvents() {
    ADDIN_ASSERT(m_applicationSink != nullptr);
    if (m_applicationSink != nullptr) {
        m_applicationSink->Unadvise(m_application);
        m_applicationSink->Release();
        m_applicationSink = nullptr;
    }

    if (m_debuggerSink != nullptr) {
        IDispatch* debugger = nullptr;
        CHECK_HOST_CALL(m_application->get_Debugger(&debugger));
        ADDIN_ASSERT(debugger != nullptr);
        m_debuggerSink->Unadvise(debugger);
        m_debuggerSink->Release();
        m_debuggerSink = nullptr;
        if (debugger != nullptr) {
            debugger->Release();
        }
    }
}

HRESULT CCommands::QuillmossCommandMethod() {
    MANAGE_ADDIN_STATE();
    CHECK_HOST_CALL(m_application->EnableModeless(VARIANT_FALSE));
    // Held until the method returns, after the modeless windows are enabled again.
    CComQIPtr<ITextDocument, &IID_ITextDocument> textDocument;
    // Nothing thrown below (memory running out, say) may leave a COM method; the node
    // list is released by RunAnalysis on every path, and the modeless windows are
    // enabled again whatever happened.
    try {
        RunCommand(textDocument);
    } catch (...) {  // NOLINT(bugprone-empty-catch): the run is over; the IDE goes on
    }
    CHECK_HOST_CALL(m_application->EnableModeless(VARIANT_TRUE));
    return S_OK;
}

void CCommands::RunCommand(CComQIPtr<ITextDocument, &IID_ITextDocument>& textDocument) {
    IDispatch* activeDocument = nullptr;
    m_application->get_ActiveDocument(&activeDocument);
    textDocument = activeDocument;
    if (activeDocument != nullptr) {
        activeDocument->Release();
    }
    if (!textDocument) {
        CErrorDlg errorDialog(nullptr);
        errorDialog.DoModal();
        return;
    }

    IDispatch* selection = nullptr;
    textDocument->get_Selection(&selection);
    CComQIPtr<ITextSelection, &IID_ITextSelection> textSelection(selection);
    if (selection != nullptr) {
        selection->Release();
    }
    if (!textSelection) {
        return;
    }

    CComBSTR selectedText;
    if (FAILED(textSelection->get_Text(&selectedText))) {
        return;
    }
    const CString text = NarrowText(selectedText);
    if (text.GetLength() == 0) {
        MessageBox(nullptr, "Select a function", "Quillmoss", MB_OK);
        return;
    }
    // A run that could not write its files shows no value; the user is told why instead
    // of being shown nothing at all.
    const std::string failure = RunAnalysis(text, text.GetLength(), ShowValue, {});
    if (!failure.empty()) {
        MessageBox(nullptr, ("The analysis did not run: " + failure).c_str(), "Quillmoss", MB_OK);
    }
}
