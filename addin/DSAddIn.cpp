#include "addin/DSAddIn.h"

#include "addin/HostCall.h"
#include "platform/atl/ComBSTR.h"
#include "platform/mfc/ModuleState.h"
#include "platform/mfc/String.h"

namespace {

constexpr const char* kCommandName = "QuillmossCommand";
constexpr const char* kMethodName = "QuillmossCommandMethod";

}  // namespace

HRESULT CDSAddIn::OnConnection(IApplication* application, VARIANT_BOOL firstTime, LONG cookie,
                               VARIANT_BOOL* accepted) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (accepted == nullptr) {
        return E_POINTER;
    }
    *accepted = VARIANT_FALSE;

    IApplication* host = nullptr;
    if (application == nullptr ||
        FAILED(application->QueryInterface(IID_IApplication, reinterpret_cast<void**>(&host))) ||
        host == nullptr) {
        return S_OK;
    }
    m_addInCookie = cookie;

    // Memory running out refuses the connection, with whatever was made taken down again.
    try {
        if (FAILED(CComObject<CCommands>::CreateInstance(&m_commandObject))) {
            m_commandObject = nullptr;
            host->Release();
            return S_OK;
        }
        m_commandObject->AddRef();
        // From here the command object owns the application reference.
        if (m_commandObject->AttachApplication(host) == FALSE) {
            ReleaseCommandObject();
            return S_OK;
        }

        const auto instance = static_cast<LONG>(reinterpret_cast<LONG_PTR>(_Module.m_hInst));
        CHECK_HOST_CALL(host->SetAddInInfo(instance, static_cast<IDispatch*>(m_commandObject),
                                           IDR_TOOLBAR_MEDIUM, IDR_TOOLBAR_LARGE, m_addInCookie));

        CString texts;
        texts.LoadString(IDS_CMD_STRING);
        const CString commandString = CString(kCommandName) + texts;
        CComBSTR commandText{std::string_view(commandString)};
        CComBSTR methodName{std::string_view(kMethodName)};
        CComBSTR commandName{std::string_view(kCommandName)};

        VARIANT_BOOL added = VARIANT_FALSE;
        CHECK_HOST_CALL(host->AddCommand(commandText, methodName, 0, m_addInCookie, &added));
        if (added == VARIANT_FALSE) {
            // No OnDisconnection follows a refused connection, so the command object goes
            // now rather than hold the module loaded for ever.
            ReleaseCommandObject();
            return S_OK;
        }
        // Only -1 is true: the button is placed on the very first load alone.
        if (firstTime == VARIANT_TRUE) {
            CHECK_HOST_CALL(host->AddCommandBarButton(dsGlyph, commandName, m_addInCookie));
        }
    } catch (...) {
        ReleaseCommandObject();
        return S_OK;
    }
    *accepted = VARIANT_TRUE;
    return S_OK;
}

HRESULT CDSAddIn::OnDisconnection(VARIANT_BOOL /*lastTime*/) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    ReleaseCommandObject();
    return S_OK;
}

void CDSAddIn::ReleaseCommandObject() {
    if (m_commandObject != nullptr) {
        m_commandObject->DetachEvents();
        m_commandObject->Release();
        m_commandObject = nullptr;
    }
}
