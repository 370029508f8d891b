/*
 * Puts a description into the thread's COM error information and returns the caller's result
 * unchanged, whether or not that worked, so a call can stand in a return statement.
 */
#include "studio/ErrorInfo.h"

#include <string>

namespace studio {

HRESULT SetError(HRESULT result, std::string_view description) {
    ICreateErrorInfo* created = nullptr;
    if (FAILED(CreateErrorInfo(&created)) || created == nullptr) {
        return result;
    }
    try {
        std::u16string text = platform::WideFromNarrow(description);
        created->SetDescription(text.data());
    } catch (...) {  // memory ran out: the caller still gets its result, without words
    }
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(created->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
        // SetErrorInfo takes a reference of its own, so this one is released.
        SetErrorInfo(0, info);
        info->Release();
    }
    created->Release();
    return result;
}

}  // namespace studio
