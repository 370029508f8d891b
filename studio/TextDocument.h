// A source file open in the studio as a text document, with its one selection. Lines are
// numbered from 1 and split at LF, each keeping its own line end, as an editor selects
// whole lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/atl/ComMap.h"
#include "platform/atl/ComObject.h"
#include "platform/atl/DispatchImpl.h"
#include "platform/atl/ObjectRoot.h"
#include "platform/atl/ThreadModel.h"
#include "platform/ide/TextDocument.h"
#include "studio/HostLibraries.h"
#include "studio/TextSelection.h"

namespace studio {

class CTextDocument : public CComObjectRootEx<CComMultiThreadModel>,
                      public IDispatchImpl<ITextDocument, &IID_ITextDocument, &LIBID_DevShl> {
public:
    CTextDocument() = default;

    BEGIN_COM_MAP(CTextDocument)
    COM_INTERFACE_ENTRY(ITextDocument)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT FinalConstruct();
    void FinalRelease();

    HRESULT get_Selection(IDispatch** selection) override;

    // Reads the file; why it cannot be read, or empty. Nothing is selected afterwards.
    std::string Open(const std::string& path);
    // Takes `text` as the document's whole text, as a new unsaved document.
    void SetText(std::string text);
    // A last line without a line end still counts.
    std::size_t LineCount() const { return m_lineStarts.size(); }

    // False, with the selection left as it was, when the document has fewer lines than
    // `last`. REQUIRES: 1 <= first <= last.
    bool SelectLines(std::size_t first, std::size_t last);
    void SelectAll();
    void SelectNone();
    CTextSelection& Selection() { return *m_selection; }

protected:
    ~CTextDocument() = default;

private:
    std::string m_text;
    std::vector<std::size_t> m_lineStarts;
    CComObject<CTextSelection>* m_selection = nullptr;
};

}  // namespace studio
