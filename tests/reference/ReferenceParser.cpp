/*
 * Compiles the shared parser rules once for the scanned lines.
 */
#include "tests/reference/ReferenceParser.h"

#include "analysis/ParserRules.h"

template class CParserOf<reference::CScannedLines>;
