// Writes, at build time, the man page of quillmoss-regsvr from the tables its --help is
// made from: quillmoss-regsvr-manual-page SECTION SOURCE OUTPUT
#include "manual/Page.h"
#include "regsvr/RegsvrOptions.h"

int main(int argc, char** argv) {
    return manual::ManPageMain(argc, argv, regsvr::RegsvrManual);
}
