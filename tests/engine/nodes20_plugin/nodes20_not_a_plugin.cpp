// A shared library that exports none of the plug-in functions.
extern "C" __attribute__((visibility("default"))) int SomethingElse() { return 42; }
