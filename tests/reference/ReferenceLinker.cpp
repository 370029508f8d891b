/*
 * Compiles the shared linker rules once for the scanned answers.
 */
#include "tests/reference/ReferenceLinker.h"

#include "graph/FlowLinker-inl.h"

template class CFlowLinker<reference::CScannedLinks>;
