// A module that holds nothing but its resources (TestModule.rc).
int QuillmossComTestModule() {
    return 1;
}
