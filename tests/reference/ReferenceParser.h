// The parser's rules on the straightforward line answers.
#pragma once

#include "analysis/Parser.h"
#include "tests/reference/ScannedLines.h"

namespace reference {

using CParser = CParserOf<CScannedLines>;

}  // namespace reference

extern template class CParserOf<reference::CScannedLines>;
