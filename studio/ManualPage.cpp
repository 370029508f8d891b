// Writes, at build time, the man page of quillmoss-studio from the tables its --help is
// made from: quillmoss-studio-manual-page SECTION SOURCE OUTPUT
#include "manual/Page.h"
#include "studio/Options.h"

int main(int argc, char** argv) {
    return manual::ManPageMain(argc, argv, studio::StudioManual);
}
