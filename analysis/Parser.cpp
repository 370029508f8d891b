/*
 * Instantiates the parser on the line index in one place.
 */
#include "analysis/Parser.h"

#include "analysis/ParserRules.h"

// The header's extern template leaves Parse undefined at link time without this.
template class CParserOf<CLineIndex>;
