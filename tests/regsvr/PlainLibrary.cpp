// A shared library that loads but is no COM server: it has no registration functions.
extern "C" int PlainLibraryAnswer() {
    return 42;
}
