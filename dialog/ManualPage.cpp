// Writes, at build time, the man page of quillmoss-dialog from the tables its --help is
// made from: quillmoss-dialog-manual-page SECTION SOURCE OUTPUT
#include "dialog/DialogOptions.h"
#include "manual/Page.h"

int main(int argc, char** argv) {
    return manual::ManPageMain(argc, argv, dialog::DialogManual);
}
