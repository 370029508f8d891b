// A document that is not a text document (a resource or a workspace window, say): it
// answers IDispatch and not ITextDocument.
#pragma once

#include "platform/atl/ComMap.h"
#include "platform/atl/ObjectRoot.h"
#include "platform/atl/ThreadModel.h"
#include "studio/MemberlessDispatch.h"

namespace studio {

class COtherDocument : public CComObjectRootEx<CComMultiThreadModel>, public CMemberlessDispatch {
public:
    COtherDocument() = default;

    BEGIN_COM_MAP(COtherDocument)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

protected:
    ~COtherDocument() = default;
};

}  // namespace studio
