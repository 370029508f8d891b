#include "addin/DSAddIn.h"

#include "platform/mfc/ModuleState.h"

HRESULT CDSAddIn::OnConnection(IApplication* /*application*/, VARIANT_BOOL /*firstTime*/,
                               LONG /*cookie*/, VARIANT_BOOL* accepted) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (accepted == nullptr) {
        return E_POINTER;
    }
    // This module has no command yet, so it declines to stay loaded.
    *accepted = VARIANT_FALSE;
    return S_OK;
}

HRESULT CDSAddIn::OnDisconnection(VARIANT_BOOL /*lastTime*/) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return S_OK;
}
