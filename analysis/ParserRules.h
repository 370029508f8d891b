// Every step of the parser, for the translation units that instantiate it on their
// line answers.
#pragma once

#include "analysis/ParserIfElse-inl.h"
#include "analysis/ParserLoops-inl.h"
#include "analysis/ParserSwitch-inl.h"
#include "analysis/ParserWalk-inl.h"
