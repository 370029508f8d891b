// The linkers' rules on the straightforward answers.
#pragma once

#include "graph/FlowLinker.h"
#include "tests/reference/ScannedLinks.h"

namespace reference {

using CFlowLinker = ::CFlowLinker<CScannedLinks>;

}  // namespace reference

extern template class CFlowLinker<reference::CScannedLinks>;
