// The selection of a studio text document: the text of the selected lines, or nothing.
#pragma once

#include <string>

#include "platform/atl/ComMap.h"
#include "platform/atl/DispatchImpl.h"
#include "platform/atl/ObjectRoot.h"
#include "platform/atl/ThreadModel.h"
#include "platform/ide/TextSelection.h"
#include "studio/HostLibraries.h"

namespace studio {

class CTextSelection : public CComObjectRootEx<CComMultiThreadModel>,
                       public IDispatchImpl<ITextSelection, &IID_ITextSelection, &LIBID_DevShl> {
public:
    CTextSelection() = default;

    BEGIN_COM_MAP(CTextSelection)
    COM_INTERFACE_ENTRY(ITextSelection)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    // The selected text as a new COM string; with `m_unreadable`, E_FAIL with the
    // thread's error information saying why, as an editor whose text cannot be read
    // answers.
    HRESULT get_Text(BSTR* text) override;

    // UTF-8, as the file holds it.
    std::string m_text;
    bool m_unreadable = false;

protected:
    ~CTextSelection() = default;
};

}  // namespace studio
